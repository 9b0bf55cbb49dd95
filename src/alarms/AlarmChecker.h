#pragma once
#include "alarms/AlarmMoments.h"
#include "alarms/AlarmRecord.h"
#include "alarms/ExecuteEntry.h"
#include "alarms/SessionExit.h"
#include "alarms/FireOnceGuard.h"
#include "alarms/WallClockWatch.h"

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

// "07:30:00": two-digit hour (00-23), minute and second joined by colons, whatever the locale.
QString CurrentTimeTextOf(const QTime& time);

// 1 = Sunday, 2 = Monday ... 7 = Saturday.
int WeekdayNumber(const QDate& date);

// Whether an alarm fires at this time text: the texts are equal, its switch is on, and it is active on
// today's weekday. The weekday is only looked at when the first two already hold.
bool AlarmFiresAt(const AlarmRecord& alarm, bool switchOn, const QString& timeText, const QDate& today);

// Whether an alarm whose time local time skipped fires at this time text instead: the text is the second
// local time resumed at after one of `skipped` (the spans that end today), that span skipped the alarm's
// time, its switch is on, and it is active on the weekday of the date it was due. Gives that date.
std::optional<QDate> SkippedAlarmFiresAt(const AlarmRecord& alarm, bool switchOn, const QString& timeText,
                                         const std::vector<SkippedSpan>& skipped);

// The chime file name for a time text and chime interval (1 full hours, 2 also half hours, 3 also quarter
// hours): "Hrl_Full.wav", "Hrl_Qua1.wav", "Hrl_Half.wav", "Hrl_Qua2.wav", or empty when nothing chimes.
QString ChimeFileName(const QString& timeText, int soundTime);

// One tick of the alarm timer, without the timer: the alarm checker for alarms 1..5 in order, then the
// hour chimes, then the tray refresh. Nothing in it waits: sounds play on their own, and the alarms that
// fire in one tick run as a sequence in number order, each with its popup and its Execute entry, one
// second after the one before (Hooks::runLater), while everything else goes on. A later tick checks its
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
class AlarmChecker {
public:
    struct Hooks {
        // Shows a new popup for alarm n (CurrentAlarm is already n). missedAt is the moment the alarm was
        // missed at, invalid for an alarm on time. Must not run a nested tick.
        std::function<void(int alarm, const QDateTime& missedAt)> showPopup;
        // Refresh the tray icon; the last step of every tick that did not start an exit command.
        std::function<void()> refreshTray;
        // Runs `then` after `ms` milliseconds on the same thread (the pause between two alarms of one
        // tick). Without it `then` runs at once.
        std::function<void(int ms, std::function<void()> then)> runLater;
        // Alarm n's Execute entry started a sound right after its popup was shown: it belongs to that
        // popup.
        std::function<void(int alarm, SoundId sound)> popupSound;
    };

    // Continued, or ExitRequested when an alarm's exit command was asked for and the tick ended there.
    enum class TickOutcome { Continued, ExitRequested };

    // settings gives the live clock settings ("Sound", "SoundTime", "TimeFormat"), read each tick so that
    // the preferences' OK takes effect from the next tick. waveDeviceCount is taken once, at start-up.
    AlarmChecker(AlarmTable& alarms, const AlarmSwitches& switches, Sound& sound, Launcher& launcher,
                 SessionControl& session, SystemInfo& system, int waveDeviceCount,
                 std::function<const ClockSettings&()> settings, Hooks hooks);

    TickOutcome tick();

    // Runs the Execute entry of alarm n (1..5) without the checks on AlarmFileOn and emptiness;
    // soundStarted hears of a sound it started.
    ExecuteOutcome ExecuteEntry(int n, std::function<void(SoundId)> soundStarted = {});

    // The machine is going to sleep / has woken up: on waking, every alarm skipped since the last tick
    // before the sleep shows as missed. Either may come without the other.
    void preparingForSleep();
    void resumed();

    // Every exit command goes through this one object, also the tray menu's.
    SessionExit& sessionExit() { return sessionExit_; }

    // The time text built at the start of the last tick, and the time it was built from (local, and as
    // milliseconds since the epoch).
    const QString& CurrentTimeText() const { return currentTimeText_; }
    const QDateTime& lastTickTime() const { return lastTick_; }
    qint64 lastTickEpochMs() const { return lastTickMs_; }
    int waveDeviceCount() const { return waveDeviceCount_; }

private:
    // The alarms that fire in one tick, run one after the other.
    struct Firing {
        std::vector<int> alarms;
        std::size_t next = 0;
    };
    // Runs the next alarm of the firing and, unless it started an exit command, asks for the one after
    // it a second later.
    TickOutcome runNext(std::shared_ptr<Firing> firing);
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
    Hooks hooks_;
    SessionExit sessionExit_;
    QString currentTimeText_;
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
