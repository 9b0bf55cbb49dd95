/*
 * Sorts an alarm's Execute entry into exit command, address, missing file, sound file, program or
 * document, and hands it to the session exit, the launcher or the sound backend. ExecuteEntry()
 * expands the home folder first, then tries the kinds in that order, so a sound file never reaches
 * the program check. Every failed hand-over ends in the same beep. Only an exit command that the
 * session exit accepts gives ExitCommandStarted.
 */
#include "alarms/run/ExecuteEntry.h"

#include "alarms/run/SessionExit.h"
#include "core/PatternMatch.h"
#include "core/EntryArguments.h"
#include "platform/Launcher.h"
#include "platform/Sound.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace horalume {

bool IsProgramFile(const QString& path)
{
    // The execute bit is checked before the file is opened, so a file without it is never read.
    if (!QFileInfo(path).isExecutable())
        return false;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    // A file shorter than four bytes cannot match the ELF header, but two bytes are enough for
    // "#!".
    const QByteArray start = file.read(4);
    return start == QByteArrayLiteral("\x7f" "ELF") || start.startsWith("#!");
}

bool IsAddressEntry(const QString& entry)
{
    return Like(entry, u"http:*") || Like(entry, u"https:*") || Like(entry, u"mailto:*");
}

QString EntryWorkingDirectory()
{
    return QDir::homePath();
}

ExecuteOutcome ExecuteEntry(const QString& enteredEntry, const QString& parameters, EntryActions actions)
{
    const QString entry = HomeExpanded(enteredEntry);
    if (const auto command = ExitCommandOfEntry(entry)) {
        // An exit command that is unavailable or refused (one still waiting) returns Done without
        // a beep.
        if (!actions.sessionExit.available() || !actions.sessionExit.start(*command))
            return ExecuteOutcome::Done;
        return ExecuteOutcome::ExitCommandStarted;
    }
    bool handedOver = true;
    if (IsAddressEntry(entry)) {
        // An address takes no parameters of its own; they are part of the address if the user wants any.
        handedOver = actions.launcher.openAddress(entry);
    } else if (!EntryFileExists(entry)) {
        handedOver = false;
    } else if (actions.sound.isSoundFile(entry)) {
        const SoundId id = actions.sound.play(entry);
        if (actions.soundStarted)
            actions.soundStarted(id);
    } else if (IsProgramFile(entry)) {
        handedOver = actions.launcher.startProgram(entry, SplitParameters(parameters), EntryWorkingDirectory());
    } else {
        handedOver = actions.launcher.openDocument(entry);
    }
    if (!handedOver)
        actions.sound.beep();
    return ExecuteOutcome::Done;
}

// An empty isSoundFile is tested before it is called, and then nothing is replayed.
bool SnoozeReplaysEntry(const QString& entry, const std::function<bool(const QString&)>& isSoundFile)
{
    // An address may well end in .wav: it is opened, not played, so it is not run again.
    return !IsAddressEntry(entry) && isSoundFile && isSoundFile(entry);
}

} // namespace horalume
