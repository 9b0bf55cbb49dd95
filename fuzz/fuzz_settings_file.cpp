// The settings file is shared by four programs and edited by hand. Each input is a whole settings file;
// it is read the way the programs read it at start-up (the clock formats and class patterns, the alarm
// records, switches and snoozes, the desktop clocks' fonts, colours and positions) and every value read
// goes on to where the programs use it.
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

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QTemporaryDir>

#include <cstdlib>

using namespace horalume;
using fuzz::Require;

namespace {

QTemporaryDir* Scratch = nullptr;

const QDateTime Now(QDate(2026, 3, 29), QTime(1, 59, 30)); // a Sunday, near a change of summer time

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    // The desktop clocks resolve system colours through the application's palette.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("TZ", "Europe/Berlin");
    static QGuiApplication app(*argc, *argv);
    Scratch = new QTemporaryDir;
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // A folder of its own for every input: the store's reader caches files by name.
    static int counter = 0;
    const QString home = Scratch->filePath(QString::number(++counter));
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(home));
    QDir().mkpath(SettingsFolder(ApplicationName));
    {
        QFile file(SettingsFilePath(ApplicationName));
        Require(file.open(QIODevice::WriteOnly));
        file.write(reinterpret_cast<const char*>(data), qint64(size));
    }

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
    AlarmSwitches alarmSwitches;
    ReadAlarmSettings(table, alarmSwitches);
    AlarmSnoozes snoozes;
    snoozes.load(alarmSwitches);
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

    QDir(home).removeRecursively();
    return 0;
}
