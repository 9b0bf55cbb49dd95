#include "programs/DesktopClockProgram.h"

#include "addons/AddOnDialogs.h"
#include "addons/AddOnIcon.h"
#include "addons/ClockWindow.h"
#include "core/InstanceLock.h"
#include "core/WaylandSession.h"
#include "platform/posix/DesktopSystemInfo.h"
#include "platform/posix/TerminationSignals.h"
#include "platform/x11/RootPixmapWallpaper.h"
#include "platform/x11/X11WindowHints.h"
#include "platform/x11/X11ActiveWindowPlace.h"
#include "platform/x11/X11WorkArea.h"
#include "ui/SuiteWindowRules.h"
#include "ui/Translations.h"
#include "ui/Monitors.h"
#include "ui/WindowHints.h"

#include <QApplication>

#include <optional>

namespace horalume {

int RunDesktopClock(AddOn which, int argc, char** argv)
{
    const AddOnConfig& config = AddOnConfiguration(which);
    std::optional<RepaintsInRequestStream> smallRepaints(std::in_place);
    // Through XWayland in a Wayland session: only an X11 window can ask for its place and keep out of
    // the focus and the tiles there.
    std::optional<QtPlatformChoice> platform(std::in_place, PlatformOrder::X11First);
    QApplication app(argc, argv);
    smallRepaints.reset();
    platform.reset();
    QApplication::setQuitOnLastWindowClosed(false);
    InstallTranslations(app);

    // After the application object, so the lock records this program's name: a later start that finds the
    // lock of a dead copy knows whose it was.
    const InstanceLock lock(config.program);
    if (!lock.acquired())
        return 0;

    X11WindowHints windowHints;
    UseOwnWindowHints(&windowHints);
    X11WorkArea workArea;
    UseDesktopWorkArea(&workArea);
    X11ActiveWindowPlace activeWindowPlace;
    UseActiveWindowPlace(&activeWindowPlace);
    // Every window takes the icon from the application and stays off the taskbar.
    InstallSuiteWindowRules(app, AddOnIcon(config));

    DesktopSystemInfo clock;
    QtAddOnDialogs dialogs;
    const bool compositing = CompositingManagerRunning();
    // Without a compositor the window shows the wallpaper under it as its background.
    std::optional<RootPixmapWallpaper> wallpaper;
    if (!compositing)
        wallpaper.emplace();
    ClockWindow window(config, clock, dialogs, compositing, wallpaper ? &*wallpaper : nullptr);
    QObject::connect(&window, &ClockWindow::ended, &app, &QCoreApplication::quit, Qt::QueuedConnection);
    // A session that ends, or a plain kill, closes the clock the way its Exit does.
    TerminationSignals termination;
    QObject::connect(&termination, &TerminationSignals::terminationRequested, &window, &ClockWindow::quit);
    window.start();
    return app.exec();
}

} // namespace horalume
