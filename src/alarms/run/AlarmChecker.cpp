/*
 * Checks alarms and chimes once per tick. tick() first lets WallClockWatch spot a jump and reports
 * the alarms that the jump passed over. It then finds the alarms due this second, including those
 * whose time local time skipped, and claims each moment in one FireOnceGuard shared with missed
 * alarms and chimes. Claimed alarms fire in alarm order through fire(), which has the presenter
 * show the popup and then runs the Execute entry when asked. preparingForSleep() and resumed()
 * bracket a sleep, so missed alarms are sought from the last tick before it.
 */
#include "alarms/run/AlarmChecker.h"

#include "alarms/model/AlarmMoments.h"
#include "alarms/model/AlarmSwitches.h"
#include "core/ClockSettings.h"
#include "platform/Sound.h"
#include "platform/SystemInfo.h"

namespace horalume {

namespace {
// The time of day to the second: the checker looks at each second once, whatever its milliseconds.
QTime WholeSecond(const QTime& time)
{
    return QTime(time.hour(), time.minute(), time.second());
}
} // namespace

bool AlarmFiresAt(const AlarmRecord& alarm, bool switchOn, const QTime& now, const QDate& today)
{
    // TimeOfDay is exact to the second, so only ticks within that second match; the weekday is
    // checked only after that.
    if (!switchOn || alarm.TimeOfDay != WholeSecond(now))
        return false;
    return alarm.ActiveOn(WeekdayNumber(today));
}

std::optional<QDate> SkippedAlarmFiresAt(const AlarmRecord& alarm, bool switchOn, const QTime& now,
                                         const std::vector<SkippedSpan>& skipped)
{
    if (!switchOn)
        return std::nullopt;
    const QTime second = WholeSecond(now);
    for (const SkippedSpan& span : skipped) {
        // A skipped alarm fires on the tick in the second at which local time resumes. With 02:00
        // to 03:00 skipped, an alarm at 02:30 fires at 03:00:00.
        if (WholeSecond(span.resumesAt.time()) != second)
            continue;
        const QTime time = AlarmTimeOfDay(alarm);
        // An alarm with no valid time fires after no span.
        if (!time.isValid())
            return std::nullopt;
        const std::optional<QDate> due = DateSkippedAt(span, time);
        // The weekday is that of the date on which the time was skipped, which can be the day
        // before resumesAt's date.
        if (due && alarm.ActiveOn(WeekdayNumber(*due)))
            return due;
    }
    return std::nullopt;
}

QString ChimeFileName(const QTime& now, int soundTime)
{
    struct Moment {
        int minute;
        int fromInterval; // the smallest chime interval that plays it
        const char* file;
    };
    static constexpr Moment moments[] = {
        {0, 1, "Hrl_Full.wav"},
        {15, 3, "Hrl_Qua1.wav"},
        {30, 2, "Hrl_Half.wav"},
        {45, 3, "Hrl_Qua2.wav"},
    };
    // Chimes play only at second 00. SoundTime 1 plays the full hour, 2 adds the half hour and 3
    // adds both quarters. At 10:15:00, SoundTime 2 gives an empty name and SoundTime 3 gives
    // "Hrl_Qua1.wav".
    if (soundTime < 1 || soundTime > 3 || now.second() != 0)
        return {};
    for (const Moment& m : moments) {
        if (soundTime >= m.fromInterval && now.minute() == m.minute)
            return QString::fromLatin1(m.file);
    }
    return {};
}

std::optional<AlarmFiring> SnoozeFiring(int alarm, const QDateTime& due, SnoozeState state,
                                        const AlarmRecord& record, const std::function<bool(const QString&)>& isSoundFile)
{
    // Waiting and Expired bring nothing; OnTime and Late both bring the popup back.
    if (state == SnoozeState::Expired || state == SnoozeState::Waiting)
        return std::nullopt;
    const bool onTime = state == SnoozeState::OnTime;
    // Nothing of the Execute entry but its sound comes again, and only with the snooze on time.
    const bool replays = onTime && record.ExecuteOn() && SnoozeReplaysEntry(record.AlarmFile, isSoundFile);
    return AlarmFiring{alarm, onTime ? AlarmFiring::Kind::Snoozed : AlarmFiring::Kind::SnoozedLate, due, true, replays};
}

AlarmChecker::AlarmChecker(AlarmTable& alarms, const AlarmSwitches& switches, Sound& sound, Launcher& launcher,
                           SessionControl& session, SystemInfo& system, int waveDeviceCount,
                           std::function<const ClockSettings&()> settings, FiringPresenter& presenter,
                           RunLater runLater)
    : alarms_(alarms)
    , switches_(switches)
    , sound_(sound)
    , launcher_(launcher)
    , session_(session)
    , system_(system)
    , waveDeviceCount_(waveDeviceCount)
    , settings_(std::move(settings))
    , presenter_(presenter)
    , runLater_(std::move(runLater))
    , sessionExit_(session)
{
}

// A number outside 1..5 runs nothing and reports Done.
ExecuteOutcome AlarmChecker::ExecuteEntry(int n, std::function<void(SoundId)> soundStarted)
{
    if (!AlarmTable::IsAlarmNumber(n))
        return ExecuteOutcome::Done;
    const AlarmRecord& alarm = alarms_.Record(n);
    return horalume::ExecuteEntry(alarm.AlarmFile, alarm.AlarmParameter,
                                  {sound_, launcher_, sessionExit_, std::move(soundStarted)});
}

ExecuteOutcome AlarmChecker::fire(const AlarmFiring& firing)
{
    if (!AlarmTable::IsAlarmNumber(firing.alarm))
        return ExecuteOutcome::Done;
    // Copied: the alarm dialog may change the record while the popup comes up.
    const AlarmRecord record = alarms_.Record(firing.alarm);
    SoundKeeper keeper = presenter_.present(firing, record);
    // Without runsEntry only the popup comes, and the keeper the presenter returned ends with this
    // call.
    if (!firing.runsEntry)
        return ExecuteOutcome::Done;
    return horalume::ExecuteEntry(record.AlarmFile, record.AlarmParameter,
                                  {sound_, launcher_, sessionExit_, std::move(keeper)});
}

AlarmChecker::TickOutcome AlarmChecker::tick()
{
    const QDateTime now = system_.currentLocalDateTime();
    // Compared as UTC: a local time would be converted through the time zone on every tick.
    const qint64 nowMs = system_.currentUtcDateTime().toMSecsSinceEpoch();
    // Read before lastTick_ is overwritten, so showMissed gets the previous tick as the last
    // moment seen.
    if (watch_.read(nowMs, system_.monotonicMilliseconds()))
        showMissed(lastTick_, now);
    lastTick_ = now;
    lastTickMs_ = nowMs;
    const QTime time = now.time();
    const QDate today = now.date();
    // Skipped spans are worked out once per date, not on every tick.
    if (today != skippedDate_) {
        skippedDate_ = today;
        skipped_ = SkippedSpansEndingOn(today, now);
    }

    std::shared_ptr<Sequence> sequence;
    for (int n = 1; n <= AlarmCount; ++n) {
        // The moment claimed is the alarm's own date and minute, also when it fires after a skipped span.
        QDate dueDate = today;
        QTime dueTime = time;
        if (!AlarmFiresAt(alarms_.Record(n), switches_.isOn(n), time, today)) {
            if (skipped_.empty())
                continue;
            const std::optional<QDate> skippedOn =
                SkippedAlarmFiresAt(alarms_.Record(n), switches_.isOn(n), time, skipped_);
            if (!skippedOn)
                continue;
            dueDate = *skippedOn;
            // The claim uses the alarm's own time, so the claimed minute is the skipped one, not
            // the minute of the resume time.
            dueTime = AlarmTimeOfDay(alarms_.Record(n));
        }
        // A refused claim means this moment already fired: the second tick in the same second, an
        // hour that local time repeats, or a missed-alarm popup for it.
        if (!fired_.claim(n, dueDate, dueTime))
            continue;
        if (!sequence)
            sequence = std::make_shared<Sequence>();
        sequence->alarms.push_back(n);
    }
    // An exit command started by an alarm ends the tick before the chimes play.
    if (sequence && runNext(sequence) == TickOutcome::ExitRequested)
        return TickOutcome::ExitRequested;

    playChimes(now);
    return TickOutcome::Continued;
}

AlarmChecker::TickOutcome AlarmChecker::runNext(std::shared_ptr<Sequence> sequence)
{
    for (;;) {
        // next moves on before firing, so a delayed call resumes at the following alarm.
        const int n = sequence->alarms[sequence->next++];
        const AlarmRecord& alarm = alarms_.Record(n);
        const AlarmFiring firing{n, AlarmFiring::Kind::OnTime, QDateTime(), alarm.PopupOn(),
                                 alarm.ExecuteOn() && !alarm.AlarmFile.isEmpty()};
        if (fire(firing) == ExecuteOutcome::ExitCommandStarted)
            return TickOutcome::ExitRequested;
        if (sequence->next >= sequence->alarms.size())
            return TickOutcome::Continued;
        // The next alarm of this tick comes a second later; nothing else waits for it.
        if (runLater_) {
            // The lambda holds the sequence by shared pointer, which keeps it alive until the
            // delayed call. Without runLater_, the loop fires the remaining alarms at once.
            runLater_(PauseBetweenAlarmsMs, [this, sequence] { runNext(sequence); });
            return TickOutcome::Continued;
        }
    }
}

void AlarmChecker::preparingForSleep()
{
    // The last tick is the last moment the checker saw; before any tick, the current time is taken
    // instead.
    sleptFrom_ = lastTick_.isValid() ? lastTick_ : system_.currentLocalDateTime();
}

void AlarmChecker::resumed()
{
    // A resume without preparingForSleep falls back to the last tick. sleptFrom_ is cleared so
    // that a later resume does not reuse it.
    const QDateTime lastSeen = sleptFrom_.isValid() ? sleptFrom_ : lastTick_;
    sleptFrom_ = QDateTime();
    showMissed(lastSeen, system_.currentLocalDateTime());
}

void AlarmChecker::showMissed(const QDateTime& lastSeen, const QDateTime& now)
{
    // Every switched-on alarm counts, also one whose popup is off: its popup is the only way left to
    // tell the user that its time went by. What it would have run stays undone.
    for (const MissedAlarm& missed : MissedAlarms(alarms_, switches_, lastSeen, now)) {
        // Claiming the due date and time makes an alarm found by both the watch and resumed(), or
        // one already fired on time, come only once.
        if (!fired_.claim(missed.alarm, missed.dueDate, missed.dueTime))
            continue;
        fire(AlarmFiring{missed.alarm, AlarmFiring::Kind::Missed, missed.moment, true, false});
    }
}

void AlarmChecker::playChimes(const QDateTime& now)
{
    if (waveDeviceCount_ <= 0 || !settings_)
        return;
    const ClockSettings& settings = settings_();
    if (settings.Sound != 1)
        return;
    const QString file = ChimeFileName(now.time(), settings.SoundTime);
    // The file name is checked first, so only chime minutes are claimed in the shared chime slot.
    if (file.isEmpty() || !fired_.claim(FireOnceGuard::ChimeSlot, now.date(), now.time()))
        return;
    sound_.play(system_.programFolder() + QLatin1Char('/') + file);
}

} // namespace horalume
