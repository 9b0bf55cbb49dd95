#pragma once
#include "platform/Sound.h"

#include <QString>
#include <functional>

namespace horalume {

class SessionExit;
class Launcher;
class Sound;

// What running an alarm's Execute entry led to.
enum class ExecuteOutcome {
    Done,             // handled (played, opened, started, beeped or ignored); the caller goes on
    ExitCommandStarted // a log off, restart or shut down was asked for: the caller's tick ends here, and
                       // the program ends when the session manager agrees (SessionExit::confirmed)
};

struct EntryActions {
    Sound& sound;
    Launcher& launcher;
    SessionExit& sessionExit;
    // Told of the sound an entry started, for whoever may stop it later (a popup, the dialog's Test).
    std::function<void(SoundId)> soundStarted = {};
};

// Whether an entry is an address the desktop opens: "http:*", "https:*" or "mailto:*" (case-sensitive).
bool IsAddressEntry(const QString& entry);

// Whether a snooze plays the alarm's Execute entry again: only a sound file, as the checker plays it
// (isSoundFile: the sound backend's judgement of the file's content). A program, a document, an address
// or an exit command runs once, at the alarm's own moment.
bool SnoozeReplaysEntry(const QString& entry, const std::function<bool(const QString&)>& isSoundFile);

// Working directory of programs started from an Execute entry: the user's home folder, where a program
// that writes files of its own puts them where the user finds them (and may write at all).
QString EntryWorkingDirectory();

// Whether a file is a program to start rather than a document to open: it has an execute bit and begins
// like a program (ELF, or "#!" for a script). Files from a Windows disk or an archive often carry an
// execute bit on every file; a picture or a PDF among them is still a document.
bool IsProgramFile(const QString& path);

// Runs an Execute entry with its parameters (a leading "~" names the home folder):
// - "@ShutDown", "@ReBoot", "@LogOff": when the session manager offers them, asks for the operation and
//   answers ExitCommandStarted; otherwise ignored. While an earlier command still waits for its answer,
//   a second one is ignored too.
// - an address (IsAddressEntry): opened by the desktop; the parameters are not used.
// - a missing file: a beep.
// - a sound file: played, and told to soundStarted.
// - a program (IsProgramFile): started with the parameters split into arguments (SplitParameters), in
//   EntryWorkingDirectory(), never through a command shell.
// - any other file: opened as a document.
// A start or an open that the desktop refuses gives the same beep as a missing file; nothing else is
// reported.
ExecuteOutcome ExecuteEntry(const QString& entry, const QString& parameters, EntryActions actions);

} // namespace horalume
