/*
 * Drives the alarm checker from a Qt timer and keeps the next-alarm line current. The constructor
 * wires the switches, snoozes and session exit to the service's slots. load() reads the stored
 * alarms, and start() arms the timer through the tick pace. Each timeout runs tick(), where the
 * checker goes first and then the snoozes that have come fire, unless an exit command ended the
 * tick. Once endProgram() sets ended_, timeouts, delayed alarm runs, start(), snoozes and waking
 * no longer act.
 */
#include "alarms/run/AlarmService.h"

#include "alarms/model/AlarmMoments.h"
#include "alarms/store/AlarmStore.h"
#include "core/ClockSettings.h"
#include "platform/SystemInfo.h"

#include <QCoreApplication>

#include <limits>

namespace horalume {

// switches_ and snoozes_ share stateStore_, and checker_ takes the already moved settings_.
// Members are built in declaration order, so this relies on the header declaring settings_ and
// stateStore_ before them.
AlarmService::AlarmService(Sound& sound, Launcher& launcher, SessionControl& session, SystemInfo& system,
                           int waveDeviceCount, std::function<const ClockSettings&()> settings,
                           FiringPresenter& presenter, QObject* parent)
    : QObject(parent)
    , settings_(std::move(settings))
    , system_(system)
    , sound_(sound)
    , switches_(stateStore_)
    , snoozes_(stateStore_)
    , checker_(table_, switches_, sound, launcher, session, system, waveDeviceCount, settings_, presenter,
               [this](int ms, std::function<void()> then) { runLater(ms, std::move(then)); })
{
    timer_.setParent(this);
    timer_.setObjectName(QStringLiteral("AlarmTimer"));
    // Precise: a coarse timer would land on the monotonic clock's round values, not on the wall clock's.
    timer_.setTimerType(Qt::PreciseTimer);
    connect(&timer_, &QTimer::timeout, this, &AlarmService::timerTicked);
    // A confirmed exit ends the program through endProgram(); a refusal is passed on as
    // exitRefused() with its text.
    connect(&checker_.sessionExit(), &SessionExit::confirmed, this, &AlarmService::endProgram);
    connect(&checker_.sessionExit(), &SessionExit::refused, this, &AlarmService::exitRefused);
    connect(&switches_, &AlarmSwitches::changed, this, &AlarmService::refreshNextAlarm);
    // An alarm switched off or edited has nothing left to come back for.
    connect(&switches_, &AlarmSwitches::changed, &snoozes_, [this](int n, bool on) {
        if (!on)
            snoozes_.drop(n);
    });
    connect(this, &AlarmService::alarmEdited, &snoozes_, &AlarmSnoozes::drop);
    connect(&snoozes_, &AlarmSnoozes::changed, this, &AlarmService::refreshNextAlarm);
}

AlarmService::AlarmService(Sound& sound, Launcher& launcher, SessionControl& session, SystemInfo& system,
                           int waveDeviceCount, const ClockSettings& settings, FiringPresenter& presenter,
                           QObject* parent)
    : AlarmService(sound, launcher, session, system, waveDeviceCount,
                   [s = &settings]() -> const ClockSettings& { return *s; }, presenter, parent)
{
}

void AlarmService::load()
{
    // The switches are read first because the snooze restore is handed them to check each snooze
    // against.
    ReadAlarmSettings(table_, switches_);
    snoozes_.restore(ReadSnoozeSettings(), switches_);
    refreshNextAlarm();
}

void AlarmService::start()
{
    if (ended_)
        return;
    running_ = true;
    armTimer();
}

void AlarmService::armTimer()
{
    // The pace gets both the wall clock and the monotonic clock. When arm.steady is false, the
    // timer fires once after arm.ms and timerTicked() arms it again; when it is true, the timer
    // repeats every arm.ms.
    const AlarmTickPace::Arm arm =
        pace_.start(system_.currentUtcDateTime().toMSecsSinceEpoch(), system_.monotonicMilliseconds());
    timer_.setSingleShot(!arm.steady);
    timer_.start(arm.ms);
}

void AlarmService::timerTicked()
{
    // A timeout already queued when endProgram() stopped the timer ends here.
    if (!running_ || ended_)
        return;
    // Before the tick's work, so that a timer going steady keeps this moment's place in the second.
    if (timer_.isSingleShot()
        || !pace_.stillInStep(system_.currentUtcDateTime().toMSecsSinceEpoch(), system_.monotonicMilliseconds()))
        armTimer();
    tick();
    if (!ended_)
        emit ticked();
}

void AlarmService::tick()
{
    // A tick reached again from a nested event loop, such as one run while a popup appears,
    // returns at once instead of checking the same second twice.
    if (inTick_ || ended_)
        return;
    inTick_ = true;
    // Snoozes fire only when the checker's tick did not start an exit command, so no snooze popup
    // follows an accepted shutdown request.
    if (checker_.tick() == AlarmChecker::TickOutcome::Continued)
        fireComeSnoozes();
    inTick_ = false;
    refreshNextAlarmWhenDue();
}

void AlarmService::runLater(int ms, std::function<void()> then)
{
    // With this as the context object, Qt drops the call if the service is deleted first. The
    // ended_ check stops the rest of a tick's alarm sequence after the program ends.
    QTimer::singleShot(ms, this, [this, then = std::move(then)] {
        if (!ended_)
            then();
    });
}

ExecuteOutcome AlarmService::executeEntry(int n)
{
    return checker_.ExecuteEntry(n);
}

bool AlarmService::startExitCommand(ExitCommand command)
{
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
    // The tip and the control interface's NextAlarm name the same alarm: both come from NextAlarmOf.
    const std::optional<NextAlarmDue> next = nextAlarm();
    // With no alarm on, max keeps refreshNextAlarmWhenDue() from ever seeing the moment as come;
    // only a clock set back or a signal then refreshes the line.
    nextAlarmDueMs_ = next ? next->moment.toMSecsSinceEpoch() : std::numeric_limits<qint64>::max();
    nextAlarmFromMs_ = system_.currentUtcDateTime().toMSecsSinceEpoch();
    const QString line = next ? NextAlarmLineAt(next->moment, QLocale()) : QString();
    // A refresh that lands on the same text signals nothing.
    if (line == nextAlarmLine_)
        return;
    nextAlarmLine_ = line;
    emit nextAlarmChanged(line);
}

std::optional<NextAlarmDue> AlarmService::nextAlarm() const
{
    return NextAlarmOf(table_, switches_, snoozes_, system_.currentLocalDateTime());
}

void AlarmService::refreshNextAlarmWhenDue()
{
    // Twice a second: two comparisons, unless the next alarm's moment has come or the clock went back.
    const qint64 seen = checker_.lastTickEpochMs();
    // For example, with the next alarm worked out at 07:00:10 for 07:30:00, ticks refresh nothing
    // until the one seen at 07:30:00. A clock set back to 06:59 also refreshes, since it falls
    // below the moment the line was worked out at.
    if (seen >= nextAlarmDueMs_ || seen < nextAlarmFromMs_)
        refreshNextAlarm();
}

bool AlarmService::applyEditedAlarm(int n, const AlarmRecord& edited)
{
    // The store is written before anything in memory changes, so a failed save leaves the record,
    // switch and snooze untouched.
    if (!AlarmTable::IsAlarmNumber(n) || !SaveAlarmRecord(n, edited))
        return false;
    AlarmRecord& record = table_.Record(n);
    record = edited;
    // The time text is rebuilt from the copied fields, as the record's hour and minute must not
    // change without it.
    record.RebuildTimeText();
    switches_.setOn(n, true, false); // stored with the record
    refreshNextAlarm();
    emit alarmEdited(n);
    return true;
}

void AlarmService::endProgram()
{
    // A second confirmation does nothing, so exitRequested() is emitted at most once.
    if (ended_)
        return;
    ended_ = true;
    running_ = false;
    timer_.stop();
    emit exitRequested();
}

void AlarmService::snooze(int alarm, int minutes)
{
    if (ended_ || !switches_.isOn(alarm))
        return;
    snoozes_.snooze(alarm, minutes, system_.currentLocalDateTime());
}

void AlarmService::fireComeSnoozes()
{
    if (!snoozes_.any())
        return;
    const auto isSoundFile = [this](const QString& path) { return sound_.isSoundFile(path); };
    // Each snooze that takeCome() returns for the local time now goes through the checker's
    // fire(), the same way an on-time alarm goes. One that SnoozeFiring() turns into no firing is
    // passed over.
    for (const AlarmSnoozes::Come& come : snoozes_.takeCome(system_.currentLocalDateTime())) {
        if (const std::optional<AlarmFiring> firing =
                SnoozeFiring(come.alarm, come.due, come.state, table_.Record(come.alarm), isSoundFile))
            checker_.fire(*firing);
    }
}

} // namespace horalume

#include "moc_AlarmService.cpp"
