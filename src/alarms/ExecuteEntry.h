#pragma once
#include <QString>

namespace horalume {

class Sound;
class Shell;
class SessionControl;

// What running an alarm's Execute entry led to.
enum class ExecuteOutcome {
    Done,             // handled (played, opened, started, beeped or ignored); the caller goes on
    ExitCommandStarted // a log off, restart or shut down was started: the caller must end the program now
};

struct EntryActions {
    Sound& sound;
    Shell& shell;
    SessionControl& session;
};

// Working directory of programs started from an Execute entry: the root of the file system.
inline const QString EntryWorkingDirectory = QStringLiteral("/");

// Runs an Execute entry with its parameters:
// - "@ShutDown", "@ReBoot", "@LogOff": when the session manager offers them, starts the operation and
//   answers ExitCommandStarted; otherwise ignored.
// - "http:*" or "mailto:*" (case-sensitive): opened as an address.
// - an existing regular file (EntryFileExists: the name taken literally, hidden files count, directories
//   do not): "*.wav" (case-sensitive) is played to its end; an executable file is started directly with
//   the parameters split into arguments by SplitParameters (never through a shell) in
//   EntryWorkingDirectory;
//   any other file is opened as a document.
// - anything else (missing file, directory, "https:..."): a beep.
// Results of the actions are not looked at and nothing is reported.
ExecuteOutcome ExecuteEntry(const QString& entry, const QString& parameters, EntryActions actions);

} // namespace horalume
