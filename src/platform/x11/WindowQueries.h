#pragma once
#include "platform/WindowSystem.h"
#include "platform/x11/X11Connection.h"

#include <QPoint>

#include <cstdint>
#include <vector>

namespace horalume::x11 {

// The 32-bit values of a property read (atoms, windows); empty for any other format.
std::vector<uint32_t> Uint32s(const PropertyRead& read);

// Questions about windows beyond their titles, and the ways of acting on them that work with a window
// manager and without one: the active window (from the window manager, else the input focus climbed to
// the client window), the client inside a frame, the pointer, activation.
class WindowQueries {
public:
    explicit WindowQueries(X11Connection& connection) : connection_(connection) {}

    // The active window the window manager names, else the focused client; 0 when none.
    WindowId activeWindow();
    // The top-level client window under the pointer, 0 when none.
    WindowId windowUnderPointer();
    QPoint cursorPosition();
    void warpPointer(const QPoint& position);
    // Asks the window manager to activate the window, or raises and focuses it where there is none.
    void activate(WindowId window);
    // Whether the window's type (a read of _NET_WM_WINDOW_TYPE) is a panel, a desktop or a dialog.
    bool isNeverStampedType(const PropertyRead& read) const;

private:
    WindowId focusedClient();
    WindowId clientWithin(xcb_window_t top);
    bool hasEwmhWindowManager();

    X11Connection& connection_;
};

} // namespace horalume::x11
