#pragma once

class QWindow;

namespace horalume {

// What a program tells the window manager about its own windows, and what it asks of it. The desktop's
// window system answers; without one (another platform, no display) nothing is marked and every question
// answers false.
class OwnWindowHints {
public:
    virtual ~OwnWindowHints() = default;
    // True when a compositing manager runs, so a translucent window shows the desktop behind it.
    virtual bool compositingManagerRunning() = 0;
    // True when the window manager tiles or centres every window it manages and gives each the focus when
    // it maps (the XWayland manager of a wlroots compositor): a desktop clock then keeps out of its
    // management.
    virtual bool windowManagerManagesEveryWindowAlike() = 0;
    // Marks a not yet mapped top-level window so that the window manager leaves it out of the taskbar, the
    // pager and the window switcher. Window managers drop the mark when a window is withdrawn.
    virtual void keepOffTaskbar(QWindow* window) = 0;
    // Marks a not yet mapped top-level window so that the window manager shows it on every workspace.
    virtual void keepOnEveryWorkspace(QWindow* window) = 0;
};

} // namespace horalume
