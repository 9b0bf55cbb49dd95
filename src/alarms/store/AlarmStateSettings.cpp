/*
 * Writes one alarm's switch or snooze to the settings store, after rejecting alarm numbers outside
 * the table. A false result means either a bad number or a failed write.
 */
#include "alarms/store/AlarmStateSettings.h"

#include "alarms/model/AlarmRecord.h"
#include "alarms/model/SnoozeRules.h"
#include "core/SettingsSchema.h"
#include "core/SettingsStore.h"

namespace horalume {

bool AlarmStateSettings::writeSwitch(int alarm, bool on)
{
    if (!AlarmTable::IsAlarmNumber(alarm))
        return false;
    return WriteBoolean(AlarmKeys::Key(AlarmKeys::Field::Switch, alarm), on);
}

bool AlarmStateSettings::writeSnooze(int alarm, const std::optional<QDateTime>& due, std::optional<int> minutes)
{
    if (!AlarmTable::IsAlarmNumber(alarm))
        return false;
    const SettingKey key = AlarmKeys::Key(AlarmKeys::Field::Snooze, alarm);
    // With no due moment an empty text is stored. When minutes is given, both keys go into a
    // single write.
    const QString text = due ? SnoozeDueText(*due) : QString();
    if (!minutes)
        return WriteText(key, text);
    return WriteTextsTogether({{key, text}, {AlarmKeys::SnoozeMinutes, QString::number(*minutes)}});
}

} // namespace horalume
