/*
 * Reads each alarm's fields, switch and snooze from the settings store key by key, and saves a
 * whole alarm as one batch of writes. Reads fall back to the keys' defaults. ReadAlarmRecord
 * rebuilds the record's time text last, so both time fields are already set when that happens.
 */
#include "alarms/store/AlarmStore.h"

#include "alarms/model/AlarmSwitches.h"
#include "core/SettingsSchema.h"
#include "core/SettingsStore.h"

namespace horalume {

namespace {

// A numeric switch kept as text: an unreadable stored text becomes the key's default text.
QString ReadNumericText(const SettingKey& key)
{
    const QString text = ReadText(key);
    // Readability is whatever ToInteger16 accepts; any text it rejects is replaced by
    // key.fallback, not by zero.
    return ToInteger16(text) ? text : key.fallback;
}

} // namespace

AlarmRecord ReadAlarmRecord(int n)
{
    using AlarmKeys::Field;
    AlarmRecord r;
    r.AlarmTimeH = ReadText(AlarmKeys::Key(Field::TimeH, n));
    r.AlarmTimeM = ReadText(AlarmKeys::Key(Field::TimeM, n));
    for (int d = 1; d <= 7; ++d)
        r.DayOn[static_cast<std::size_t>(d - 1)] = ReadInteger(AlarmKeys::DayOn(n, d));
    r.AlarmText = ReadText(AlarmKeys::Key(Field::Text, n));
    r.AlarmTextOn = ReadNumericText(AlarmKeys::Key(Field::TextOn, n));
    r.AlarmPicture = ReadText(AlarmKeys::Key(Field::Picture, n));
    r.AlarmFile = ReadText(AlarmKeys::Key(Field::File, n));
    r.AlarmFileOn = ReadNumericText(AlarmKeys::Key(Field::FileOn, n));
    r.AlarmParameter = ReadText(AlarmKeys::Key(Field::Parameter, n));
    r.RebuildTimeText();
    return r;
}

void ReadAlarmSettings(AlarmTable& table, AlarmSwitches& switches)
{
    for (int n = 1; n <= AlarmCount; ++n)
        table.Record(n) = ReadAlarmRecord(n);
    for (int n = 1; n <= AlarmCount; ++n)
        switches.setOn(n, ReadBoolean(AlarmKeys::Key(AlarmKeys::Field::Switch, n)), false);
}

AlarmSnoozes::Stored ReadSnoozeSettings()
{
    AlarmSnoozes::Stored stored;
    stored.minutes = SnoozeMinutesFromText(ReadText(AlarmKeys::SnoozeMinutes));
    for (int n = 1; n <= AlarmCount; ++n)
        stored.due[std::size_t(n - 1)] = SnoozeDueFromText(ReadText(AlarmKeys::Key(AlarmKeys::Field::Snooze, n)));
    return stored;
}

bool SaveAlarmRecord(int n, const AlarmRecord& record)
{
    if (!AlarmTable::IsAlarmNumber(n))
        return false;
    using AlarmKeys::Field;
    QList<SettingWrite> values;
    auto add = [&values](const SettingKey& key, const QString& value) {
        // Only the key's section and name travel with the value; its fallback plays no part in
        // writing.
        values.append({key.section, key.name, value});
    };
    add(AlarmKeys::Key(Field::TimeH, n), record.AlarmTimeH);
    add(AlarmKeys::Key(Field::TimeM, n), record.AlarmTimeM);
    for (int d = 1; d <= 7; ++d)
        add(AlarmKeys::DayOn(n, d), QString::number(record.DayOn[static_cast<std::size_t>(d - 1)]));
    add(AlarmKeys::Key(Field::Text, n), record.AlarmText);
    add(AlarmKeys::Key(Field::TextOn, n), record.AlarmTextOn);
    add(AlarmKeys::Key(Field::Picture, n), record.AlarmPicture);
    add(AlarmKeys::Key(Field::File, n), record.AlarmFile);
    add(AlarmKeys::Key(Field::FileOn, n), record.AlarmFileOn);
    add(AlarmKeys::Key(Field::Parameter, n), record.AlarmParameter);
    // Written as "True" on every save, whatever the switch was before, so saving an alarm also
    // switches it on.
    add(AlarmKeys::Key(Field::Switch, n), BooleanText(true));
    // All collected values go to the ApplicationName settings file in one call, whose result is
    // the function's result.
    return WriteSettings(ApplicationName, values);
}

} // namespace horalume
