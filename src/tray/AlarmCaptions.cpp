/*
 * Builds the tray's alarm line captions: AlarmCaption lays out one alarm's time and weekday
 * fields, and UpdateMenuCaptions applies it through AlarmCaptionOf to the five alarms in order.
 */
#include "tray/AlarmCaptions.h"

#include "core/WeekdayLetters.h"

#include <QStringList>

namespace horalume {

namespace {
// Each day's letter width in blanks, roughly, in the menu's proportional font (Sunday first).
constexpr int DayBlanks[7] = {3, 3, 3, 4, 3, 2, 3};
} // namespace

QString AlarmCaption(const QString& alarmTimeH, const QString& alarmTimeM, std::span<const qint16, 7> dayOn)
{
    QStringList fields;
    for (int day = 0; day < 7; ++day) {
        // WeekdayLetter gets day + 1, so Sunday is letter 1; a Wednesday flag of 0 gives
        // DayBlanks[3], four blanks.
        fields.append(dayOn[day] == 1 ? WeekdayLetter(day + 1) : QString(DayBlanks[day], u' '));
    }
    // E.g. "07" and "30" start the caption as "07:30:00" and three blanks.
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
