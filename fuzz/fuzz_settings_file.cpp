// The settings file is shared by four programs and edited by hand. Each input is a whole settings file;
// it is read the way the programs read it at start-up (the clock formats and class patterns, the alarm
// records, switches and snoozes, the desktop clocks' fonts, colours and positions) and every value read
// goes on to where the programs use it. The readers take the file's bytes from a snapshot held in memory
// (SnapshotReads), which answers through the same parser as a read of the file; one value per input is
// read from the real file as well and must agree. A value written into the file must read back as
// written and leave every other value as it was.
#include "FuzzInput.h"

#include "addons/AddOnClock.h"
#include "addons/AddOnConfig.h"
#include "addons/ClockGeometry.h"
#include "addons/LabelFont.h"
#include "alarms/run/AlarmChecker.h"
#include "alarms/ui/AlarmDialogRules.h"
#include "alarms/model/AlarmMoments.h"
#include "alarms/model/AlarmRecord.h"
#include "alarms/store/AlarmStore.h"
#include "alarms/model/AlarmSnoozes.h"
#include "alarms/model/AlarmSwitches.h"
#include "core/ClockSettings.h"
#include "core/ClockText.h"
#include "core/SettingsSchema.h"
#include "core/SettingsStore.h"
#include "core/Startup.h"
#include "ui/SystemColours.h"
#include "tray/AlarmCaptions.h"

#include "core/IniText.h"
#include "alarms/store/AlarmStateSettings.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QTemporaryDir>

#include <cstdlib>

using namespace horalume;
using fuzz::Require;

namespace {

const QDateTime Now(QDate(2026, 3, 29), QTime(1, 59, 30)); // a Sunday, near a change of summer time

// Keys written into the file, one in each of the suite's sections and one in a section the file does not
// hold yet, which the write adds.
const QList<SettingKey>& WrittenKeys()
{
    static const QList<SettingKey> keys{Keys::Status, AlarmKeys::SnoozeMinutes,
                                        AddOnKeys::Key(QStringLiteral("TF"), AddOnKeys::Field::Position, {}),
                                        {QStringLiteral("Fuzz"), QStringLiteral("Written"), ValueKind::Text, {}}};
    return keys;
}

std::optional<QByteArray> StoredValueIn(const StoredValues& all, const SettingKey& key)
{
    const auto section = all.constFind(key.section.toUtf8());
    if (section == all.cend())
        return std::nullopt;
    const auto stored = section->constFind(key.name.toUtf8());
    return stored == section->cend() ? std::nullopt : std::optional(*stored);
}

// Values written into the file, all in one go as a dialog's edits are, read back as that text, and no
// other value changes.
void RequireWritesKeepTheRest(const QByteArray& fileBytes, const QString& text)
{
    IniLines lines(fileBytes);
    StoredValues expected = lines.storedValues();
    for (const SettingKey& key : WrittenKeys()) {
        // The writer finds a key's line on its own; it must find the value the readers see.
        Require(lines.storedValue(key.section, key.name) == StoredValueIn(expected, key));
        lines.setStoredValue(key.section, key.name, IniValueFromText(text));
    }
    StoredValues after = IniLines(lines.fileBytes()).storedValues();
    for (const SettingKey& key : WrittenKeys()) {
        const std::optional<QByteArray> stored = StoredValueIn(after, key);
        Require(stored && TextFromIniValue(*stored) == text);
        expected[key.section.toUtf8()].remove(key.name.toUtf8());
        after[key.section.toUtf8()].remove(key.name.toUtf8());
    }
    Require(after == expected);
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    // The desktop clocks resolve system colours through the application's palette.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("TZ", "Europe/Berlin");
    static QGuiApplication app(*argc, *argv);
    // The one read from the real file goes to a folder of its own, never to the user's settings.
    static QTemporaryDir scratch;
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(scratch.path()));
    QDir().mkpath(SettingsFolder(ApplicationName));
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray fileBytes(reinterpret_cast<const char*>(data), qsizetype(size));
    const SettingsSnapshot snapshot(fileBytes);

    // The real file: written once, one value read from it as the programs read one value.
    {
        QFile file(SettingsFilePath(ApplicationName));
        Require(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        Require(file.write(fileBytes) == fileBytes.size());
    }
    Require(ReadText(Keys::SecClockDiffH) == snapshot.value(Keys::SecClockDiffH.section, Keys::SecClockDiffH.name,
                                                           Keys::SecClockDiffH.fallback));

    // What the programs read at start-up, every value from the snapshot.
    const SnapshotReads reads(ApplicationName, snapshot);

    // The title clock.
    const ClockSettings settings = LoadClockSettings();
    const StartSwitches switches = EvaluateCommandLine(QStringLiteral("/s"));
    StartsStopped(switches, ReadText(Keys::Status));
    PairviewFound(ReadText(Keys::PairviewExePath));
    ClockTextState state;
    PersonalStrings strings;
    for (int i = 0; i < 3; ++i)
        ComposeClockText(settings, strings, ClockInstantAt(Now.addSecs(i)), QLocale::c(), state);
    ReadInteger(Keys::PersStrgLength);

    // The alarms.
    AlarmTable table;
    AlarmStateSettings alarmStore;
    AlarmSwitches alarmSwitches(alarmStore);
    ReadAlarmSettings(table, alarmSwitches);
    AlarmSnoozes snoozes(alarmStore);
    snoozes.restore(ReadSnoozeSettings(), alarmSwitches);
    snoozes.takeCome(Now);
    for (int n = 1; n <= AlarmCount; ++n) {
        const AlarmRecord& record = table.Record(n);
        AlarmFiresAt(record, alarmSwitches.isOn(n), Now.time(), Now.date());
        NextAlarmMoment(record, Now);
        AlarmCaptionOf(record);
        const AlarmDialogValues values = ValuesOfRecord(record);
        RecordOfValues(TrimmedForOk(values));
        SnoozeReplaysEntry(record.AlarmFile, [n](const QString&) { return n % 2 == 0; });
        record.PopupOn();
        record.ExecuteOn();
    }
    NextAlarmLine(AlarmDueMoments(table, alarmSwitches, Now) + snoozes.dueMoments(), Now, QLocale::c());

    // The desktop clocks.
    for (const AddOnConfig& config : AddOnConfigurations()) {
        const ClockFormats formats = ReadClockFormats(config);
        AddOnClockText(config, formats, Now, QLocale::c());
        SizingSample(config, formats, Now.date(), QLocale::c());
        const LabelFont font = ApplyFontKeys(LabelFont{}, ReadFontKeys(config), QLocale::c());
        Require(font.pointSize > 0 && font.pointSize <= 2160);
        FontKeyTextsOf(font, QLocale::c());
        const qint32 colour = ReadColour(config.key(AddOnKeys::Field::FontColor));
        Require(ColourFromValue(colour, QGuiApplication::palette()).isValid());
        const TwipPoint place = PlaceClockWindow(ReadText(config.key(AddOnKeys::Field::Position)),
                                                 config.defaultPosition, {15360, 11520}, {3000, 1000});
        Require(std::isfinite(place.left) && std::isfinite(place.top));
    }

    // Writes of a text as a hand-edited first line can hold it: any characters, quotes, escapes and '='.
    const QString text = QString::fromUtf8(fileBytes.left(fileBytes.indexOf('\n')));
    RequireWritesKeepTheRest(fileBytes, text);
    return 0;
}
