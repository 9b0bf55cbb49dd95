#include "alarms/model/AlarmRecord.h"

#include "core/SettingsSchema.h"

namespace horalume {

void AlarmRecord::RebuildTimeText()
{
    AlarmTimeText = BuildAlarmTimeText(AlarmTimeH, AlarmTimeM);
    TimeOfDay = TimeOfDayOf(AlarmTimeText);
}

bool AlarmRecord::ActiveOn(int weekday) const
{
    if (weekday < 1 || weekday > 7)
        return false;
    return DayOn[static_cast<std::size_t>(weekday - 1)] == 1;
}

bool AlarmRecord::PopupOn() const
{
    return FlagTextIsSet(AlarmTextOn);
}

bool AlarmRecord::ExecuteOn() const
{
    return FlagTextIsSet(AlarmFileOn);
}

QTime TimeOfDayOf(const QString& alarmTimeText)
{
    // Exactly "hh:mm:00": a one-digit part or a stray space makes no time the alarm goes off at.
    if (alarmTimeText.size() != 8 || alarmTimeText[2] != QLatin1Char(':') || alarmTimeText[5] != QLatin1Char(':'))
        return {};
    for (const int i : {0, 1, 3, 4, 6, 7}) {
        if (alarmTimeText[i] < QLatin1Char('0') || alarmTimeText[i] > QLatin1Char('9'))
            return {};
    }
    const auto part = [&alarmTimeText](int at) { return alarmTimeText[at].digitValue() * 10 + alarmTimeText[at + 1].digitValue(); };
    return QTime(part(0), part(3), part(6));
}

QString BuildAlarmTimeText(const QString& hour, const QString& minute)
{
    return hour + QLatin1Char(':') + minute + QStringLiteral(":00");
}

bool FlagTextIsSet(const QString& text)
{
    // Exactly one: rounding would let "0.6" or "1.4" switch a popup or an Execute entry on.
    const auto value = ToNumber(text);
    return value && *value == 1.0;
}

} // namespace horalume
