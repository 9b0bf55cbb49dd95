// The rules of the tray and the alarm dialog that take text typed or stored by the user: the command line,
// the alarm time texts and their captions, the Execute entry and its checks, the picture path, the
// preferences' texts.
#include "FuzzInput.h"

#include "alarms/ui/AlarmDialogRules.h"
#include "alarms/model/AlarmRecord.h"
#include "alarms/run/SessionExit.h"
#include "alarms/model/SnoozeRules.h"
#include "alarms/run/ExecuteEntry.h"
#include "core/ClockSettings.h"
#include "core/Startup.h"
#include "tray/AlarmCaptions.h"
#include "dialogs/PreferencesRules.h"

#include <cstdlib>
#include <utility>

using namespace horalume;
using fuzz::Require;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::FuzzInput input(data, size);
    const quint8 flags = input.byte();
    const bool exitCommands = flags & 1;

    // The tray: its command line, and the alarm captions from stored hour and minute texts.
    const QString commandLine = input.text();
    StartsStopped(EvaluateCommandLine(commandLine), input.text());
    AlarmRecord record;
    record.AlarmTimeH = input.text();
    record.AlarmTimeM = input.text();
    for (qint16& day : record.DayOn)
        day = input.setting();
    record.AlarmTextOn = input.text();
    record.AlarmFileOn = input.text();
    record.RebuildTimeText();
    AlarmCaptionOf(record);

    // The alarm dialog: loading a record, the controls' rules, OK and Test.
    AlarmDialogValues values = ValuesOfRecord(record);
    // A stored time shows as the entry it names, or as none. The lists are the same for every input.
    static const QStringList hours = HourItems(), minutes = MinuteItems();
    for (const auto& [stored, items] : {std::pair{record.AlarmTimeH, hours}, std::pair{record.AlarmTimeM, minutes}}) {
        const QString entry = ListEntryFor(stored, items);
        if (entry.isEmpty())
            continue;
        bool number = false;
        const int named = stored.trimmed().toInt(&number);
        Require(items.contains(entry) && number && named == entry.toInt());
    }
    values.text = input.text();
    values.picture = input.text();
    values.file = input.text();
    values.parameter = input.text();
    values.textChecked = CheckValueFor(input.setting());
    values.fileChecked = CheckValueFor(input.setting());
    GroupEnabledBy(values.textChecked);
    const AlarmDialogValues ok = TrimmedForOk(values);
    const AlarmRecord saved = RecordOfValues(ok);
    Require(saved.AlarmTimeText == BuildAlarmTimeText(saved.AlarmTimeH, saved.AlarmTimeM));
    const EntrySource source = (flags & 2) ? EntrySource::ListChoice : EntrySource::TextChange;
    ExitEntryRefusal(values.file, source, exitCommands);
    ExitCommandOfEntry(values.file);
    CheckAlarmPaths(ok.picture, ok.file);
    const TestDecision test = DecideTest(ok.file, exitCommands);
    Require(test.step != TestStep::ExitCommand || exitCommands);
    // Whether a file is a sound is the sound backend's to judge by content; here either answer is fuzzed.
    SnoozeReplaysEntry(ok.file, [flags](const QString&) { return (flags & 4) != 0; });
    SnoozeMinutesFromText(values.parameter);
    AnyCasePattern(values.parameter);

    // The preferences: what OK stores for the texts typed into them.
    ClockSettings preferences;
    preferences.SecClockDiff_ = input.text();
    preferences.SecClockDiffH = input.text();
    preferences.SecClockDiffM = input.text();
    for (QString& pattern : preferences.DisabledClasses)
        pattern = input.text();
    preferences.FormTime = input.setting();
    preferences.FormTimeAddSec = input.setting();
    preferences.FormTimeAddDes = input.setting();
    preferences.DateTime = input.setting();
    FormatControlsFor(preferences.DateTime);
    const SettingTexts texts = PreferenceTexts(AcceptedPreferences(preferences));
    Require(!texts.isEmpty());
    return 0;
}
