#pragma once
#include "core/Twips.h"

#include <QString>
#include <array>
#include <optional>

namespace horalume {

// Geometry of the desktop clock window, in twips.

struct TwipSize {
    double width = 0;
    double height = 0;
};

struct TwipPoint {
    double left = 0;
    double top = 0;
};

// Label and window around a sample text of the given size: the label is the sample plus 100 wide, the
// window leaves 105 around the label.
struct ClockWindowLayout {
    double labelLeft = 0;
    double labelTop = 0;
    double labelWidth = 0;
    double labelHeight = 0;
    double windowWidth = 0;
    double windowHeight = 0;
};
ClockWindowLayout SizeClockWindow(TwipSize sample);

// The nine screen positions, in menu order, with the index of their menu item (2, 4, ... 18).
struct ClockPosition {
    int menuIndex;
    QString name;
};
const std::array<ClockPosition, 9>& ClockPositions();
// Exact, case-sensitive match of a stored position text.
std::optional<int> PositionMenuIndex(const QString& name);
std::optional<QString> PositionName(int menuIndex);

// Where a window of size window goes on a screen of size screen for the stored position text. A text
// that is none of the nine names gives the add-on's default position. Nothing is clamped: a window larger
// than the screen gets negative coordinates.
TwipPoint PlaceClockWindow(const QString& position, const QString& defaultPosition, TwipSize screen,
                           TwipSize window);

} // namespace horalume
