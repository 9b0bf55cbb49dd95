#pragma once
#include "AlarmRecord.h"
#include "ExecuteEntry.h"

#include <QDate>
#include <QString>
#include <QTime>
#include <functional>

namespace horalume {

class AlarmSwitches;
class SessionControl;
class Shell;
class Sound;
class SystemInfo;
struct ClockSettings;

// "07:30:00": two-digit hour (00-23), minute and second joined by colons, whatever the locale.
QString CurrentTimeTextOf(const QTime& time);

// 1 = Sunday, 2 = Monday ... 7 = Saturday.
int WeekdayNumber(const QDate& date);

// Whether an alarm fires at this time text: the texts are equal, its switch is on, and it is active on
// today's weekday. The weekday is only looked at when the first two already hold.
bool AlarmFiresAt(const AlarmRecord& alarm, bool switchOn, const QString& timeText, const QDate& today);

// The chime file name for a time text and chime interval (1 full hours, 2 also half hours, 3 also quarter
// hours): "Hrl_Full.wav", "Hrl_Qua1.wav", "Hrl_Half.wav", "Hrl_Qua2.wav", or empty when nothing chimes.
QString ChimeFileName(const QString& timeText, int soundTime);

// One tick of the alarm timer, without the timer: the alarm checker for alarms 1..5 in order, then the
// hour chimes, then the tray refresh. Everything blocks the calling thread: the pause after each firing
// alarm, a wave file being played, the chimes. Callers on a timer rely on ticks that fall due meanwhile
// being merged into one, never made up: the next tick after a firing alarm then sees a later second, which
// is what keeps an alarm from firing twice.
class AlarmChecker {
public:
    struct Hooks {
        // Shows a new popup for alarm n (CurrentAlarm is already n). Must not run a nested tick.
        std::function<void(int alarm)> showPopup;
        // An exit command was started: end the program as "&Exit" does. Called last in its tick; the
        // checker touches nothing of its own afterwards, so the hook may destroy it.
        std::function<void()> requestExit;
        // Refresh the tray icon; the last step of every tick that did not end the program.
        std::function<void()> refreshTray;
    };

    enum class TickOutcome { Continued, ExitRequested };

    // settings gives the live clock settings ("Sound", "SoundTime", "TimeFormat"), read each tick so that
    // the preferences' OK takes effect from the next tick. waveDeviceCount is taken once, at start-up.
    AlarmChecker(AlarmTable& alarms, const AlarmSwitches& switches, Sound& sound, Shell& shell,
                 SessionControl& session, SystemInfo& system, int waveDeviceCount,
                 std::function<const ClockSettings&()> settings, Hooks hooks);

    TickOutcome tick();

    // Runs the Execute entry of alarm n (1..5) without the checks on AlarmFileOn and emptiness.
    ExecuteOutcome ExecuteEntry(int n);

    // The time text built at the start of the last tick.
    const QString& CurrentTimeText() const { return currentTimeText_; }
    int waveDeviceCount() const { return waveDeviceCount_; }

private:
    void playChimes(const QDate& today);

    AlarmTable& alarms_;
    const AlarmSwitches& switches_;
    Sound& sound_;
    Shell& shell_;
    SessionControl& session_;
    SystemInfo& system_;
    int waveDeviceCount_;
    std::function<const ClockSettings&()> settings_;
    Hooks hooks_;
    QString currentTimeText_;
    // The chime moment that played last: a tick that still falls in that second after a short chime
    // does not play it again.
    QDate lastChimeDate_;
    QString lastChimeText_;
};

} // namespace horalume
