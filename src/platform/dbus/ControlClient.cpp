#include "platform/dbus/ControlClient.h"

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

ControlAnswer CallRunningCopy(const QString& method, const QVariantList& arguments)
{
    ControlAnswer answer;
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected())
        return answer;
    // Asked first, so that no bus starts a program for the name.
    if (!bus.interface() || !bus.interface()->isServiceRegistered(ServiceName).value())
        return answer;
    QDBusMessage call = QDBusMessage::createMethodCall(ServiceName, ObjectPath, InterfaceName, method);
    call.setAutoStartService(false);
    call.setArguments(arguments);
    const QDBusMessage reply = bus.call(call, QDBus::Block, AnswerTimeoutMs);
    if (reply.type() == QDBusMessage::ReplyMessage) {
        answer.status = ControlAnswer::Status::Done;
        answer.values = reply.arguments();
        return answer;
    }
    // A copy that ended between the question and the call is not running either.
    if (reply.errorName() == QLatin1String("org.freedesktop.DBus.Error.ServiceUnknown")
        || reply.errorName() == QLatin1String("org.freedesktop.DBus.Error.NameHasNoOwner"))
        return answer;
    answer.status = ControlAnswer::Status::Refused;
    answer.errorName = reply.errorName();
    answer.errorMessage = reply.errorMessage();
    return answer;
}

} // namespace horalume
