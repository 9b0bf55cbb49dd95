#pragma once

class QWindow;

namespace horalume {

// True when a compositing manager runs on the application's X display, that is when someone owns the
// selection _NET_WM_CM_S<screen>: only then does a translucent window show the desktop behind it. False
// on any other platform and when the display cannot be asked.
bool CompositingManagerRunning();

// Marks a not yet mapped top-level window so that the window manager leaves it out of the taskbar, the
// pager and the window switcher (_NET_WM_STATE_SKIP_TASKBAR and _SKIP_PAGER, added to what is there).
// Window managers drop _NET_WM_STATE when a window is withdrawn, so call it before every show. Does
// nothing off X11.
void KeepOffTaskbar(QWindow* window);

} // namespace horalume
