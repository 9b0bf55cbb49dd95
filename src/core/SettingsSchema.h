#pragma once
#include <QList>
#include <QString>
#include <QtGlobal>
#include <optional>
#include <utility>

// Every key the suite stores, declared once as data: section, name, kind and the value a reader gets when
// the key is absent. Readers and writers take their keys from here; no key text appears anywhere else.
namespace horalume {

inline const QString ApplicationName = QStringLiteral("Horalume");

enum class ValueKind { Integer, Boolean, Colour, Text };

struct SettingKey {
    QString section;
    QString name;
    ValueKind kind;
    QString fallback; // the default, as the text a reader gets back
};

namespace Sections {
inline const QString Settings = QStringLiteral("Settings");
inline const QString Alarms = QStringLiteral("Alarms");
inline const QString AddOns = QStringLiteral("AddOns");
}

// Section "Settings", written by the main program.
namespace Keys {
#define HORALUME_SETTING(id, kind, def) \
    inline const SettingKey id{Sections::Settings, QStringLiteral(#id), ValueKind::kind, QStringLiteral(def)};
HORALUME_SETTING(DateTime, Integer, "3")
HORALUME_SETTING(FormDate, Integer, "1")
HORALUME_SETTING(FormTime, Integer, "2")
HORALUME_SETTING(FormTimeAddSec, Integer, "1")
HORALUME_SETTING(FormTimeAddDes, Integer, "0")
HORALUME_SETTING(AddSecClock, Integer, "0")
HORALUME_SETTING(SecClockDiff_, Text, "+")
HORALUME_SETTING(SecClockDiffH, Text, "00")
HORALUME_SETTING(SecClockDiffM, Text, "00")
// The second clock's time zone by its name in the zone database ("America/New_York"); empty: the offset.
HORALUME_SETTING(SecClockZone, Text, "")
// What follows the zone's time: 0 nothing, 1 the zone's abbreviation, 2 "SecClockZoneText".
HORALUME_SETTING(SecClockZoneLabel, Integer, "0")
HORALUME_SETTING(SecClockZoneText, Text, "")
HORALUME_SETTING(AddGMT, Integer, "0")
HORALUME_SETTING(GMTSuf, Integer, "1")
HORALUME_SETTING(AddSIT, Integer, "0")
HORALUME_SETTING(FormSIT, Integer, "1")
HORALUME_SETTING(AddWeek, Integer, "0")
HORALUME_SETTING(WeekIso, Integer, "2")
HORALUME_SETTING(WeekPre, Integer, "1")
HORALUME_SETTING(Sound, Integer, "0")
HORALUME_SETTING(SoundTime, Integer, "1")
HORALUME_SETTING(AddOn_Horaface, Integer, "0")
HORALUME_SETTING(AddOn_Calface, Integer, "0")
HORALUME_SETTING(AddOn_Twinface, Integer, "0")
HORALUME_SETTING(Status, Text, "enabled")
HORALUME_SETTING(PersStrgLength, Integer, "0")
HORALUME_SETTING(_ExePath, Text, "")
// 1 once the user was told, at a start in a Wayland session, which windows can show the clock.
HORALUME_SETTING(_WaylandNoticeShown, Integer, "0")
#undef HORALUME_SETTING

constexpr int DisabledClassCount = 10;
// "DisabledClass_01" ... "DisabledClass_10".
SettingKey DisabledClass(int number);

// The other program whose store is probed at start-up (read only).
inline const QString PairviewApplication = QStringLiteral("Pairview");
inline const SettingKey PairviewExePath{Sections::Settings, QStringLiteral("_ExePath"), ValueKind::Text, QString()};
} // namespace Keys

// Section "Alarms": each key exists once per alarm 1..5 (and the day flags once per weekday 1..7).
namespace AlarmKeys {
constexpr int AlarmCount = 5;
enum class Field {
    TimeH,      // "AlarmTimeH<n>", "00"
    TimeM,      // "AlarmTimeM<n>", "00"
    Text,       // "AlarmText<n>", "Alarm (<n>)"
    TextOn,     // "AlarmText<n>_On", 1
    Picture,    // "AlarmPicture<n>", ""
    File,       // "AlarmFile<n>", ""
    FileOn,     // "AlarmFile<n>_On", 1
    Parameter,  // "AlarmParameter<n>", ""
    Switch,     // "Alarm<n>On", False
    Snooze,     // "Snooze<n>", "": when a snoozed popup of the alarm is due again, "yyyy-MM-dd hh:mm:ss"
};
SettingKey Key(Field field, int alarm);
// "Alarm<n>_<d>_On", default 1; d = 1 (Sunday) ... 7 (Saturday).
SettingKey DayOn(int alarm, int weekday);
// The snooze length last chosen in an alarm popup, in minutes (5, 10, 15, 30 or 60).
inline const SettingKey SnoozeMinutes{Sections::Alarms, QStringLiteral("SnoozeMinutes"), ValueKind::Integer,
                                      QStringLiteral("5")};
} // namespace AlarmKeys

// Section "AddOns": six keys per add-on, prefixed with its two-letter code ("TF_FontName").
namespace AddOnKeys {
enum class Field { FontName, FontSize, FontBold, FontItalic, FontColor, Position };
// defaultPosition differs per add-on; the other defaults are shared.
SettingKey Key(const QString& code, Field field, const QString& defaultPosition);
// The system highlight colour, as a system-colour reference (index 13 with the top bit set).
constexpr qint32 DefaultFontColor = qint32(0x8000000Du);
// The zone whose time a desktop clock shows, by its name in the zone database ("TF_Zone", empty: the local
// time), and the user's short name shown beside the time ("TF_ZoneText", empty: none).
SettingKey ZoneKey(const QString& code);
SettingKey ZoneTextKey(const QString& code);
} // namespace AddOnKeys

// Conversions of stored text. A text that does not convert gives no value; the typed readers below then
// fall back to the key's default, so a hand-edited "abc" never takes a program down.
std::optional<double> ToNumber(const QString& text);     // C or the user's decimal separator, blanks trimmed
std::optional<qint16> ToInteger16(const QString& text); // rounds half to even
std::optional<bool> ToBoolean(const QString& text);    // "True"/"False" (any case) or a number, non-zero true
std::optional<qint32> ToColour(const QString& text);   // decimal text of a signed 32-bit value
QString BooleanText(bool value);                        // "True" / "False"

// Reads and writes of application "Horalume".
QString ReadText(const SettingKey& key);
qint16 ReadInteger(const SettingKey& key);
bool ReadBoolean(const SettingKey& key);
qint32 ReadColour(const SettingKey& key);
bool WriteText(const SettingKey& key, const QString& value);
bool WriteInteger(const SettingKey& key, int value);
bool WriteBoolean(const SettingKey& key, bool value);
bool WriteColour(const SettingKey& key, qint32 value);

// Texts for several keys, stored together: true when all reached the disk, false when none did
// (WriteSettings).
using SettingTexts = QList<std::pair<SettingKey, QString>>;
bool WriteTextsTogether(const SettingTexts& texts);

} // namespace horalume
