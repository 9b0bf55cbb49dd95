#pragma once
#include <QByteArray>

namespace horalume {

// In a Wayland session X11 programs run through XWayland. The title clock keeps its own X connection
// there whatever Qt's platform is; the programs' own windows may go either way.

// Which of Qt's two platforms a program tries first in a Wayland session.
enum class PlatformOrder {
    NativeFirst, // Qt's wayland platform, XWayland when that cannot start
    X11First,    // XWayland (xcb), the wayland platform when there is no X server
};

// True when the variables say the desktop is a Wayland session: WAYLAND_DISPLAY is set, or
// XDG_SESSION_TYPE is "wayland".
bool IsWaylandSession(const QByteArray& waylandDisplay, const QByteArray& sessionType);
// The same, asked of this process's environment.
bool InWaylandSession();

// The QT_QPA_PLATFORM value a program sets before its application object: both platforms in the given
// order in a Wayland session, so a missing one never keeps the program from starting; empty (leave it
// alone) when the user chose a platform or the session is X11.
QByteArray PlatformListFor(PlatformOrder order, const QByteArray& userChoice, bool waylandSession);
// Made before the application object and dropped once it exists: sets QT_QPA_PLATFORM from
// PlatformListFor for Qt to read, and takes it away again, so programs started later (the desktop clocks,
// an alarm's program) make their own choice.
class QtPlatformChoice {
public:
    explicit QtPlatformChoice(PlatformOrder order);
    ~QtPlatformChoice();
    QtPlatformChoice(const QtPlatformChoice&) = delete;
    QtPlatformChoice& operator=(const QtPlatformChoice&) = delete;

private:
    bool setHere_ = false;
};

// Whether a program can move the pointer: never in a Wayland session, where the compositor alone moves it
// (Qt's wayland platform ignores QCursor::setPos, and XWayland does not pass a warp on).
bool PointerCanBeMoved();

} // namespace horalume
