#include "app/TrayProgram.h"

#include "ui/WindowPlacement.h"

#include "dialogs/AdditionalStringsDialog.h"
#include "tray/AlarmCaptions.h"
#include "tray/TrayMessages.h"
#include "alarms/run/SessionExit.h"
#include "core/AdditionalStrings.h"
#include "core/SettingsSchema.h"
#include "core/SettingsStore.h"

#include <QApplication>
#include <QCoreApplication>
#include <QStyleHints>
#include <QLocale>
#include <QWidget>

namespace horalume {

namespace {

// Started with the session, the program may come up before the panel that holds the tray: only a tray
// still missing after this is worth a word to the user.
constexpr int NoTrayGraceMs = 5000;

// The tips are kept in English; the tray shows them in the user's language.
QString TipShown(const QString& tip)
{
    return QCoreApplication::translate("TrayIcon", tip.toUtf8().constData());
}

} // namespace

TrayProgram::TrayProgram(PlatformServices services, TrayProgramConfig config, QObject* parent)
    : QObject(parent),
      services_(services),
      config_(std::move(config)),
      titleWindows_(services.windows),
      engine_(titleWindows_, settings_, [this] { return composeClockText(); })
{
    setObjectName(QStringLiteral("Form1"));
    // A running clock acts at once when another window comes to the front; without the display the
    // program ends.
    titleWindows_.reportTo(
        engine_,
        [this] {
            if (clockRunning_) {
                engine_.tick();
                noteFrontWindow();
            }
        },
        [this] { quit(); });
}

TrayProgram::~TrayProgram()
{
    // However the program ends, no window keeps a stale clock.
    engine_.giveTitleBack();
}

void TrayProgram::start(const QString& commandLine)
{
    LoadClockFormats(settings_);
    waveDeviceCount_ = services_.sound.deviceCount();
    LoadDisabledClasses(settings_);
    engine_.setPairviewClass(config_.pairviewClass);
    // Qt names the class of every window of this program after the application.
    engine_.setOwnClass(QCoreApplication::applicationName());
    startAddOns();
    presenter_ = std::make_unique<AlarmPresenter>(
        services_.sound, services_.notifier, [this] { return settings_.TimeFormat; },
        [this] { return alarms_ ? alarms_->snoozes().minutes() : DefaultSnoozeMinutes; }, TrayIcon::RunningIcon());
    alarms_ = std::make_unique<AlarmService>(services_.sound, services_.launcher, services_.session, services_.system,
                                             waveDeviceCount_, settings_, *presenter_);
    connect(presenter_.get(), &AlarmPresenter::switchOffRequested, this,
            [this](int alarm) { alarms_->switches().setOn(alarm, false, true); });
    connect(presenter_.get(), &AlarmPresenter::snoozeRequested, alarms_.get(), &AlarmService::snooze);
    connect(alarms_.get(), &AlarmService::exitRequested, this, &TrayProgram::quit, Qt::QueuedConnection);
    // The title clock keeps the alarm timer's pace: it stamps on the ticks just after each full second, so
    // one timer wakes the program for both.
    connect(alarms_.get(), &AlarmService::ticked, this, &TrayProgram::titleClockTicked);
    connect(alarms_.get(), &AlarmService::exitRefused, this, [this](const QString& message) {
        if (trayController_)
            trayController_->reportFailure(message);
    });
    connect(alarms_.get(), &AlarmService::alarmEdited, this, [this] {
        if (trayController_)
            trayController_->setAlarmCaptions(UpdateMenuCaptionsOf(alarms_->alarms().records));
    });
    alarms_->load();
    tray_.setSecondLine(alarms_->nextAlarmLine());
    connect(alarms_.get(), &AlarmService::nextAlarmChanged, &tray_, &TrayIcon::setSecondLine);
    trayController_ = std::make_unique<TrayController>(*this, services_.launcher, services_.system);
    trayController_->openFlags().setSource(WindowOpenFlags::frmNervOpen, [this] { return presenter_->newest(); });
    trayController_->setAlarmCaptions(UpdateMenuCaptionsOf(alarms_->alarms().records));
    connect(&alarms_->switches(), &AlarmSwitches::changed, trayController_.get(), &TrayController::refreshAlarmChecks);
    connect(&alarms_->switches(), &AlarmSwitches::writeFailed, this, [this] {
        reportFailedWrite(QCoreApplication::translate("TrayProgram", "The alarm stays as it was."));
    });
    connect(&alarms_->snoozes(), &AlarmSnoozes::writeFailed, this, [this] {
        reportFailedWrite(QCoreApplication::translate("TrayProgram", "The snooze holds only until Horalume ends."));
    });
    readPersonalStrings();
    connectTray();
    tray_.setZoneLine(SecondClockZoneTip(settings_));

    setClockRunning(true);
    alarms_->start();
    const StartSwitches switches = EvaluateCommandLine(commandLine);
    if (!switches.noTrayIcon) {
        // Shown even with no tray: Qt docks it as soon as one appears.
        tray_.show(TrayIcon::Image::Running, runningTip());
        if (StartsStopped(switches, ReadText(Keys::Status))) {
            setClockRunning(false);
            tray_.update(TrayIcon::Image::Stopped, TipShown(StoppedTip));
        }
        if (trayKind_ == TrayKind::None)
            QTimer::singleShot(NoTrayGraceMs, this, &TrayProgram::tellWhenStillNoTray);
    }
    if (config_.waylandSession)
        tellOnceAboutWayland();
    if (switches.openPreferences)
        openPreferences();
}

void TrayProgram::tellWhenStillNoTray()
{
    if (!ended_ && trayController_ && DetectTrayKind() == TrayKind::None)
        trayController_->tell(NoTrayNotice());
}

QString TrayProgram::WaylandNotice()
{
    return tr("This is a Wayland session. Windows of Wayland programs cannot show the clock in their title: "
              "Wayland lets no program change another program's title.\n\n"
              "Windows of X11 programs (those that run through XWayland) show the clock as usual.");
}

void TrayProgram::tellOnceAboutWayland()
{
    if (!trayController_ || ReadInteger(Keys::_WaylandNoticeShown) == 1)
        return;
    trayController_->tell(WaylandNotice());
    // Told once: a store that refuses the mark only means the notice comes again at the next start.
    WriteInteger(Keys::_WaylandNoticeShown, 1);
}

QString TrayProgram::runningTip() const
{
    if (!frontIsWayland_)
        return TipShown(RunningTip);
    return TipShown(RunningTip) + QLatin1Char('\n') + tr("The window in front belongs to a Wayland program: it cannot show the clock.");
}

void TrayProgram::noteFrontWindow()
{
    // XWayland knows only its own windows: none is active while a Wayland window has the focus.
    const bool frontIsWayland = config_.waylandSession && engine_.foregroundWindow() == 0;
    if (frontIsWayland == frontIsWayland_)
        return;
    frontIsWayland_ = frontIsWayland;
    if (clockRunning_)
        tray_.update(TrayIcon::Image::Running, runningTip());
}

void TrayProgram::connectTray()
{
    trayController_->attach(tray_, trayKind_);
}

// A StatusNotifierItem host reports each click alone; two in quick succession are the double click.

void TrayProgram::startAddOns()
{
    for (const AddOnProgram& addOn : AddOnPrograms())
        settings_.*addOn.switchField = ReadInteger(*addOn.switchKey);
    startSwitchedOnAddOns();
}

// Start-up and the preferences' OK alike: an add-on that already runs ends itself when started again.
void TrayProgram::startSwitchedOnAddOns()
{
    const QString folder = services_.system.programFolder();
    for (const AddOnProgram& addOn : AddOnPrograms()) {
        if (settings_.*addOn.switchField != 1)
            continue;
        const QString path = FindFileIgnoringCase(folder, addOn.program);
        if (!path.isEmpty())
            services_.launcher.startProgram(path, {}, folder);
    }
}

void TrayProgram::toggleClock()
{
    if (clockRunning_) {
        setClockRunning(false);
        engine_.giveTitleBack();
        tray_.update(TrayIcon::Image::Stopped, TipShown(StoppedTip));
        storeStatus(StatusDisabled);
    } else {
        setClockRunning(true);
        tray_.update(TrayIcon::Image::Running, runningTip());
        storeStatus(StatusEnabled);
    }
}

void TrayProgram::storeStatus(const QString& status)
{
    if (!WriteText(Keys::Status, status))
        reportFailedWrite(QCoreApplication::translate("TrayProgram", "The next start with /s may find the clock in the other state."));
}

void TrayProgram::reportFailedWrite(const QString& consequence)
{
    if (trayController_)
        trayController_->reportFailure(FailedWriteText(SettingsFilePath(ApplicationName), consequence));
}

bool TrayProgram::exitCommandsAvailable()
{
    return services_.session.exitCommandsAvailable();
}

bool TrayProgram::alarmOn(int alarm) const
{
    return alarms_ && alarms_->switches().isOn(alarm);
}

void TrayProgram::setAlarmOn(int alarm, bool on)
{
    if (alarms_)
        alarms_->switches().setOn(alarm, on, true);
}

// The clock is suspended while the preferences are open, whether it ran or not: its window gets the
// title back and the tray says so. Closing them, however, runs it again.
void TrayProgram::openPreferences()
{
    if (preferences_) {
        ForceForeground(preferences_);
        return;
    }
    if (clockRunning_) {
        setClockRunning(false);
        engine_.giveTitleBack();
    }
    tray_.update(TrayIcon::Image::Stopped, TipShown(SuspendedTip));
    preferences_ = ShowPreferences({settings_, services_.launcher, services_.system, services_.windows,
                                    trayController_ ? &trayController_->openFlags() : nullptr,
                                    [this] { startSwitchedOnAddOns(); }});
    connect(preferences_, &PreferencesDialog::closed, this, &TrayProgram::preferencesClosed);
    preferences_->setAdditionalStringsEditor([this](QWidget* over) { openAdditionalStrings(over); });
}

void TrayProgram::preferencesClosed()
{
    tray_.setZoneLine(SecondClockZoneTip(settings_));
    storeStatus(StatusEnabled);
    // The program is ending (it closes every window): the clock stays stopped.
    if (ended_)
        return;
    setClockRunning(true);
    tray_.update(TrayIcon::Image::Running, runningTip());
}

void TrayProgram::openAlarmDialog(int alarm)
{
    if (!alarms_ || !trayController_)
        return;
    // One alarm dialog at a time (one that is closing does not count).
    if (alarmDialog_ && alarmDialog_->isVisible()) {
        ForceForeground(alarmDialog_);
        return;
    }
    alarms_->setEditedAlarm(alarm);
    AlarmDialogServices services{EntryActions{services_.sound, services_.launcher, alarms_->sessionExit()},
                                 [this](ExitCommand command) { endSession(int(command)); },
                                 [this] {
                                     if (trayController_)
                                         trayController_->openHelp(QStringLiteral("AlarmSettings"));
                                 },
                                 {},
                                 {}};
    alarmDialog_ = new AlarmDialog(*alarms_, alarms_->editedAlarm(), std::move(services));
    trayController_->openFlags().holdWhileOpen(WindowOpenFlags::frmAlarmOpen, alarmDialog_);
    alarmDialog_->showCentred();
}

void TrayProgram::endSession(int index)
{
    // The program ends once the session manager agrees (exitRequested); a refusal is shown and it runs on.
    if (index >= 1 && index <= 3 && alarms_)
        alarms_->startExitCommand(static_cast<ExitCommand>(index));
    else
        quit();
}

void TrayProgram::quit()
{
    if (ended_)
        return;
    ended_ = true;
    setClockRunning(false);
    engine_.giveTitleBack();
    tray_.remove();
    // Exit may come from the tray menu itself: the menu goes once its command has returned.
    if (trayController_)
        trayController_.release()->deleteLater();
    if (presenter_)
        presenter_->closeAll();
    for (QWidget* window : QApplication::topLevelWidgets())
        window->close();
    emit ended();
}

void TrayProgram::setClockRunning(bool running)
{
    if (clockRunning_ == running)
        return;
    clockRunning_ = running;
    emit clockRunningChanged(running);
}

void TrayProgram::titleClockTicked()
{
    if (!clockRunning_)
        return;
    const QDateTime now = services_.system.currentLocalDateTime();
    // The ticks just after the half second are the alarms' alone; so is a tick held past the half second,
    // which would compose the second that is nearly over. They read nothing more.
    if (now.time().msec() >= 500)
        return;
    tickLocal_ = now;
    tickUtc_ = services_.system.currentUtcDateTime();
    engine_.tick();
    noteFrontWindow();
    tickLocal_ = tickUtc_ = QDateTime();
}

QString TrayProgram::composeClockText()
{
    // A tick composes for the instant it read; the clock acting on another window in between reads anew.
    const QDateTime utc = tickUtc_.isValid() ? tickUtc_ : services_.system.currentUtcDateTime();
    const QDateTime local = tickLocal_.isValid() ? tickLocal_ : services_.system.currentLocalDateTime();
    ComposeClockText(settings_, personalStrings_, ClockInstant{local, utc.time(), utc}, QLocale(), clockText_);
    return clockText_.ClockText;
}

void TrayProgram::readPersonalStrings()
{
    LoadPersonalStrings(config_.stringsFilePath, ReadInteger(Keys::PersStrgLength), personalStrings_);
}

bool TrayProgram::openAdditionalStrings(QWidget* parent)
{
    return EditAdditionalStrings(parent, config_.stringsFilePath, trayController_ ? &trayController_->openFlags() : nullptr,
                                 [this] { readPersonalStrings(); });
}

} // namespace horalume

#include "moc_TrayProgram.cpp"
