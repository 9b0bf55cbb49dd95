/*
 * Builds the keys that exist once per number, alarm or add-on, converts stored text into typed
 * values, and routes every read and write of application "Horalume" through ReadSetting,
 * WriteSetting and WriteSettings. Each typed reader tries the stored text first, then the key's
 * fallback text, then zero or false, so a bad stored value never reaches callers. Writers turn
 * values back into the text forms the converters accept.
 */
#include "core/SettingsSchema.h"

#include "core/SettingsStore.h"

#include <QLocale>
#include <cmath>

namespace horalume {

namespace Keys {
SettingKey DisabledClass(int number)
{
    // The number is zero-padded to two digits: 3 gives "DisabledClass_03", 10 gives
    // "DisabledClass_10".
    return {Sections::Settings, QStringLiteral("DisabledClass_%1").arg(number, 2, 10, QLatin1Char('0')),
            ValueKind::Text, QString()};
}
} // namespace Keys

namespace AlarmKeys {
SettingKey Key(Field field, int alarm)
{
    const QString n = QString::number(alarm);
    auto key = [&](const QString& name, ValueKind kind, const QString& def) {
        return SettingKey{Sections::Alarms, name, kind, def};
    };
    // For alarm 2, Switch gives "Alarm2On", TextOn gives "AlarmText2_On", and Text has the default
    // "Alarm (2)".
    switch (field) {
    case Field::TimeH: return key(QStringLiteral("AlarmTimeH") + n, ValueKind::Text, QStringLiteral("00"));
    case Field::TimeM: return key(QStringLiteral("AlarmTimeM") + n, ValueKind::Text, QStringLiteral("00"));
    case Field::Text:
        return key(QStringLiteral("AlarmText") + n, ValueKind::Text, QStringLiteral("Alarm (%1)").arg(alarm));
    case Field::TextOn: return key(QStringLiteral("AlarmText%1_On").arg(n), ValueKind::Integer, QStringLiteral("1"));
    case Field::Picture: return key(QStringLiteral("AlarmPicture") + n, ValueKind::Text, QString());
    case Field::File: return key(QStringLiteral("AlarmFile") + n, ValueKind::Text, QString());
    case Field::FileOn: return key(QStringLiteral("AlarmFile%1_On").arg(n), ValueKind::Integer, QStringLiteral("1"));
    case Field::Parameter: return key(QStringLiteral("AlarmParameter") + n, ValueKind::Text, QString());
    case Field::Switch: return key(QStringLiteral("Alarm%1On").arg(n), ValueKind::Boolean, QStringLiteral("False"));
    case Field::Snooze: return key(QStringLiteral("Snooze") + n, ValueKind::Text, QString());
    }
    // A field value outside the enumeration gives a key with empty section and name.
    return {};
}

SettingKey DayOn(int alarm, int weekday)
{
    // Alarm 1 on weekday 7 gives "Alarm1_7_On".
    return {Sections::Alarms, QStringLiteral("Alarm%1_%2_On").arg(alarm).arg(weekday), ValueKind::Integer,
            QStringLiteral("1")};
}
} // namespace AlarmKeys

namespace AddOnKeys {
SettingKey Key(const QString& code, Field field, const QString& defaultPosition)
{
    auto key = [&](const char* suffix, ValueKind kind, const QString& def) {
        // Names are the code, an underscore and the suffix: code "TF" with FontSize gives
        // "TF_FontSize", default "36".
        return SettingKey{Sections::AddOns, code + QLatin1Char('_') + QLatin1String(suffix), kind, def};
    };
    switch (field) {
    case Field::FontName: return key("FontName", ValueKind::Text, QStringLiteral("Verdana"));
    case Field::FontSize: return key("FontSize", ValueKind::Text, QStringLiteral("36"));
    case Field::FontBold: return key("FontBold", ValueKind::Boolean, QStringLiteral("True"));
    case Field::FontItalic: return key("FontItalic", ValueKind::Boolean, QStringLiteral("False"));
    // DefaultFontColor is negative as a signed 32-bit value, so the default text is "-2147483635",
    // which ToColour reads back.
    case Field::FontColor: return key("FontColor", ValueKind::Colour, QString::number(DefaultFontColor));
    case Field::Position: return key("Position", ValueKind::Text, defaultPosition);
    }
    return {};
}

SettingKey ZoneKey(const QString& code)
{
    return {Sections::AddOns, code + QStringLiteral("_Zone"), ValueKind::Text, QString()};
}

SettingKey ZoneTextKey(const QString& code)
{
    return {Sections::AddOns, code + QStringLiteral("_ZoneText"), ValueKind::Text, QString()};
}
} // namespace AddOnKeys

std::optional<double> ToNumber(const QString& text)
{
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty())
        return std::nullopt;
    bool ok = false;
    // The C locale comes first, so "1.5" reads the same everywhere; only then the user's locale,
    // where "1,5" can pass when that locale uses a decimal comma.
    double value = QLocale::c().toDouble(trimmed, &ok);
    if (!ok)
        value = QLocale().toDouble(trimmed, &ok); // the user's own decimal separator
    // Infinite or NaN results count as no value.
    if (!ok || !std::isfinite(value))
        return std::nullopt;
    return value;
}

