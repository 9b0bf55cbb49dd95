/*
 * Maps Execute entries to exit commands, starts those commands on SessionControl, and builds the
 * text shown when one is refused. SessionExit wraps this so that only one request waits at a time.
 * start() sets pending_ and hands a callback to StartExitCommand. The callback clears pending_
 * when the answer arrives, then emits confirmed or refused.
 */
#include "alarms/run/SessionExit.h"

#include <QCoreApplication>
#include <QPointer>

namespace horalume {

std::optional<ExitCommand> ExitCommandOfEntry(const QString& entry)
{
    if (entry == QLatin1String("@ShutDown"))
        return ExitCommand::ShutDown;
    if (entry == QLatin1String("@ReBoot"))
        return ExitCommand::ReBoot;
    if (entry == QLatin1String("@LogOff"))
        return ExitCommand::LogOff;
    return std::nullopt;
}

void StartExitCommand(SessionControl& session, ExitCommand command, ExitAnswerHandler done)
{
    switch (command) {
    case ExitCommand::ShutDown: session.powerOff(std::move(done)); break;
    case ExitCommand::ReBoot: session.reboot(std::move(done)); break;
    case ExitCommand::LogOff: session.logOff(std::move(done)); break;
    }
}

QString ExitRefusalText(ExitCommand command, const QString& reason)
{
    QString what;
    switch (command) {
    case ExitCommand::ShutDown: what = QCoreApplication::translate("SessionExit", "shut the computer down"); break;
    case ExitCommand::ReBoot: what = QCoreApplication::translate("SessionExit", "restart the computer"); break;
    case ExitCommand::LogOff: what = QCoreApplication::translate("SessionExit", "log you off"); break;
    }
    QString why = reason.trimmed();
    // Trailing dots are cut so that the message's own final period is not doubled: "Busy." becomes
    // "Busy" and ends up as "...: Busy."
    while (why.endsWith(QLatin1Char('.')))
        why.chop(1);
    if (why.isEmpty())
        why = QCoreApplication::translate("SessionExit", "no reason was given");
    return QCoreApplication::translate("SessionExit", "Horalume could not %1: %2.").arg(what, why);
}

SessionExit::SessionExit(SessionControl& session, QObject* parent)
    : QObject(parent)
    , session_(session)
{
}

bool SessionExit::available()
{
    return session_.exitCommandsAvailable();
}

bool SessionExit::start(ExitCommand command)
{
    if (pending_)
        return false;
    pending_ = true;
    // The answer may arrive after this object is gone; the QPointer is null then, and the callback
    // does nothing.
    QPointer<SessionExit> self(this);
    StartExitCommand(session_, command, [self, command](const ExitAnswer& answer) {
        if (!self)
            return;
        // Cleared before either signal is emitted, so a slot can call start() again at once.
        self->pending_ = false;
        if (answer.accepted)
            emit self->confirmed(command);
        else
            emit self->refused(ExitRefusalText(command, answer.reason));
    });
    return true;
}

} // namespace horalume

#include "moc_SessionExit.cpp"
