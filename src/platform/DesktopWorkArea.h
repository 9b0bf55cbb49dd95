#pragma once
#include <QRect>
#include <optional>

namespace horalume {

// The part of the desktop the window manager leaves free of its panels, as it publishes it: one rectangle
// over all monitors, for the workspace shown, in the window system's own pixels. Asked when a window is
// placed, so it is always the one of that moment.
class DesktopWorkArea {
public:
    virtual ~DesktopWorkArea() = default;
    // None where no window manager publishes one (or off X11).
    virtual std::optional<QRect> workArea() = 0;
};

} // namespace horalume
