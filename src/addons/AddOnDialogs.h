#pragma once
#include "addons/LabelFont.h"
#include "ui/ZoneDialog.h"

#include <QColor>
#include <memory>
#include <optional>

class QColorDialog;
class QFontDialog;

namespace horalume {

// The font and colour dialogs of the popup menu: the menu decides what to do with the answer, the dialogs
// only ask.
class AddOnDialogs {
public:
    virtual ~AddOnDialogs() = default;
    // Modal; the chosen font, or none when the user cancelled.
    virtual std::optional<LabelFont> chooseFont(const LabelFont& initial) = 0;
    // Modal; the chosen colour, or none when the user cancelled.
    virtual std::optional<QColor> chooseColour(const QColor& initial) = 0;
    // Modal; the zone (and short name) the clock is to follow, or none when the user cancelled.
    virtual std::optional<ZoneChoice> chooseZone(const ZoneChoice& initial, const QDateTime& utcNow) = 0;
};

// The desktop's own dialogs (QFontDialog, QColorDialog) and the suite's zone dialog.
class QtAddOnDialogs final : public AddOnDialogs {
public:
    std::optional<LabelFont> chooseFont(const LabelFont& initial) override;
    std::optional<QColor> chooseColour(const QColor& initial) override;
    std::optional<ZoneChoice> chooseZone(const ZoneChoice& initial, const QDateTime& utcNow) override;
};

// The two dialogs, set up and not yet shown.
std::unique_ptr<QFontDialog> ClockFontDialog(const LabelFont& initial);
std::unique_ptr<QColorDialog> ClockColourDialog(const QColor& initial);

} // namespace horalume
