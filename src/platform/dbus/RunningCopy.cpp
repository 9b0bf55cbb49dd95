/*
 * Implements the running copy's control interface on the session bus, plus the client call that
 * asks such a copy to open its preferences. publish registers the object first and then the name,
 * and unregisters the object again if the name is taken. The destructor unregisters both only
 * after a successful publish. Each method passes through ready(), and the alarm methods also
 * through alarmNumberValid(); a failed check sends a D-Bus error reply and the method returns a
 * neutral value. clockRunningChanged relays the clock's state both as a signal and as a
 * PropertiesChanged announcement.
 */
#include "platform/dbus/RunningCopy.h"

#include "platform/ProgramControl.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QVariantMap>

namespace horalume {

namespace {
const QString ServiceName = QStringLiteral("org.horalume.Horlum");
const QString ObjectPath = QStringLiteral("/org/horalume/Horlum");
const QString InterfaceName = QStringLiteral("org.horalume.Horlum");
const QString NotReadyError = QStringLiteral("org.horalume.Horlum.Error.NotReady");
const QString SuspendedError = QStringLiteral("org.horalume.Horlum.Error.Suspended");
const QString WriteFailedError = QStringLiteral("org.horalume.Horlum.Error.WriteFailed");
// The running copy answers from its event loop; a busy machine may hold it a while.
constexpr int AnswerTimeoutMs = 10000;

} // namespace

RunningCopyService::RunningCopyService(QObject* parent) : QObject(parent) {}

RunningCopyService::~RunningCopyService()
{
    if (!published_)
        return;
    QDBusConnection bus = QDBusConnection::sessionBus();
    bus.unregisterObject(ObjectPath);
    bus.unregisterService(ServiceName);
}

bool RunningCopyService::publish()
{
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected())
        return false;
    // ExportScriptableContents exports the scriptable slots, signals and properties.
    if (!bus.registerObject(ObjectPath, this, QDBusConnection::ExportScriptableContents))
        return false;
    // When the name is taken, the object is unregistered again, which leaves nothing published and
    // published_ false.
    if (!bus.registerService(ServiceName)) {
        bus.unregisterObject(ObjectPath);
        return false;
    }
    published_ = true;
    return true;
}

ProgramControl* RunningCopyService::ready()
{
    if (control_)
        return control_;
    // calledFromDBus is false when the program itself calls; it then just gets null and no reply
    // is sent.
    if (calledFromDBus())
        sendErrorReply(NotReadyError, QStringLiteral("Horlum is starting or ending; ask again in a moment."));
    return nullptr;
}

bool RunningCopyService::alarmNumberValid(int alarm)
{
    // Example: alarm 6 fails here and gets InvalidArgs with "There is no alarm 6: alarms are
    // numbered 1 to 5."
    if (alarm >= 1 && alarm <= 5)
        return true;
    if (calledFromDBus())
        sendErrorReply(QDBusError::InvalidArgs,
                       QStringLiteral("There is no alarm %1: alarms are numbered 1 to 5.").arg(alarm));
    return false;
}

bool RunningCopyService::refusedWhileSuspended(const ProgramControl& control)
{
    if (!control.clockSuspended())
        return false;
    sendErrorReply(SuspendedError, QStringLiteral("The clock is suspended while the preferences are open."));
    return true;
}

bool RunningCopyService::ClockRunning()
{
    ProgramControl* control = ready();
    return control && control->clockRunning();
}

void RunningCopyService::SetClockRunning(bool running)
{
    ProgramControl* control = ready();
    // When the clock is already in the wanted state nothing happens and no error is sent, even
    // while suspended.
    if (!control || control->clockRunning() == running)
        return;
    if (refusedWhileSuspended(*control))
        return;
    control->toggleClock();
}

bool RunningCopyService::ToggleClock()
{
    ProgramControl* control = ready();
    if (!control)
        return false;
    if (refusedWhileSuspended(*control))
        return false;
    control->toggleClock();
    // Answers the state after the toggle.
    return control->clockRunning();
}

