#pragma once
#include "platform/ActiveWindowPlace.h"

namespace horalume {

// The window in _NET_ACTIVE_WINDOW of the root window, with its size and its place on the root window,
// read on Qt's own X connection. Through XWayland that is the active X11 window; none while a native
// Wayland window is active, which XWayland reports as no window.
class X11ActiveWindowPlace final : public ActiveWindowPlace {
public:
    std::optional<QRect> activeWindowRect() override;
};

} // namespace horalume
