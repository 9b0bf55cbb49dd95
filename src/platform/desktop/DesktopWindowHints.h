#pragma once
#include <Qt>

class QWindow;
class QWidget;

namespace horalume {

// The program's dialogs: fixed size, a title bar with a close box only (no minimise or maximise button).
constexpr Qt::WindowFlags FixedDialogFlags = Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint
    | Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint;

// True when a compositing manager runs on the application's X display, that is when someone owns the
// selection _NET_WM_CM_S<screen>: only then does a translucent window show the desktop behind it. False
// on any other platform and when the display cannot be asked.
bool CompositingManagerRunning();

// True when the X11 window manager is the XWayland manager of a wlroots compositor (sway and its kin),
// which names itself "wlroots wm": it tiles or centres every window it manages, gives each the keyboard
// focus when it maps, and has no layer below the others for X11 windows. A desktop clock there keeps out
// of its management (an override-redirect window of a type that never takes the focus). False off X11.
bool WindowManagerManagesEveryWindowAlike();

// Marks a not yet mapped top-level window so that the window manager leaves it out of the taskbar, the
// pager and the window switcher (_NET_WM_STATE_SKIP_TASKBAR and _SKIP_PAGER, added to what is there).
// Window managers drop _NET_WM_STATE when a window is withdrawn, so call it before every show. Does
// nothing off X11.
void KeepOffTaskbar(QWindow* window);
// The same for a widget that is about to be shown: its native window is made now if it has none. A shown
// widget is left alone; the mark only counts at the next map.
void KeepOffTaskbar(QWidget* window);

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

// The workspace number that means "every workspace" in _NET_WM_DESKTOP.
constexpr unsigned AllWorkspaces = 0xFFFFFFFFu;

// Marks a not yet mapped top-level window so that the window manager shows it on every workspace:
// _NET_WM_DESKTOP 0xFFFFFFFF, and _NET_WM_STATE_STICKY for window managers that go by the state instead.
// Dropped like _NET_WM_STATE when the window is withdrawn, so call it before every show. Does nothing
// off X11.
void KeepOnEveryWorkspace(QWindow* window);

} // namespace horalume