std::optional<qint16> ToInteger16(const QString& text)
{
    const auto number = ToNumber(text);
    if (!number)
        return std::nullopt;
    // 2.5 gives 2 and 3.5 gives 4; the range test comes after rounding, so 32767.4 passes while
    // 32767.5 rounds to 32768 and fails.
    const double rounded = std::nearbyint(*number); // the default rounding mode is half to even
    if (rounded < -32768.0 || rounded > 32767.0)
        return std::nullopt;
    return static_cast<qint16>(rounded);
}

std::optional<bool> ToBoolean(const QString& text)
{
    const QString trimmed = text.trimmed();
    // Words are tried before numbers: "true" or "FALSE" in any case, then "0" gives false, "0.5"
    // true, and "yes" no value.
    if (trimmed.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0)
        return true;
    if (trimmed.compare(QLatin1String("False"), Qt::CaseInsensitive) == 0)
        return false;
    if (const auto number = ToNumber(trimmed))
        return *number != 0.0;
    return std::nullopt;
}

std::optional<qint32> ToColour(const QString& text)
{
    bool ok = false;
    // Only whole decimal numbers convert: "1.5" or "abc" fail, and values beyond qint32 are
    // refused rather than wrapped.
    const qlonglong value = text.trimmed().toLongLong(&ok);
    if (!ok || value < std::numeric_limits<qint32>::min() || value > std::numeric_limits<qint32>::max())
        return std::nullopt;
    return static_cast<qint32>(value);
}

QString BooleanText(bool value)
{
    return value ? QStringLiteral("True") : QStringLiteral("False");
}

QString ReadText(const SettingKey& key)
{
    // key.fallback is passed to ReadSetting as the default text for an absent key.
    return ReadSetting(ApplicationName, key.section, key.name, key.fallback);
}

qint16 ReadInteger(const SettingKey& key)
{
    if (const auto value = ToInteger16(ReadText(key)))
        return *value;
    // When the fallback does not convert either, such as an empty text, the result is 0;
    // ReadBoolean and ReadColour end at false and 0 the same way.
    return ToInteger16(key.fallback).value_or(0);
}

bool ReadBoolean(const SettingKey& key)
{
    if (const auto value = ToBoolean(ReadText(key)))
        return *value;
    return ToBoolean(key.fallback).value_or(false);
}

qint32 ReadColour(const SettingKey& key)
{
    if (const auto value = ToColour(ReadText(key)))
        return *value;
    return ToColour(key.fallback).value_or(0);
}

bool WriteText(const SettingKey& key, const QString& value)
{
    return WriteSetting(ApplicationName, key.section, key.name, value);
}

// Any int is written, but ReadInteger reads back only -32768 to 32767 and gives the key's default
// for anything beyond.
bool WriteInteger(const SettingKey& key, int value)
{
    return WriteText(key, QString::number(value));
}

bool WriteBoolean(const SettingKey& key, bool value)
{
    return WriteText(key, BooleanText(value));
}

bool WriteColour(const SettingKey& key, qint32 value)
{
    return WriteText(key, QString::number(value));
}

bool WriteTextsTogether(const SettingTexts& texts)
{
    QList<SettingWrite> writes;
    writes.reserve(texts.size());
    // Each pair becomes one write, in the given order, carrying the key's section and name.
    for (const auto& [key, value] : texts)
        writes.append({key.section, key.name, value});
    return WriteSettings(ApplicationName, writes);
}

} // namespace horalume
