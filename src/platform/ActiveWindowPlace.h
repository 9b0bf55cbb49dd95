#pragma once
#include <QRect>
#include <optional>

namespace horalume {

// Where the desktop's active window stands, whichever program it belongs to, in the window system's
// pixels: where the pointer cannot be read, the monitor the user works on is the one of that window.
class ActiveWindowPlace {
public:
    virtual ~ActiveWindowPlace() = default;
    // None when no window is active, or its place cannot be read (a native Wayland window's, off X11).
    virtual std::optional<QRect> activeWindowRect() = 0;
};

} // namespace horalume
