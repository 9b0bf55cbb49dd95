#pragma once
#include "alarms/model/AlarmRecord.h"
#include "alarms/run/SessionExit.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <array>
#include <optional>

namespace horalume {

// What the alarm dialog's controls hold, as plain values. Check boxes hold 0 (clear), 1 (ticked) or 2
// (grey: a stored value the dialog keeps as it is).
struct AlarmDialogValues {
    QString hour;   // `ClockComboH`; empty while no entry is chosen
    QString minute; // `ClockComboM`
    std::array<int, 7> days{1, 1, 1, 1, 1, 1, 1}; // `Check1` (Sunday) ... `Check7` (Saturday)
    QString text;   // `TextText`
    int textChecked = 1;
    QString picture; // `PictureText`
    QString file;    // `FileText`, the Execute entry
    int fileChecked = 1;
    QString parameter; // `ParameterText`

    bool operator==(const AlarmDialogValues&) const = default;
};

// "00" ... "23" and "00" ... "59".
QStringList HourItems();
QStringList MinuteItems();

// The list entry that shows a stored hour or minute. A stored text that is an entry shows as itself; one
// or two digits naming an entry show as that entry ("7" as "07"), so what the dialog shows is what OK
// then stores; anything else ("24", "ab", empty) shows no entry, and OK asks the user to choose one.
QString ListEntryFor(const QString& stored, const QStringList& items);

// The check box value that shows a stored number: 0, 1 and 2 as they are, anything else clear.
int CheckValueFor(int stored);

// Loading: the controls' values for a record. AlarmTextOn and AlarmFileOn are read as numbers.
AlarmDialogValues ValuesOfRecord(const AlarmRecord& record);
// OK: the record the controls describe, its AlarmTimeText rebuilt.
AlarmRecord RecordOfValues(const AlarmDialogValues& values);

// OK trims the picture, the Execute entry and its parameters; the text is kept as typed.
AlarmDialogValues TrimmedForOk(AlarmDialogValues values);

// The enable group of a switch box (`TextChecked`: the text and picture; `FileChecked`: the Execute entry,
// its button, parameters and Test): 1 enables, 0 disables, any other value leaves it as it is.
std::optional<bool> GroupEnabledBy(int checkValue);

// How an exit command got into `FileText`.
enum class EntrySource { ListChoice, TextChange };

// Where the session manager cannot end the session, an exit command may not stay in `FileText`: the
// message to show (and the field is then cleared); empty when the entry may stay.
QString ExitEntryRefusal(const QString& entry, EntrySource source, bool exitCommandsAvailable);

// "Non-existing file: " and the path.
QString NonExistingFileMessage(const QString& path);

// OK's two file checks, run whatever the switch boxes say: a picture path that names no existing file,
// then an Execute entry that is no exit command, no "http:" or "mailto:" address and names no existing
// file. Directories are no files.
struct PathProblem {
    enum class Field { Picture, File };
    Field field;
    QString message;
};
std::optional<PathProblem> CheckAlarmPaths(const QString& picture, const QString& file);

// What the Test button does with an (already trimmed) Execute entry. It follows the checker's rules for
// an entry, except that a missing file is said in a message instead of a beep, an exit command closes the
// dialog first and is started without looking at the weekday or anything else, and no pause follows.
enum class TestStep {
    Nothing,     // empty entry
    Refused,     // an exit command where none is offered: the field rule's message, field cleared
    ExitCommand, // close the dialog, then log off, restart or shut down
    Execute,     // an address, or an existing file: run as the checker runs it
    MissingFile, // "Non-existing file: ..."
};
struct TestDecision {
    TestStep step = TestStep::Nothing;
    ExitCommand command = ExitCommand::ShutDown;
};
TestDecision DecideTest(const QString& entry, bool exitCommandsAvailable);

// The file dialogs' filters. A filter with programsOnly lists only files the user may run.
struct FileFilter {
    QString name;
    QStringList patterns;
    bool programsOnly = false;
};
// Every picture format the popup can show, in any case of its extension.
QList<FileFilter> PictureFileFilters();
// All files, programs, sound files: one pattern for each of the sound formats' extensions (without the
// dot, "wav", "flac", ...), in any case.
QList<FileFilter> ExecuteFileFilters(const QStringList& soundExtensions);
// "wav" -> "*.[wW][aA][vV]".
QString AnyCasePattern(const QString& extension);

} // namespace horalume
