/*
 * Builds the tray menu's alarm captions: each alarm's time, then a row of seven day columns
 * starting with Sunday. A day that is on shows its letter; a day that is off shows blanks of about
 * the letter's width, so the columns stay aligned.
 */
#include "AlarmCaptions.h"

#include <QStringList>

namespace horalume {

namespace {
struct DayField {
    QChar letter;
    int blanks; // the letter's width in blanks, roughly, in the menu's proportional font
};
constexpr DayField DayFields[7] = {
    {u'S', 3}, {u'M', 3}, {u'T', 3}, {u'W', 4}, {u'T', 3}, {u'F', 2}, {u'S', 3},
};
} // namespace

QString AlarmCaption(const QString& alarmTimeH, const QString& alarmTimeM, std::span<const qint16, 7> dayOn)
{
    QStringList fields;
    for (int day = 0; day < 7; ++day) {
        const DayField& field = DayFields[day];
        // Only the value 1 switches a day on; any other value gives blanks.
        fields.append(dayOn[day] == 1 ? QString(field.letter) : QString(field.blanks, u' '));
    }
    // Hour and minute are joined as given, with no padding, and seconds are always ":00"; three
    // blanks separate the time from the day row.
    return alarmTimeH + u':' + alarmTimeM + QStringLiteral(":00") + QStringLiteral("   ")
        + fields.join(u' ');
}

std::array<QString, TrayAlarmCount> UpdateMenuCaptions(const std::array<AlarmCaptionInput, TrayAlarmCount>& alarms)
{
    std::array<QString, TrayAlarmCount> captions;
    for (int n = 0; n < TrayAlarmCount; ++n)
        captions[n] = AlarmCaptionOf(alarms[n]);
    return captions;
}

} // namespace horalume
