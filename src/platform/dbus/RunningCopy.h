#pragma once
#include "platform/ProgramControl.h"

#include <QDBusContext>
#include <QList>
#include <QObject>

namespace horalume {

// The running copy of Horlum on the user's session bus: the name org.horalume.Horlum, which a second
// start finds (and forwards "/p" to), and the control interface at /org/horalume/Horlum that scripts and
// key bindings drive. Only the user's own session bus carries it; no method starts a program or opens a
// path the caller names, and every argument is checked here, a wrong one answered with a D-Bus error.
// resources/dbus/org.horalume.Horlum.xml describes the interface.
class RunningCopyService : public QObject, protected QDBusContext {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.horalume.Horlum")
    Q_PROPERTY(bool ClockRunning READ ClockRunning)
public:
    explicit RunningCopyService(QObject* parent = nullptr);
    ~RunningCopyService() override;
    // Takes the name on the session bus; false when there is no bus or the name is taken.
    bool publish();
    // Where the calls go; until it is set (and after it is cleared) they are answered "not ready".
    void setControl(ProgramControl* control) { control_ = control; }

public slots:
    Q_SCRIPTABLE bool ClockRunning();
    Q_SCRIPTABLE void SetClockRunning(bool running);
    Q_SCRIPTABLE bool ToggleClock();
    // The moment (ISO 8601 with the offset from UTC) is empty and the alarm 0 when none is due.
    Q_SCRIPTABLE QString NextAlarm(int& alarm, QString& text, QString& line);
    Q_SCRIPTABLE QList<int> RingingAlarms();
    Q_SCRIPTABLE int StopAlarms();
    Q_SCRIPTABLE int SnoozeAlarms();
    Q_SCRIPTABLE void SetAlarmEnabled(int alarm, bool on);
    Q_SCRIPTABLE bool AlarmEnabled(int alarm);
    // "opened", or "raised" when an open window of the program was brought to the front instead; window
    // names the window in front.
    Q_SCRIPTABLE QString OpenPreferences(QString& window);
    Q_SCRIPTABLE QString OpenCalendar(QString& window);
    Q_SCRIPTABLE QString OpenAlarm(int alarm, QString& window);

    // The program's clock started or stopped (suspension by the preferences included).
    void clockRunningChanged(bool running);

signals:
    Q_SCRIPTABLE void ClockRunningChanged(bool running);

private:
    // The control, or null after a D-Bus error reply has been sent.
    ProgramControl* ready();
    bool alarmNumberValid(int alarm);
    // Answers the Suspended error while the preferences hold the clock; true then.
    bool refusedWhileSuspended(const ProgramControl& control);
    // "opened" or "raised", with the window in front; an error reply when neither happened.
    QString windowAnswer(const ProgramControl::WindowOutcome& outcome, QString& window);
    bool published_ = false;
    ProgramControl* control_ = nullptr;
};

// Asks the running copy to open its preferences; true once it has accepted.
bool AskRunningCopyToOpenPreferences();

} // namespace horalume
