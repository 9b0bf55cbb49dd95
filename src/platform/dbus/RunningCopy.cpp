#include "platform/dbus/RunningCopy.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>

namespace horalume {

namespace {
const QString ServiceName = QStringLiteral("org.horalume.Horlum");
const QString ObjectPath = QStringLiteral("/org/horalume/Horlum");
const QString InterfaceName = QStringLiteral("org.horalume.Horlum");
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
    if (!bus.registerObject(ObjectPath, this, QDBusConnection::ExportScriptableSlots))
        return false;
    if (!bus.registerService(ServiceName)) {
        bus.unregisterObject(ObjectPath);
        return false;
    }
    published_ = true;
    return true;
}

void RunningCopyService::OpenPreferences()
{
    emit preferencesRequested();
}

bool AskRunningCopyToOpenPreferences()
{
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected())
        return false;
    const QDBusMessage call =
        QDBusMessage::createMethodCall(ServiceName, ObjectPath, InterfaceName, QStringLiteral("OpenPreferences"));
    return bus.call(call, QDBus::Block, AnswerTimeoutMs).type() == QDBusMessage::ReplyMessage;
}

} // namespace horalume

#include "moc_RunningCopy.cpp"
