/*
 * Wraps the alarm checker for the Qt event loop and owns the alarm table, switches, snoozes and
 * tick timer. The timer, paced by AlarmTickPace, calls timerTicked, which rearms it when needed
 * and runs tick. tick runs the checker, shows snoozes that have come, and refreshes the next-alarm
 * line when due. The checker's hooks route back here for popups, the tray signal, deferred runs
 * and sounds tied to popups. Once endProgram sets ended_, the later timer ticks, deferred runs,
 * resumes, snoozes and exit commands all do nothing.
 */
#include "alarms/AlarmService.h"

#include "alarms/AlarmMoments.h"
#include "alarms/PopupNotification.h"
#include "core/ClockSettings.h"
#include "platform/SystemInfo.h"

#include <QCoreApplication>
#include <QMessageBox>

#include <limits>

namespace horalume {

namespace {
void ShowExitRefusal(const QString& message)
{
    // The box is shown without a modal loop, so the call returns at once. The box deletes itself
    // on close, and closing it does not quit the application.
    auto* box = new QMessageBox(QMessageBox::Warning, QStringLiteral("Horalume"), message, QMessageBox::Ok);
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->setAttribute(Qt::WA_QuitOnClose, false);
    box->show();
}
} // namespace

AlarmService::AlarmService(Sound& sound, Launcher& launcher, SessionControl& session, SystemInfo& system,
                           int waveDeviceCount, std::function<const ClockSettings&()> settings,
                           QObject* parent)
    : QObject(parent)
    , settings_(std::move(settings))
    , system_(system)
    , sound_(sound)
    , checker_(table_, switches_, sound, launcher, session, system, waveDeviceCount, settings_,
               AlarmChecker::Hooks{[this](int n, const QDateTime& missedAt) { showPopup(n, missedAt); },
                                   [this] { emit trayRefresh(); },
                                   [this](int ms, std::function<void()> then) { runLater(ms, std::move(then)); },
                                   [this](int n, SoundId id) { tieSoundToPopup(lastPopup_[n - 1], id); }})
{
    timer_.setParent(this);
    timer_.setObjectName(QStringLiteral("AlarmTimer"));
    // Precise: a coarse timer would land on the monotonic clock's round values, not on the wall clock's.
    timer_.setTimerType(Qt::PreciseTimer);
    connect(&timer_, &QTimer::timeout, this, &AlarmService::timerTicked);
    connect(&checker_.sessionExit(), &SessionExit::confirmed, this, &AlarmService::endProgram);
    connect(&checker_.sessionExit(), &SessionExit::refused, this, &AlarmService::exitRefused);
    connect(this, &AlarmService::exitRefused, this, &ShowExitRefusal);
    // Each switch change recomputes the next-alarm line, and switching an alarm off also drops its
    // snooze.
    connect(&switches_, &AlarmSwitches::changed, this, &AlarmService::refreshNextAlarm);
    // An alarm switched off or edited has nothing left to come back for.
    connect(&switches_, &AlarmSwitches::changed, &snoozes_, [this](int n, bool on) {
        if (!on)
            snoozes_.drop(n);
    });
    // Editing an alarm drops its pending snooze through the alarmEdited signal.
    connect(this, &AlarmService::alarmEdited, &snoozes_, &AlarmSnoozes::drop);
    connect(&snoozes_, &AlarmSnoozes::changed, this, &AlarmService::refreshNextAlarm);
}

AlarmService::AlarmService(Sound& sound, Launcher& launcher, SessionControl& session, SystemInfo& system,
                           int waveDeviceCount, const ClockSettings& settings, QObject* parent)
    : AlarmService(sound, launcher, session, system, waveDeviceCount,
                   [s = &settings]() -> const ClockSettings& { return *s; }, parent)
{
}

void AlarmService::load()
{
    // The table and switches are read first, because snoozes_.load takes the switches.
    ReadAlarmSettings(table_, switches_);
    snoozes_.load(switches_);
    refreshNextAlarm();
}

void AlarmService::start()
{
    // After the program has ended, start no longer arms the timer.
    if (ended_)
        return;
    running_ = true;
    armTimer();
}

void AlarmService::armTimer()
{
    const AlarmTickPace::Arm arm =
        pace_.start(system_.currentUtcDateTime().toMSecsSinceEpoch(), system_.monotonicMilliseconds());
    // Unless the pace reports steady, the timer fires once, and timerTicked arms it again.
    timer_.setSingleShot(!arm.steady);
    timer_.start(arm.ms);
}

void AlarmService::timerTicked()
{
    if (!running_ || ended_)
        return;
    // Before the tick's work, so that a timer going steady keeps this moment's place in the second.
    if (timer_.isSingleShot()
        || !pace_.stillInStep(system_.currentUtcDateTime().toMSecsSinceEpoch(), system_.monotonicMilliseconds()))
        armTimer();
    tick();
}

void AlarmService::tick()
{
    // A tick entered while another is still running is dropped instead of nesting.
    if (inTick_ || ended_)
        return;
    inTick_ = true;
    if (checker_.tick() == AlarmChecker::TickOutcome::Continued)
        showComeSnoozes();
    inTick_ = false;
    // The next-alarm line is checked after every tick, including one that ended in an exit
    // request.
    refreshNextAlarmWhenDue();
}

void AlarmService::runLater(int ms, std::function<void()> then)
{
    QTimer::singleShot(ms, this, [this, then = std::move(then)] {
        // A deferred alarm whose time comes after the program's end does not run.
        if (!ended_)
            then();
    });
}

void AlarmService::tieSoundToPopup(const QPointer<AlarmPopup>& popup, SoundId id)
{
    // An id of 0 or a popup already gone leaves nothing to stop.
    if (!popup || id == 0)
        return;
    // OK, Snooze, Esc and the close box all close the popup; a popup that goes any other way (the
    // program's end) takes its sound along too.
    const auto stop = [sound = &sound_, id] { sound->stop(id); };
    // Both signals stop the sound, so it ends whichever way the popup goes.
    connect(popup, &QDialog::finished, this, stop);
    connect(popup, &QObject::destroyed, this, stop);
}

ExecuteOutcome AlarmService::executeEntry(int n)
{
    return checker_.ExecuteEntry(n);
}

bool AlarmService::startExitCommand(ExitCommand command)
{
    // After the end, no exit command starts.
    return !ended_ && checker_.sessionExit().start(command);
}

void AlarmService::preparingForSleep()
{
    checker_.preparingForSleep();
}

void AlarmService::resumedFromSleep()
{
    if (ended_)
        return;
    checker_.resumed();
    refreshNextAlarm();
}

void AlarmService::refreshNextAlarm()
{
    const QDateTime now = system_.currentLocalDateTime();
    // Snoozed moments count as due alarms as well.
    const QList<QDateTime> due = AlarmDueMoments(table_, switches_, now) + snoozes_.dueMoments();
    const auto next = NextDueMoment(due, now);
    // With nothing due, the maximum value keeps the due check in refreshNextAlarmWhenDue from ever
    // firing.
    nextAlarmDueMs_ = next ? next->toMSecsSinceEpoch() : std::numeric_limits<qint64>::max();
    // The refresh time is stored so that a later tick before it shows the clock went back.
    nextAlarmFromMs_ = system_.currentUtcDateTime().toMSecsSinceEpoch();
    const QString line = NextAlarmLine(due, now, QLocale());
    // nextAlarmChanged is emitted only when the text really changes.
    if (line == nextAlarmLine_)
        return;
    nextAlarmLine_ = line;
    emit nextAlarmChanged(line);
}

void AlarmService::refreshNextAlarmWhenDue()
{
    // Twice a second: two comparisons, unless the next alarm's moment has come or the clock went back.
    const qint64 seen = checker_.lastTickEpochMs();
    if (seen >= nextAlarmDueMs_ || seen < nextAlarmFromMs_)
        refreshNextAlarm();
}

bool AlarmService::applyEditedAlarm(int n, const AlarmRecord& edited)
{
    // The record is saved before the table changes, so a failed save leaves the alarm in memory as
    // it was.
    if (!AlarmTable::IsAlarmNumber(n) || !SaveAlarmRecord(n, edited))
        return false;
    AlarmRecord& record = table_.Record(n);
    record = edited;
    // The time text is rebuilt from the edited record so that ticks compare against the new time.
    record.RebuildTimeText();
    switches_.setOn(n, true, false); // stored with the record
    refreshNextAlarm();
    // This signal also drops the alarm's snooze, through the connection made in the constructor.
    emit alarmEdited(n);
    return true;
}

void AlarmService::endProgram()
{
    if (ended_)
        return;
    // Only the first call ends the program, so exitRequested is emitted once.
    ended_ = true;
    running_ = false;
    timer_.stop();
    emit exitRequested();
}

void AlarmService::snooze(int alarm, int minutes)
{
    // A snooze is refused after the end and for a switched-off alarm.
    if (ended_ || !switches_.isOn(alarm))
        return;
    snoozes_.snooze(alarm, minutes, system_.currentLocalDateTime());
}

void AlarmService::showComeSnoozes()
{
    if (!snoozes_.any())
        return;
    for (const AlarmSnoozes::Come& come : snoozes_.takeCome(system_.currentLocalDateTime())) {
        // An expired snooze shows no popup.
        if (come.state == SnoozeState::Expired)
            continue;
        const int n = come.alarm;
        // A late snooze shows its popup with a late note. Only an on-time snooze can replay its
        // Execute entry.
        const bool onTime = come.state == SnoozeState::OnTime;
        const auto replays = [this, n] {
            const AlarmRecord& alarm = table_.Record(n);
            const auto isSoundFile = [this](const QString& path) { return sound_.isSoundFile(path); };
            return alarm.ExecuteOn() && SnoozeReplaysEntry(alarm.AlarmFile, isSoundFile);
        };
        table_.CurrentAlarm = static_cast<qint16>(n);
        const QPointer<AlarmPopup> popup = openPopup(n, SnoozedLineText(come.due, !onTime));
        // replays is evaluated only for an on-time snooze.
        if (onTime && replays())
            checker_.ExecuteEntry(n, [this, popup](SoundId id) { tieSoundToPopup(popup, id); });
    }
}

void AlarmService::showPopup(int n, const QDateTime& missedAt)
{
    // When a popup factory is set, it shows the popup instead, and lastPopup_ keeps its older
    // value.
    if (popupFactory_) {
        popupFactory_(n, missedAt);
        return;
    }
    const QPointer<AlarmPopup> popup = openPopup(n, missedAt.isValid() ? MissedLineText(missedAt) : QString());
    // The popup is remembered so that a sound from the same alarm's Execute entry can be tied to
    // it.
    if (AlarmTable::IsAlarmNumber(n))
        lastPopup_[n - 1] = popup;
}

QPointer<AlarmPopup> AlarmService::openPopup(int n, const QString& noteLine)
{
    // Without settings, an empty time format is passed to the popup.
    const QString timeFormat = settings_ ? settings_().TimeFormat : QString();
    // The popup has no parent. The QPointer turns null once the popup is destroyed.
    QPointer<AlarmPopup> popup = new AlarmPopup(n, &table_.Record(n), timeFormat, &switches_, popupIcon_, nullptr,
                                                noteLine, snoozes_.minutes());
    connect(popup, &AlarmPopup::snoozeRequested, this, &AlarmService::snooze);
    popup->showCentred();
    // When a notifier is set, an announcement goes along with the popup.
    if (notifier_)
        AnnounceAlongside(*popup, *notifier_);
    return popup;
}

} // namespace horalume

#include "moc_AlarmService.cpp"
