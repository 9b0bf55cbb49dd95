#pragma once
#include "alarms/model/AlarmFiring.h"
#include "alarms/model/AlarmMoments.h"
#include "alarms/model/AlarmRecord.h"
#include "alarms/run/ExecuteEntry.h"
#include "alarms/run/SessionExit.h"
#include "alarms/model/FireOnceGuard.h"
#include "alarms/run/FiringPresenter.h"
#include "alarms/model/SnoozeRules.h"
#include "alarms/model/WallClockWatch.h"

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QTime>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace horalume {

class AlarmSwitches;
class SessionControl;
class Launcher;
class Sound;
class SystemInfo;
struct ClockSettings;

// The pause between two alarms that fire in the same tick.
constexpr int PauseBetweenAlarmsMs = 1000;

// Whether an alarm fires at this time of day (milliseconds ignored): the time is its own, its switch is
// on, and it is active on today's weekday. The weekday is only looked at when the first two already hold.
bool AlarmFiresAt(const AlarmRecord& alarm, bool switchOn, const QTime& now, const QDate& today);

// Whether an alarm whose time local time skipped fires at this time of day instead: it is the second local
// time resumed at after one of `skipped` (the spans that end today), that span skipped the alarm's time,
// its switch is on, and it is active on the weekday of the date it was due. Gives that date.
std::optional<QDate> SkippedAlarmFiresAt(const AlarmRecord& alarm, bool switchOn, const QTime& now,
                                         const std::vector<SkippedSpan>& skipped);

// The chime file name for a time of day and chime interval (1 full hours, 2 also half hours, 3 also
// quarter hours): "Hrl_Full.wav", "Hrl_Qua1.wav", "Hrl_Half.wav", "Hrl_Qua2.wav" in second 00 of those
// minutes, or empty when nothing chimes.
QString ChimeFileName(const QTime& now, int soundTime);

// What a snooze that came is as a firing: none for one that expired unseen.
std::optional<AlarmFiring> SnoozeFiring(int alarm, const QDateTime& due, SnoozeState state,
                                        const AlarmRecord& record, const std::function<bool(const QString&)>& isSoundFile);

// One tick of the alarm timer, without the timer: the alarm checker for alarms 1..5 in order, then the
// hour chimes. Nothing in it waits: sounds play on their own, and the alarms that fire in one tick run as
// a sequence in number order, each presented and then its Execute entry run, one second after the one
// before (runLater), while everything else goes on. A later tick checks its
// own second whatever plays or waits meanwhile.
//
// An alarm and a chime go off at most once for each moment (FireOnceGuard): when local time repeats a
// minute (the end of daylight saving time, a clock set back) nothing goes off again. When local time skips
// an alarm's minute (the start of daylight saving time), the alarm goes off with all its actions in the
// first second after the skipped span, as on time; a chime moment that never shows is not made up.
//
// Time the checker never saw is made up for in one way only: every alarm whose moment was skipped by a
// sleep or by a clock set forward, within MissedReachSeconds, shows its popup once with the time it was
// missed at; its Execute entry is not run late. A tick notices a jump itself (WallClockWatch); the
// session's sleep and wake are told by preparingForSleep() and resumed().
//
// Every alarm that goes off, also a snooze that came (fire()), becomes an AlarmFiring and takes one way:
// to the presenter, then to its Execute entry, whose sound the presenter keeps.
class AlarmChecker {
public:
    // Runs `then` after `ms` milliseconds on the same thread (the pause between two alarms of one tick).
    // Without it `then` runs at once.
    using RunLater = std::function<void(int ms, std::function<void()> then)>;

    // Continued, or ExitRequested when an alarm's exit command was asked for and the tick ended there.
    enum class TickOutcome { Continued, ExitRequested };

    // settings gives the live clock settings ("Sound", "SoundTime", "TimeFormat"), read each tick so that
    // the preferences' OK takes effect from the next tick. waveDeviceCount is taken once, at start-up.
    AlarmChecker(AlarmTable& alarms, const AlarmSwitches& switches, Sound& sound, Launcher& launcher,
                 SessionControl& session, SystemInfo& system, int waveDeviceCount,
                 std::function<const ClockSettings&()> settings, FiringPresenter& presenter,
                 RunLater runLater = {});

    TickOutcome tick();

    // Presents a firing and runs its Execute entry when it says so: the one way every alarm goes off.
    ExecuteOutcome fire(const AlarmFiring& firing);

    // Runs the Execute entry of alarm n (1..5) without the checks on AlarmFileOn and emptiness;
    // soundStarted hears of a sound it started.
    ExecuteOutcome ExecuteEntry(int n, std::function<void(SoundId)> soundStarted = {});

    // The machine is going to sleep / has woken up: on waking, every alarm skipped since the last tick
    // before the sleep shows as missed. Either may come without the other.
    void preparingForSleep();
    void resumed();

    // Every exit command goes through this one object, also the tray menu's.
    SessionExit& sessionExit() { return sessionExit_; }

    // The time the last tick was checked for (local, and as milliseconds since the epoch).
    const QDateTime& lastTickTime() const { return lastTick_; }
    qint64 lastTickEpochMs() const { return lastTickMs_; }
    int waveDeviceCount() const { return waveDeviceCount_; }

private:
    // The alarms that fire in one tick, run one after the other.
    struct Sequence {
        std::vector<int> alarms;
        std::size_t next = 0;
    };
    // Runs the next alarm of the firing and, unless it started an exit command, asks for the one after
    // it a second later.
    TickOutcome runNext(std::shared_ptr<Sequence> sequence);
    void playChimes(const QDateTime& now);
    void showMissed(const QDateTime& lastSeen, const QDateTime& now);

    AlarmTable& alarms_;
    const AlarmSwitches& switches_;
    Sound& sound_;
    Launcher& launcher_;
    SessionControl& session_;
    SystemInfo& system_;
    int waveDeviceCount_;
    std::function<const ClockSettings&()> settings_;
    FiringPresenter& presenter_;
    RunLater runLater_;
    SessionExit sessionExit_;
    FireOnceGuard fired_;
    WallClockWatch watch_;
    QDateTime lastTick_;
    qint64 lastTickMs_ = 0;
    // The last tick before the machine went to sleep; invalid while awake.
    QDateTime sleptFrom_;
    // The spans of local time that end on skippedDate_, worked out once a day.
    QDate skippedDate_;
    std::vector<SkippedSpan> skipped_;
};

} // namespace horalume
