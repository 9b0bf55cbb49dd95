/*
 * Asks systemd-logind on the system bus to log off, reboot or power off, behind the SessionControl
 * interface. Each operation is asynchronous: Send posts the call and hands the reply to a callback
 * from the event loop, and it delivers a Disconnected error the same way when there is no bus. The
 * only blocking call is the CanPowerOff probe, cached after its first answer. Logging off first
 * finds a session id through a chain of callbacks and only then sends TerminateSession. AnswerOf
 * turns each reply into an ExitAnswer, with a translated reason on failure.
 */
#include "platform/logind/LogindSession.h"

#include <QCoreApplication>
#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusError>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusPendingCallWatcher>
#include <QDBusVariant>
#include <QTimer>
#include <QVariant>

#include <optional>

#include <unistd.h>

namespace horalume {

namespace {

const QString kService = QStringLiteral("org.freedesktop.login1");
const QString kManagerPath = QStringLiteral("/org/freedesktop/login1");
const QString kManager = QStringLiteral("org.freedesktop.login1.Manager");
const QString kSessionIface = QStringLiteral("org.freedesktop.login1.Session");
const QString kUserIface = QStringLiteral("org.freedesktop.login1.User");
const QString kProperties = QStringLiteral("org.freedesktop.DBus.Properties");

// Look-ups answer at once on a working system; a bus that does not answer must not hold the program.
constexpr int kLookupTimeoutMs = 3000;
// The operations themselves may wait for the user to type a password into the session's polkit agent.
constexpr int kExitTimeoutMs = 5 * 60 * 1000;

using ReplyHandler = std::function<void(const QDBusMessage&)>;

QDBusMessage MethodCall(const QString& path, const QString& iface, const QString& method, const QVariantList& args,
                        bool interactive = false)
{
    QDBusMessage message = QDBusMessage::createMethodCall(kService, path, iface, method);
    message.setArguments(args);
    // Lets polkit ask the user for a password; only the exit operations pass true.
    message.setInteractiveAuthorizationAllowed(interactive);
    return message;
}

// Sends without waiting; `done` gets the reply, or an error when there is no bus, from the event loop.
void Send(const QDBusMessage& message, int timeoutMs, ReplyHandler done)
{
    QDBusConnection bus = QDBusConnection::systemBus();
    if (!bus.isConnected()) {
        const QDBusMessage error = message.createErrorReply(QDBusError::Disconnected, bus.lastError().message());
        // Deferred with a zero timer so that done runs from the event loop, as it does for a real
        // reply, and not inside Send's caller.
        QTimer::singleShot(0, [done = std::move(done), error] { done(error); });
        return;
    }
    // The watcher has no parent; it is deleted through deleteLater once its reply is handled.
    auto* watcher = new QDBusPendingCallWatcher(bus.asyncCall(message, timeoutMs));
    QObject::connect(watcher, &QDBusPendingCallWatcher::finished, [done = std::move(done)](QDBusPendingCallWatcher* w) {
        const QDBusMessage reply = w->reply();
        w->deleteLater();
        done(reply);
    });
}

bool Answered(const QDBusMessage& reply)
{
    return reply.type() == QDBusMessage::ReplyMessage;
}

// The one blocking call left: whether logind is there at all, asked once at start-up.
QDBusMessage CallAndWait(const QDBusMessage& message, int timeoutMs)
{
    QDBusConnection bus = QDBusConnection::systemBus();
    if (!bus.isConnected())
        return {};
    return bus.call(message, QDBus::Block, timeoutMs);
}

void GetProperty(const QString& path, const QString& iface, const QString& name,
                 std::function<void(std::optional<QVariant>)> done)
{
    Send(MethodCall(path, kProperties, QStringLiteral("Get"), {iface, name}), kLookupTimeoutMs,
         [done = std::move(done)](const QDBusMessage& reply) {
             if (!Answered(reply) || reply.arguments().isEmpty())
                 return done(std::nullopt);
             // Properties.Get wraps the value in a variant, unwrapped here.
             done(reply.arguments().constFirst().value<QDBusVariant>().variant());
         });
}

void GetObjectPath(const QString& method, uint id, std::function<void(QString)> done)
{
    Send(MethodCall(kManagerPath, kManager, method, {QVariant::fromValue(id)}), kLookupTimeoutMs,
         [done = std::move(done)](const QDBusMessage& reply) {
             if (!Answered(reply) || reply.arguments().isEmpty())
                 return done(QString());
             done(reply.arguments().constFirst().value<QDBusObjectPath>().path());
         });
}

// A program started outside the session's process tree (a user service, say) has no session of its own;
// the graphical session the user sits at is then the one to end.
void DisplaySessionOfUser(std::function<void(QString)> done)
{
    GetObjectPath(QStringLiteral("GetUser"), static_cast<uint>(::getuid()), [done](const QString& userPath) {
        if (userPath.isEmpty())
            return done(QString());
        GetProperty(userPath, kUserIface, QStringLiteral("Display"), [done](std::optional<QVariant> display) {
            // Display arrives as a structure of session id and object path; any value not
            // delivered as a QDBusArgument counts as no display session.
            if (!display || display->userType() != qMetaTypeId<QDBusArgument>())
                return done(QString());
            const QDBusArgument argument = display->value<QDBusArgument>();
            QString id;
            QDBusObjectPath path;
            argument.beginStructure();
            argument >> id >> path;
            argument.endStructure();
            // An empty id, when the user has no display session, reaches done as it is, and logOff
            // then reports that no session was found.
            done(id);
        });
    });
}

// The session this process runs in, else $XDG_SESSION_ID, else the user's display session; empty when
// none is found.
void SessionToEnd(std::function<void(QString)> done)
{
    GetObjectPath(QStringLiteral("GetSessionByPID"), static_cast<uint>(::getpid()), [done](const QString& path) {
        // fallBack holds its own copy of done, so either branch below can call it after this
        // callback returns.
        auto fallBack = [done] {
            if (QString id = qEnvironmentVariable("XDG_SESSION_ID"); !id.isEmpty())
                return done(id);
            DisplaySessionOfUser(done);
        };
        if (path.isEmpty())
            return fallBack();
        GetProperty(path, kSessionIface, QStringLiteral("Id"), [done, fallBack](std::optional<QVariant> id) {
            // A session path whose Id is missing or empty falls back like a missing path.
            if (id && !id->toString().isEmpty())
                return done(id->toString());
            fallBack();
        });
    });
}

ExitAnswer AnswerOf(const QDBusMessage& reply)
{
    if (Answered(reply))
        return {true, {}};
    // A QDBusError built from the reply sorts its error name into the types tested below.
    const QDBusError error(reply);
    switch (error.type()) {
    case QDBusError::NoReply:
    case QDBusError::Timeout:
        return {false, QCoreApplication::translate("SessionExit", "the session manager did not answer in time")};
    case QDBusError::Disconnected:
    case QDBusError::NoServer:
    case QDBusError::ServiceUnknown:
        return {false, QCoreApplication::translate("SessionExit", "the session manager (systemd-logind) cannot be reached")};
    default:
        break;
    }
    const QString message = reply.errorMessage().trimmed();
    // The service's own message is preferred; an error with an empty message shows its error name
    // instead.
    return {false, message.isEmpty() ? reply.errorName() : message};
}

void Ask(const QDBusMessage& message, ExitAnswerHandler done)
{
    Send(message, kExitTimeoutMs, [done = std::move(done)](const QDBusMessage& reply) { done(AnswerOf(reply)); });
}

class LogindSession final : public SessionControl {
public:
    bool exitCommandsAvailable() override
    {
        // Any normal reply to CanPowerOff counts as logind being there, whatever string it
        // answers; only the first call blocks, later ones read the cached value.
        if (!available_)
            available_ = Answered(CallAndWait(MethodCall(kManagerPath, kManager, QStringLiteral("CanPowerOff"), {}),
                                              kLookupTimeoutMs));
        return *available_;
    }

    void logOff(ExitAnswerHandler done) override
    {
        SessionToEnd([done = std::move(done)](const QString& id) {
            if (id.isEmpty())
                return done({false, QCoreApplication::translate("SessionExit", "no login session to end was found")});
            // Sent with interactive authorization and the session id as a string argument.
            Ask(MethodCall(kManagerPath, kManager, QStringLiteral("TerminateSession"), {id}, true), done);
        });
    }

    void reboot(ExitAnswerHandler done) override
    {
        // The boolean argument is logind's interactive flag, set together with the message's own
        // interactive authorization.
        Ask(MethodCall(kManagerPath, kManager, QStringLiteral("Reboot"), {true}, true), std::move(done));
    }

    void powerOff(ExitAnswerHandler done) override
    {
        Ask(MethodCall(kManagerPath, kManager, QStringLiteral("PowerOff"), {true}, true), std::move(done));
    }

private:
    std::optional<bool> available_;
};

} // namespace

std::unique_ptr<SessionControl> CreateLogindSession()
{
    return std::make_unique<LogindSession>();
}

} // namespace horalume
