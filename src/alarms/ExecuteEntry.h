#pragma once
#include <QString>

namespace horalume {

class SessionExit;
class Shell;
class Sound;

// What running an alarm's Execute entry led to.
enum class ExecuteOutcome {
    Done,             // handled (played, opened, started, beeped or ignored); the caller goes on
    ExitCommandStarted // a log off, restart or shut down was asked for: the caller's tick ends here, and
                       // the program ends when the session manager agrees (SessionExit::confirmed)
};

struct EntryActions {
    Sound& sound;
    Shell& shell;
    SessionExit& sessionExit;
};

// Working directory of programs started from an Execute entry: the user's home folder, where a program
// that writes files of its own puts them where the user finds them (and may write at all).
QString EntryWorkingDirectory();

// Whether a file is a program to start rather than a document to open: it has an execute bit and begins
// like a program (ELF, or "#!" for a script). Files from a Windows disk or an archive often carry an
// execute bit on every file; a picture or a PDF among them is still a document.
bool IsProgramFile(const QString& path);

// Runs an Execute entry with its parameters:
// - "@ShutDown", "@ReBoot", "@LogOff": when the session manager offers them, asks for the operation and
//   answers ExitCommandStarted; otherwise ignored. While an earlier command still waits for its answer,
//   a second one is ignored too.
// - "http:*" or "mailto:*" (case-sensitive): opened as an address.
// - an existing regular file (EntryFileExists: the name taken literally but for a leading "~", hidden
//   files count, directories do not): "*.wav" (case-sensitive) is played to its end; a program (IsProgramFile) is started directly
//   with the parameters split into arguments by SplitParameters (never through a shell) in
//   EntryWorkingDirectory; any other file is opened as a document.
// - anything else (missing file, directory, "https:..."): a beep.
// A start or an open that the desktop refuses gives the same beep as a missing file; nothing else is
// reported.
ExecuteOutcome ExecuteEntry(const QString& entry, const QString& parameters, EntryActions actions);

} // namespace horalume
