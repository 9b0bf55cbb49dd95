// Horlum: the title-bar clock in the tray, with alarms, chimes and the calendar.
#include "core/InstanceLock.h"
#include "core/SettingsSchema.h"
#include "core/SettingsStore.h"
#include "core/Startup.h"
#include "platform/dbus/DBusAlarmNotifier.h"
#include "platform/xdg/XdgLauncher.h"
#include "platform/posix/DesktopSystemInfo.h"
#include "platform/dbus/RunningCopy.h"
#include "platform/posix/TerminationSignals.h"
#include "core/WaylandSession.h"
#include "platform/logind/LogindSession.h"
#include "platform/logind/LogindSleepWatch.h"
#include "platform/pulse/PulseSound.h"
#include "platform/x11/X11WindowHints.h"
#include "platform/x11/X11WindowSystem.h"
#include "platform/x11/X11ActiveWindowPlace.h"
#include "platform/x11/X11WorkArea.h"
#include "ui/Monitors.h"
#include "ui/WindowHints.h"
#include "ui/SuiteWindowRules.h"
#include "tray/TrayIcon.h"
#include "tray/TrayKind.h"
#include "app/TrayProgram.h"
#include "app/TrayProgramControl.h"
#include "core/ControlCommandLine.h"
#include "programs/HorlumCommands.h"
#include "ui/Translations.h"

#include <QApplication>
#include <QCoreApplication>
#include <QFileInfo>
#include <QMessageBox>

#include <optional>

using namespace horalume;

int main(int argc, char** argv)
{
    // A command for the running copy, --help and --version are answered without a display or a tray.
    QStringList arguments;
    for (int i = 1; i < argc; ++i)
        arguments.append(QString::fromLocal8Bit(argv[i]));
    const ControlRequest request = ParseControlArguments(arguments);
    if (request.command != ControlCommand::None || !request.error.isEmpty())
        return RunControlCommand(argc, argv, arguments);

    // Through XWayland in a Wayland session: an X11 window can be activated there (the pull-back, an alarm
    // popup), a native one cannot without a token from the user's last input; and the program's own windows
    // in front are then known as its own. The title clock has its X connection either way.
    std::optional<QtPlatformChoice> platform(std::in_place, PlatformOrder::X11First);
    QApplication app(argc, argv);
    platform.reset();
    QApplication::setApplicationName(ApplicationName);
    QApplication::setQuitOnLastWindowClosed(false);
    InstallTranslations(app);
    X11WindowHints windowHints;
    UseOwnWindowHints(&windowHints);
    X11WorkArea workArea;
    UseDesktopWorkArea(&workArea);
    X11ActiveWindowPlace activeWindowPlace;
    UseActiveWindowPlace(&activeWindowPlace);
    // Every window, message boxes included, carries the running clock's icon and stays off the taskbar.
    InstallSuiteWindowRules(app, TrayIcon::RunningIcon());

    const QString commandLine = CommandLineText(QApplication::arguments());
    InstanceLock instance(QStringLiteral("Horlum"));
    if (!instance.acquired()) {
        // "/p" is the way to the running copy's preferences; a plain second start is told it runs.
        if (EvaluateCommandLine(commandLine).openPreferences && AskRunningCopyToOpenPreferences())
            return 0;
        QMessageBox::information(nullptr, QStringLiteral("Horalume"), QCoreApplication::translate("Horlum", "Horalume is already running."));
        return 0;
    }

    // Taken at once, so a second start finds this copy; its requests wait for the event loop.
    RunningCopyService runningCopy;
    runningCopy.publish();

    DesktopSystemInfo system;
    // The program's real path: the store tells other programs where it lives.
    const QString exePath = QFileInfo(QApplication::applicationFilePath()).canonicalFilePath();
    if (ReadText(Keys::_ExePath) != exePath)
        WriteText(Keys::_ExePath, exePath);

    std::unique_ptr<X11WindowSystem> windows = X11WindowSystem::connect();
    if (!windows) {
        QMessageBox::warning(nullptr, QStringLiteral("Horalume"),
                             QCoreApplication::translate("Horlum", "Horalume needs an X11 display and could not open one."));
        return 1;
    }
    // Whatever ended the last run, no window keeps its clock past this start.
    windows->giveBackLeftoverTitles();
    std::unique_ptr<Sound> sound = CreatePulseSound();
    std::unique_ptr<Launcher> launcher = CreateXdgLauncher();
    std::unique_ptr<SessionControl> session = CreateLogindSession();

    // Alarm popups are announced through the desktop's notifications too (declared first: it outlives them).
    DBusAlarmNotifier notifier;
    TrayProgramConfig config;
    config.pairviewClass = PairviewClassFor(PairviewFound(
        ReadSetting(Keys::PairviewApplication, Keys::PairviewExePath.section, Keys::PairviewExePath.name, {})));
    config.stringsFilePath = SettingsFolder(ApplicationName) + QStringLiteral("/_strings.txt");
    config.waylandSession = InWaylandSession();
    TrayProgram program(PlatformServices{*windows, *sound, *launcher, *session, system, notifier}, config);

    TerminationSignals termination;
    QObject::connect(&termination, &TerminationSignals::terminationRequested, &program, &TrayProgram::quit);
    QObject::connect(&program, &TrayProgram::ended, &app, &QApplication::quit, Qt::QueuedConnection);
    QObject::connect(&app, &QApplication::aboutToQuit, &program, &TrayProgram::quit);

    // The session bus reaches the program from here on ("/p" of a second start among it), until it ends.
    TrayProgramControl control(program);
    runningCopy.setControl(&control);
    QObject::connect(&program, &TrayProgram::ended, &runningCopy, [&runningCopy] { runningCopy.setControl(nullptr); });
    QObject::connect(&program, &TrayProgram::clockRunningChanged, &runningCopy,
                     &RunningCopyService::clockRunningChanged);
    program.setTrayKind(DetectTrayKind());
    program.start(commandLine);
    // Alarms that a sleep made the program miss are shown on waking.
    LogindSleepWatch sleepWatch;
    QObject::connect(&sleepWatch, &LogindSleepWatch::goingToSleep, &program.alarms(), &AlarmService::preparingForSleep);
    QObject::connect(&sleepWatch, &LogindSleepWatch::wokeUp, &program.alarms(), &AlarmService::resumedFromSleep);
    return app.exec();
}
