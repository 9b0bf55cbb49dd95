#pragma once

#include "platform/OwnWindowHints.h"

namespace horalume {

// The window manager's hints for the program's own windows, written on Qt's own X connection. Off X11
// (no such connection) nothing is marked and every question answers false.
class X11WindowHints final : public OwnWindowHints {
public:
    // True when someone owns the selection _NET_WM_CM_S<screen>.
    bool compositingManagerRunning() override;
    // True when the window manager names itself "wlroots wm" (sway and its kin): it tiles or centres every
    // window it manages and has no layer below the others for X11 windows.
    bool windowManagerManagesEveryWindowAlike() override;
    // _NET_WM_STATE_SKIP_TASKBAR and _SKIP_PAGER, added to what is there.
    void keepOffTaskbar(QWindow* window) override;
    // _NET_WM_DESKTOP 0xFFFFFFFF, and _NET_WM_STATE_STICKY for window managers that go by the state instead.
    void keepOnEveryWorkspace(QWindow* window) override;
};

// Made before the application object and dropped once it exists: Qt's X backend then sends repainted
// pixels in its request stream instead of through a shared-memory segment. A desktop clock repaints a few
// digits once a second; with shared memory Qt waits before each repaint until the server has read the last
// one, a round trip (and thread wake-ups) every second for a few kilobytes. Programs started later do not
// inherit the setting, and one the user made stays.
class RepaintsInRequestStream {
public:
    RepaintsInRequestStream();
    ~RepaintsInRequestStream();
    RepaintsInRequestStream(const RepaintsInRequestStream&) = delete;
    RepaintsInRequestStream& operator=(const RepaintsInRequestStream&) = delete;

private:
    bool setHere_ = false;
};

} // namespace horalume
