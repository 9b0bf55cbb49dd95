#pragma once
#include "platform/SessionControl.h"

#include <QObject>
#include <QString>
#include <optional>

namespace horalume {

// Log off, restart and shut down. Numbered like the tray menu's "End &Session" items, which go through
// the same SessionExit as the alarm checker and the alarm dialog's Test button.
enum class ExitCommand { ShutDown = 1, ReBoot = 2, LogOff = 3 };

// "@ShutDown", "@ReBoot", "@LogOff" exactly (case-sensitive); anything else is no exit command.
std::optional<ExitCommand> ExitCommandOfEntry(const QString& entry);

// Asks the session manager for the operation (interactive, nothing forced); `done` gets its answer later.
void StartExitCommand(SessionControl& session, ExitCommand command, ExitAnswerHandler done);

// What the user reads when the session manager did not take a command: "Horalume could not shut the
// computer down: <reason>."
QString ExitRefusalText(ExitCommand command, const QString& reason);

// The program's one way to the session manager's exit commands. start() asks without waiting, so the
// program keeps running (alarms, chimes, the title clock) while the user deals with a password prompt.
// When the session manager takes the command, confirmed() tells the program to end as "&Exit" does; when
// it refuses or cannot be asked, refused() carries the text to show, and the program runs on.
class SessionExit : public QObject {
    Q_OBJECT
public:
    explicit SessionExit(SessionControl& session, QObject* parent = nullptr);

    // SessionControl::exitCommandsAvailable(): whether the commands are offered at all.
    bool available();
    // Asks for the command. False, and nothing asked, while an earlier command still waits for its
    // answer: one password prompt at a time.
    bool start(ExitCommand command);
    bool isPending() const { return pending_; }

signals:
    void confirmed(horalume::ExitCommand command);
    void refused(const QString& message);

private:
    SessionControl& session_;
    bool pending_ = false;
};

} // namespace horalume
