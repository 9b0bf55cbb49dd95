/*
 * Sends logind's Manager the log-off, reboot and power-off commands and reports whether they are
 * available. Every request goes through Call, a blocking method call, and Answered counts only a
 * method return as success. Look-ups are bounded by kLookupTimeoutMs, while the three commands
 * allow interactive authorization.
 */
#include "LogindSession.h"

#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusVariant>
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

// Blocks until a reply, an error or the timeout, where -1 leaves the timeout to the connection's
// default. Without a system bus, the empty message returned here fails Answered.
QDBusMessage Call(const QString& path, const QString& iface, const QString& method, const QVariantList& args,
                  int timeoutMs = -1, bool interactive = false)
{
    QDBusConnection bus = QDBusConnection::systemBus();
    if (!bus.isConnected())
        return {};
    QDBusMessage message = QDBusMessage::createMethodCall(kService, path, iface, method);
    message.setArguments(args);
    message.setInteractiveAuthorizationAllowed(interactive);
    return bus.call(message, QDBus::Block, timeoutMs);
}

// An error reply, a timeout and Call's empty message all fail; any method return passes, whatever
// it carries.
bool Answered(const QDBusMessage& reply)
{
    return reply.type() == QDBusMessage::ReplyMessage;
}

// Get wraps the value in a variant, unwrapped here; nullopt means no answer.
std::optional<QVariant> Property(const QString& path, const QString& iface, const QString& name)
{
    const QDBusMessage reply = Call(path, kProperties, QStringLiteral("Get"), {iface, name}, kLookupTimeoutMs);
    if (!Answered(reply) || reply.arguments().isEmpty())
        return std::nullopt;
    return reply.arguments().constFirst().value<QDBusVariant>().variant();
}

QString SessionIdOfPath(const QString& path)
{
    const auto id = Property(path, kSessionIface, QStringLiteral("Id"));
    return id ? id->toString() : QString();
}

// GetSessionByPID gives an object path, whose Id property is the name TerminateSession takes;
// empty when this process has no session.
QString SessionOfThisProcess()
{
    const QDBusMessage reply = Call(kManagerPath, kManager, QStringLiteral("GetSessionByPID"),
                                    {QVariant::fromValue(static_cast<uint>(::getpid()))}, kLookupTimeoutMs);
    if (!Answered(reply) || reply.arguments().isEmpty())
        return {};
    return SessionIdOfPath(reply.arguments().constFirst().value<QDBusObjectPath>().path());
}

// A program started outside the session's process tree (a user service, say) has no session of its own;
// the graphical session the user sits at is then the one to end.
QString DisplaySessionOfUser()
{
    const QDBusMessage reply = Call(kManagerPath, kManager, QStringLiteral("GetUser"),
                                    {QVariant::fromValue(static_cast<uint>(::getuid()))}, kLookupTimeoutMs);
    if (!Answered(reply) || reply.arguments().isEmpty())
        return {};
    const QString userPath = reply.arguments().constFirst().value<QDBusObjectPath>().path();
    const auto display = Property(userPath, kUserIface, QStringLiteral("Display"));
    // Display arrives as a QDBusArgument holding a struct of session id and object path; anything
    // else means no display session.
    if (!display || display->userType() != qMetaTypeId<QDBusArgument>())
        return {};
    const QDBusArgument argument = display->value<QDBusArgument>();
    QString id;
    QDBusObjectPath path;
    argument.beginStructure();
    // The path is read only to step past the struct's second member.
    argument >> id >> path;
    argument.endStructure();
    return id;
}

// The fallback order is the process's own session, then the environment, then the display session;
// an empty result makes logOff fail.
QString SessionToEnd()
{
    if (QString id = SessionOfThisProcess(); !id.isEmpty())
        return id;
    if (QString id = qEnvironmentVariable("XDG_SESSION_ID"); !id.isEmpty())
        return id;
    return DisplaySessionOfUser();
}

class LogindSession final : public SessionControl {
public:
    bool exitCommandsAvailable() override
    {
        // Only the first call asks the bus. Any reply, even a "no", makes the commands available
        // for the rest of the run; an error or a timeout makes them unavailable.
        if (!available_)
            available_ = Answered(Call(kManagerPath, kManager, QStringLiteral("CanPowerOff"), {}, kLookupTimeoutMs));
        return *available_;
    }

    bool logOff() override
    {
        const QString id = SessionToEnd();
        if (id.isEmpty())
            return false;
        return Answered(Call(kManagerPath, kManager, QStringLiteral("TerminateSession"), {id}, -1, true));
    }

    bool reboot() override
    {
        // The true argument is logind's own interactive flag.
        return Answered(Call(kManagerPath, kManager, QStringLiteral("Reboot"), {true}, -1, true));
    }

    bool powerOff() override
    {
        return Answered(Call(kManagerPath, kManager, QStringLiteral("PowerOff"), {true}, -1, true));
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
