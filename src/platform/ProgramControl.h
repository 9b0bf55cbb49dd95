#pragma once
#include <QDateTime>
#include <QList>
#include <QString>

namespace horalume {

// What the running tray program lets the user's own scripts and key bindings do, the same things the tray
// icon and the alarm popups do. The session-bus interface (platform/dbus) checks every argument before it
// calls here; a number given here is already 1..5.
class ProgramControl {
public:
    virtual ~ProgramControl() = default;

    // Whether the title clock runs; false while it is stopped or suspended.
    virtual bool clockRunning() const = 0;
    // The preferences are open: the clock is suspended until they close, and cannot be started or stopped.
    virtual bool clockSuspended() const = 0;
    // As the tray's left click, without the tray's hold by open windows. Nothing while suspended.
    virtual void toggleClock() = 0;

    struct NextAlarm {
        QDateTime moment; // invalid when no alarm is due
        int alarm = 0;    // 1..5; 0 when none
        QString text;     // the alarm's own text
        QString line;     // the tray tip's line
    };
    virtual NextAlarm nextAlarm() const = 0;

    // The alarms whose popups are open, oldest first.
    virtual QList<int> ringingAlarms() const = 0;
    // OK, or Snooze, pressed on every open popup; how many popups that closed.
    virtual int stopAlarms() = 0;
    virtual int snoozeAlarms() = 0;

    // Switches alarm n as the tray menu's item does; false when the settings file refused it (the switch
    // stays as it was).
    virtual bool setAlarmOn(int alarm, bool on) = 0;
    virtual bool alarmOn(int alarm) const = 0;

    // Opening a window: while any window of the program is open, the tray icon opens nothing and brings
    // that window to the front; so does this, and says so.
    struct WindowOutcome {
        bool opened = false; // false: an open window was brought to the front instead
        QString window;      // the object name of the window in front ("frmPrefs", "frmNerv" ...)
    };
    virtual WindowOutcome openPreferences() = 0;
    virtual WindowOutcome openCalendar() = 0;
    virtual WindowOutcome openAlarm(int alarm) = 0;
};

} // namespace horalume
