/*
 * Runs an alarm's Execute entry by its form: exit commands first, then http or mailto addresses,
 * then existing files by kind, and a beep for anything else.
 */
#include "ExecuteEntry.h"

#include "ExitWindows.h"
#include "core/PatternMatch.h"
#include "platform/SessionControl.h"
#include "platform/desktop/ShellEntries.h"
#include "platform/Shell.h"
#include "platform/Sound.h"

#include <QFileInfo>

namespace horalume {

ExecuteOutcome ExecuteEntry(const QString& entry, const QString& parameters, EntryActions actions)
{
    // Exit commands are tested before files, so an entry that is exactly "@LogOff" is never looked
    // up as a file.
    if (const auto command = ExitCommandOfEntry(entry)) {
        // Without exit commands on offer the entry is dropped silently, with no beep.
        if (!actions.session.exitCommandsAvailable())
            return ExecuteOutcome::Done;
        StartExitCommand(actions.session, *command);
        return ExecuteOutcome::ExitCommandStarted;
    }
    if (Like(entry, u"http:*") || Like(entry, u"mailto:*")) {
        // An address takes no parameters of its own; they are part of the address if the user wants any.
        actions.shell.openAddress(entry);
        return ExecuteOutcome::Done;
    }
    if (EntryFileExists(entry)) {
        // Only a started program gets the parameters; a played sound and an opened document ignore
        // them.
        if (Like(entry, u"*.wav"))
            actions.sound.playBlocking(entry);
        else if (QFileInfo(entry).isExecutable())
            actions.shell.startProgram(entry, SplitParameters(parameters), EntryWorkingDirectory);
        else
            actions.shell.openDocument(entry);
        return ExecuteOutcome::Done;
    }
    // Reached by a missing file or an unknown form; the result is still Done, so the caller goes
    // on.
    actions.sound.beep();
    return ExecuteOutcome::Done;
}

} // namespace horalume