QString RunningCopyService::NextAlarm(int& alarm, QString& text, QString& line)
{
    // The out parameters are cleared first, so every early return answers alarm 0 and empty
    // strings.
    alarm = 0;
    text.clear();
    line.clear();
    ProgramControl* control = ready();
    if (!control)
        return {};
    const ProgramControl::NextAlarm next = control->nextAlarm();
    if (!next.moment.isValid())
        return {};
    alarm = next.alarm;
    text = next.text;
    line = next.line;
    // With the offset spelled out, whatever the time zone of the one who reads it.
    return next.moment.toOffsetFromUtc(next.moment.offsetFromUtc()).toString(Qt::ISODate);
}

QList<int> RunningCopyService::RingingAlarms()
{
    ProgramControl* control = ready();
    return control ? control->ringingAlarms() : QList<int>();
}

int RunningCopyService::StopAlarms()
{
    ProgramControl* control = ready();
    return control ? control->stopAlarms() : 0;
}

int RunningCopyService::SnoozeAlarms()
{
    ProgramControl* control = ready();
    return control ? control->snoozeAlarms() : 0;
}

void RunningCopyService::SetAlarmEnabled(int alarm, bool on)
{
    if (!alarmNumberValid(alarm))
        return;
    ProgramControl* control = ready();
    // A null control has already had NotReady sent from ready(); only a refused switch gets
    // WriteFailed.
    if (control && !control->setAlarmOn(alarm, on))
        sendErrorReply(WriteFailedError,
                       QStringLiteral("The settings file refused the switch; alarm %1 stays as it was.").arg(alarm));
}

bool RunningCopyService::AlarmEnabled(int alarm)
{
    if (!alarmNumberValid(alarm))
        return false;
    ProgramControl* control = ready();
    return control && control->alarmOn(alarm);
}

QString RunningCopyService::OpenPreferences(QString& window)
{
    ProgramControl* control = ready();
    if (!control)
        return {};
    return windowAnswer(control->openPreferences(), window);
}

QString RunningCopyService::OpenCalendar(QString& window)
{
    ProgramControl* control = ready();
    if (!control)
        return {};
    return windowAnswer(control->openCalendar(), window);
}

QString RunningCopyService::OpenAlarm(int alarm, QString& window)
{
    if (!alarmNumberValid(alarm))
        return {};
    ProgramControl* control = ready();
    if (!control)
        return {};
    return windowAnswer(control->openAlarm(alarm), window);
}

// Example: an outcome not opened but with window "Preferences" answers "raised" and sets window.
// With no window, window is set empty, an error reply is sent and an empty string returned.
QString RunningCopyService::windowAnswer(const ProgramControl::WindowOutcome& outcome, QString& window)
{
    window = outcome.window;
    if (outcome.opened)
        return QStringLiteral("opened");
    if (!outcome.window.isEmpty())
        return QStringLiteral("raised");
    sendErrorReply(NotReadyError, QStringLiteral("The window could not be opened now."));
    return {};
}

// The Qt signal is exported as ClockRunningChanged; the PropertiesChanged message is sent only
// once the object is published.
void RunningCopyService::clockRunningChanged(bool running)
{
    emit ClockRunningChanged(running);
    if (!published_)
        return;
    // The property's own announcement, for clients that follow properties rather than signals.
    QDBusMessage changed = QDBusMessage::createSignal(ObjectPath, QStringLiteral("org.freedesktop.DBus.Properties"),
                                                      QStringLiteral("PropertiesChanged"));
    // PropertiesChanged carries the interface name, the changed properties with their values, and
    // an empty list of invalidated ones.
    changed << InterfaceName << QVariantMap{{QStringLiteral("ClockRunning"), running}} << QStringList();
    QDBusConnection::sessionBus().send(changed);
}

bool AskRunningCopyToOpenPreferences()
{
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected())
        return false;
    const QDBusMessage call =
        QDBusMessage::createMethodCall(ServiceName, ObjectPath, InterfaceName, QStringLiteral("OpenPreferences"));
    // Only a normal reply within AnswerTimeoutMs counts as accepted; an error or a timeout gives
    // false.
    return bus.call(call, QDBus::Block, AnswerTimeoutMs).type() == QDBusMessage::ReplyMessage;
}

} // namespace horalume

#include "moc_RunningCopy.cpp"
