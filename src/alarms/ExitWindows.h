#pragma once
#include <QString>
#include <optional>

namespace horalume {

class SessionControl;

// Log off, restart and shut down. Numbered like the tray menu's "Exit &Windows" items, which call the same
// function as the alarm checker and the alarm dialog's Test button.
enum class ExitCommand { ShutDown = 1, ReBoot = 2, LogOff = 3 };

// "@ShutDown", "@ReBoot", "@LogOff" exactly (case-sensitive); anything else is no exit command.
std::optional<ExitCommand> ExitCommandOfEntry(const QString& entry);

// Asks the session manager for the operation (interactive, nothing forced) and does not wait for it. The
// result is not looked at: the caller ends the program afterwards whatever happened, as "&Exit" does.
void StartExitCommand(SessionControl& session, ExitCommand command);

} // namespace horalume
