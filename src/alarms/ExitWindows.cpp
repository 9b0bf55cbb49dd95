/*
 * Maps the three exact entry strings to exit commands and passes a command to the matching session
 * call.
 */
#include "ExitWindows.h"

#include "platform/SessionControl.h"

namespace horalume {

std::optional<ExitCommand> ExitCommandOfEntry(const QString& entry)
{
    // The comparison is exact: "@shutdown" or a trailing space gives no command.
    if (entry == QLatin1String("@ShutDown"))
        return ExitCommand::ShutDown;
    if (entry == QLatin1String("@ReBoot"))
        return ExitCommand::ReBoot;
    if (entry == QLatin1String("@LogOff"))
        return ExitCommand::LogOff;
    return std::nullopt;
}

void StartExitCommand(SessionControl& session, ExitCommand command)
{
    // Each enumerator has a case; a value outside them calls nothing.
    switch (command) {
    case ExitCommand::ShutDown: session.powerOff(); break;
    case ExitCommand::ReBoot: session.reboot(); break;
    case ExitCommand::LogOff: session.logOff(); break;
    }
}

} // namespace horalume
