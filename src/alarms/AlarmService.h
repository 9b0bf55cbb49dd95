#pragma once
#include "alarms/AlarmChecker.h"
#include "alarms/AlarmPopup.h"
#include "alarms/AlarmRecord.h"
#include "alarms/AlarmSnoozes.h"
#include "alarms/AlarmSwitches.h"
#include "alarms/AlarmTickPace.h"

#include <QIcon>
#include <QObject>
#include <QPointer>
#include <QTimer>
#include <array>
#include <functional>

namespace horalume {

struct ClockSettings;

// The alarms and chimes of the tray program.
//
//   AlarmService alarms(sound, shell, session, system, sound.deviceCount(), clockSettings, this);
//   alarms.load();                       // once at start-up, after the clock settings were read
//   connect(&alarms.switches(), &AlarmSwitches::changed, ...);  // tray check marks
//   connect(&alarms, &AlarmService::trayRefresh, ...);          // after every tick
//   connect(&alarms, &AlarmService::exitRequested, ...);        // end the program as "&Exit" does
//   connect(&alarms, &AlarmService::nextAlarmChanged, ...);     // the tray tip's second line
//   alarms.setPopupIcon(runningIcon);
//   alarms.start();                      // the 500 ms alarm timer; never stopped afterwards
//   clockTimer.start(1000); alarms.start();  // again, in the moment a steady one-second timer starts
//                                        // just after a second: both then wake the program together
//
// Each tick runs on the user-interface thread and holds it for no longer than it takes to show popups and
// start what the Execute entries ask for: sounds play on their own, and several alarms of one tick follow
// one another a second apart through single-shot timers (nothing waits at idle). Ticks come just after
// each full and half second of the wall clock (AlarmTickPace); a tick missed while the thread was busy is
// not made up.
// An alarm goes off at most once for each moment; alarms skipped by a sleep or a clock set forward show
// as missed (AlarmChecker).
//
// A sound started by an alarm (or a snooze) that showed a popup belongs to that popup: closing the popup
// in any way stops it. A sound of an alarm without a popup plays to its end.
//
// Snooze: a popup's "&Snooze" keeps its alarm's moment to come back (AlarmSnoozes, stored, so it outlives
// the program). The tick after the checker's shows every snooze whose moment the wall clock has reached
// (SnoozeStateAt): on time with the alarm's sound file played again, late (after a sleep, a clock set
// forward, a start after it) marked with its moment and silent, each once. Nothing else of the Execute
// entry is run again. Switching the alarm off or editing it drops its snooze.
//
// Exit commands (an alarm's, the Test button's, the tray menu's through startExitCommand) ask the
// session manager without waiting. exitRequested() is emitted once it agrees, at most once, with the
// timer stopped before; quit the application or delete the service with deleteLater() in the slot, not
// with delete. A refusal is shown in a message box titled "Horalume" (and emitted as exitRefused()), and
// everything runs on.
//
// The clock settings ("Sound", "SoundTime", "TimeFormat") are read through the reference (or getter) on
// every tick, so the preferences' OK takes effect from the next tick. The records, CurrentAlarm and
// EditedAlarm are for the tray menu captions and the alarm dialog; change a record's hour or minute only
// together with RebuildTimeText(), and call refreshNextAlarm() afterwards (applyEditedAlarm does both).
//
// Popups: AlarmPopup::frmNervOpen() / OpenCount() / Newest() tell whether alarm popups are open and which
// one came last; AlarmPopup::CloseAll() closes them at the program's end. The application must not quit
// when its last window closes (popups do not count for it anyway).
class AlarmService : public QObject {
    Q_OBJECT
public:
    AlarmService(Sound& sound, Launcher& launcher, SessionControl& session, SystemInfo& system,
                 int waveDeviceCount, std::function<const ClockSettings&()> settings,
                 QObject* parent = nullptr);
    // settings must outlive the service.
    AlarmService(Sound& sound, Launcher& launcher, SessionControl& session, SystemInfo& system,
                 int waveDeviceCount, const ClockSettings& settings, QObject* parent = nullptr);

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

    // The alarm dialog's OK, and the one way an edited alarm comes in: stores alarm n with the edited
    // fields and its switch on, all or nothing. When the store took it, the record takes the new values
    // (the checker sees them from its next tick), the switch is set and alarmEdited(n) is emitted. When the
    // store cannot be written, nothing changes and false comes back.
    bool applyEditedAlarm(int n, const AlarmRecord& edited);

    AlarmSwitches& switches() { return switches_; }
    const AlarmSnoozes& snoozes() const { return snoozes_; }
    AlarmTable& alarms() { return table_; }
    AlarmRecord& record(int n) { return table_.Record(n); }
    qint16 currentAlarm() const { return table_.CurrentAlarm; }
    qint16 editedAlarm() const { return table_.EditedAlarm; }
    void setEditedAlarm(int n) { table_.EditedAlarm = static_cast<qint16>(n); }
    const QString& currentTimeText() const { return checker_.CurrentTimeText(); }
    int waveDeviceCount() const { return checker_.waveDeviceCount(); }

    // The popups' window icon (the running-clock tray icon).
    void setPopupIcon(const QIcon& icon) { popupIcon_ = icon; }
    // Each popup is also announced through the notifier (the desktop's notification service), whose OK
    // and Snooze press the popup's buttons; none: popups alone. The notifier must outlive the service.
    void setNotifier(AlarmNotifier* notifier) { notifier_ = notifier; }
    // Replaces how a popup for alarm n is shown (tests count popups without windows); missedAt as for
    // AlarmChecker::Hooks::showPopup.
    void setPopupFactory(std::function<void(int alarm, const QDateTime& missedAt)> factory)
    {
        popupFactory_ = std::move(factory);
    }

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
    void trayRefresh();
    // Alarm n was edited and saved: its captions are due, and anything pending for it is stale.
    void alarmEdited(int alarm);
    void exitRequested();
    void exitRefused(const QString& message);
    void nextAlarmChanged(const QString& line);

private:
    void armTimer();
    void timerTicked();
    void showPopup(int n, const QDateTime& missedAt);
    // A new popup for alarm n with a note line, shown.
    QPointer<AlarmPopup> openPopup(int n, const QString& noteLine);
    void runLater(int ms, std::function<void()> then);
    // The sound stops when the popup closes; a popup already gone leaves it to play out.
    void tieSoundToPopup(const QPointer<AlarmPopup>& popup, SoundId id);
    void showComeSnoozes();
    void endProgram();
    void refreshNextAlarmWhenDue();

    std::function<const ClockSettings&()> settings_;
    SystemInfo& system_;
    Sound& sound_;
    // The popup each alarm showed last, for the sound its Execute entry starts right after.
    std::array<QPointer<AlarmPopup>, AlarmCount> lastPopup_;
    AlarmTable table_;
    AlarmSwitches switches_;
    AlarmSnoozes snoozes_;
    AlarmChecker checker_;
    QTimer timer_;
    AlarmTickPace pace_;
    QIcon popupIcon_;
    QPointer<AlarmNotifier> notifier_;
    std::function<void(int, const QDateTime&)> popupFactory_;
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
