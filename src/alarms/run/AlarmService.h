#pragma once
#include "alarms/run/AlarmChecker.h"
#include "alarms/run/NextAlarm.h"
#include "alarms/model/AlarmRecord.h"
#include "alarms/model/AlarmSnoozes.h"
#include "alarms/model/AlarmSwitches.h"
#include "alarms/model/AlarmTickPace.h"
#include "alarms/store/AlarmStateSettings.h"

#include <QObject>
#include <QTimer>
#include <functional>

namespace horalume {

struct ClockSettings;

// The alarms and chimes of the tray program: the records, switches and snoozes of the run, the alarm timer
// and the checker it drives. Every alarm that goes off, on time, missed or snoozed, goes to the presenter
// as an AlarmFiring; the service shows nothing itself.
//
// Ticks come just after each full and half second of the wall clock (AlarmTickPace) and hold the
// user-interface thread only as long as presenting and starting the Execute entries takes: several alarms
// of one tick follow one another a second apart through single-shot timers, and a tick missed while the
// thread was busy is not made up.
//
// A snooze comes back in the tick after the checker's (SnoozeStateAt): on time with its sound file played
// again, late (after a sleep, a clock set forward, a start after it) marked with its moment and silent,
// each once. Switching the alarm off or editing it drops its snooze.
//
// Exit commands ask the session manager without waiting; exitRequested() comes once it agrees, at most
// once, with the timer stopped, and the service may then only be deleted later (deleteLater()), since the
// answer arrives inside its own call chain. exitRefused() carries the text for the user; everything runs on.
//
// The clock settings are read on every tick, so the preferences' OK takes effect from the next tick. A
// record's hour or minute changes only with RebuildTimeText(), followed by refreshNextAlarm()
// (applyEditedAlarm does both).
class AlarmService : public QObject {
    Q_OBJECT
public:
    // The presenter must outlive the service.
    AlarmService(Sound& sound, Launcher& launcher, SessionControl& session, SystemInfo& system,
                 int waveDeviceCount, std::function<const ClockSettings&()> settings, FiringPresenter& presenter,
                 QObject* parent = nullptr);
    // settings must outlive the service.
    AlarmService(Sound& sound, Launcher& launcher, SessionControl& session, SystemInfo& system,
                 int waveDeviceCount, const ClockSettings& settings, FiringPresenter& presenter,
                 QObject* parent = nullptr);

    // Reads the five alarms and their switches from the store (start-up, once).
    void load();
    // Starts the alarm timer; called again, it starts it afresh. Just after a full or half second it ticks
    // steadily from this moment on, else from the next half second.
    void start();
    bool isRunning() const { return running_; }

    // One tick now (the timer's handler). A tick that would start inside another (from an event loop
    // run while a popup appears) is dropped, as a merged tick would be.
    void tick();

    // The alarm dialog's Test button: runs alarm n's Execute entry; an exit command the session manager
    // agrees to ends the program (exitRequested()). Close the dialog before calling.
    ExecuteOutcome executeEntry(int n);
    // The tray menu's "End &Session" items: asks for the command; false when one is still waiting.
    bool startExitCommand(ExitCommand command);
    // The one way to the session manager's exit commands, for whatever runs an Execute entry.
    SessionExit& sessionExit() { return checker_.sessionExit(); }

    // The tray tip's second line ("Next alarm: Mon 07:30"), counting snoozes; empty when no alarm is on.
    QString nextAlarmLine() const { return nextAlarmLine_; }
    // The alarm the line announces and its moment, as of now; none when the line is empty.
    std::optional<NextAlarmDue> nextAlarm() const;

    // The alarm dialog's OK, and the one way an edited alarm comes in: stores alarm n with the edited
    // fields and its switch on, all or nothing. When the store took it, the record takes the new values
    // (the checker sees them from its next tick), the switch is set and alarmEdited(n) is emitted. When the
    // store cannot be written, nothing changes and false comes back.
    bool applyEditedAlarm(int n, const AlarmRecord& edited);

    AlarmSwitches& switches() { return switches_; }
    const AlarmSnoozes& snoozes() const { return snoozes_; }
    AlarmTable& alarms() { return table_; }
    AlarmRecord& record(int n) { return table_.Record(n); }
    qint16 editedAlarm() const { return table_.EditedAlarm; }
    void setEditedAlarm(int n) { table_.EditedAlarm = static_cast<qint16>(n); }
    // The time the last tick was checked for.
    const QDateTime& lastTickTime() const { return checker_.lastTickTime(); }
    int waveDeviceCount() const { return checker_.waveDeviceCount(); }

public slots:
    // The session's sleep and wake (logind's PrepareForSleep): alarms skipped meanwhile show as missed.
    void preparingForSleep();
    void resumedFromSleep();
    // Works out the next alarm again; emits nextAlarmChanged() when the line changed. Called on every
    // switch change, when the next alarm's moment has come, after a clock jump and after an edit.
    void refreshNextAlarm();
    // A popup's Snooze: alarm n comes back after `minutes`, unless it is switched off by now.
    void snooze(int alarm, int minutes);

signals:
    // Alarm n was edited and saved: its captions are due, and anything pending for it is stale.
    void alarmEdited(int alarm);
    void exitRequested();
    void exitRefused(const QString& message);
    void nextAlarmChanged(const QString& line);
    // The alarm timer ticked (after the tick's work): every full and half second of the wall clock, the
    // pace the title clock keeps too, so that one timer wakes the program for both.
    void ticked();

private:
    void armTimer();
    void timerTicked();
    void runLater(int ms, std::function<void()> then);
    void fireComeSnoozes();
    void endProgram();
    void refreshNextAlarmWhenDue();

    std::function<const ClockSettings&()> settings_;
    SystemInfo& system_;
    Sound& sound_;
    AlarmTable table_;
    AlarmStateSettings stateStore_;
    AlarmSwitches switches_;
    AlarmSnoozes snoozes_;
    AlarmChecker checker_;
    QTimer timer_;
    AlarmTickPace pace_;
    bool running_ = false;
    bool inTick_ = false;
    bool ended_ = false;
    QString nextAlarmLine_;
    // The next alarm's moment (max when none is on) and the clock when it was worked out, in milliseconds
    // since the epoch.
    qint64 nextAlarmDueMs_ = 0;
    qint64 nextAlarmFromMs_ = 0;
};

} // namespace horalume
