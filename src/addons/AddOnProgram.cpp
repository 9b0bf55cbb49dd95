#include "AddOnProgram.h"

#include "AddOnDialogs.h"
#include "AddOnIcon.h"
#include "ClockWindow.h"
#include "platform/desktop/DesktopSystemInfo.h"
#include "platform/desktop/DesktopWindowHints.h"
#include "platform/desktop/RootPixmapWallpaper.h"
#include "platform/desktop/SuiteWindowRules.h"
#include "platform/desktop/TerminationSignals.h"
#include "platform/desktop/WaylandSession.h"
#include "shell/Translations.h"
#include "InstanceLock.h"

#include <QApplication>

#include <optional>

namespace horalume {

int RunAddOn(AddOn which, int argc, char** argv)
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

    // After the application object, so the lock records this program's name for the stale-lock test.
    const InstanceLock lock(config.program);
    if (!lock.acquired())
        return 0;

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
