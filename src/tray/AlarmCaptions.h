#pragma once
#include <QString>
#include <QtGlobal>
#include <array>
#include <span>

namespace horalume {

constexpr int TrayAlarmCount = 5;

// One alarm's tray caption: the alarm time text (hour text, ":", minute text, ":00", taken as stored),
// three blanks, then the seven weekdays from Sunday to Saturday joined by one blank. A day whose flag is 1
// shows its letter; any other value shows a run of blanks about as wide as the letter would be, so the
// letters of all five captions line up.
// dayOn[0] is Sunday ... dayOn[6] Saturday.
QString AlarmCaption(const QString& alarmTimeH, const QString& alarmTimeM, std::span<const qint16, 7> dayOn);

// What a caption needs of an alarm.
struct AlarmCaptionInput {
    QString AlarmTimeH = QStringLiteral("00");
    QString AlarmTimeM = QStringLiteral("00");
    std::array<qint16, 7> DayOn{1, 1, 1, 1, 1, 1, 1}; // Sunday first
};

// The captions of the five alarm lines (menu items 14, 17, 20, 23, 26), alarm 1 first.
std::array<QString, TrayAlarmCount> UpdateMenuCaptions(const std::array<AlarmCaptionInput, TrayAlarmCount>& alarms);

// Any record with AlarmTimeH, AlarmTimeM and seven DayOn flags (Sunday first) gives its caption directly.
template <typename Record>
QString AlarmCaptionOf(const Record& alarm)
{
    const auto& days = alarm.DayOn;
    const std::array<qint16, 7> flags{qint16(days[0]), qint16(days[1]), qint16(days[2]), qint16(days[3]),
                                      qint16(days[4]), qint16(days[5]), qint16(days[6])};
    return AlarmCaption(alarm.AlarmTimeH, alarm.AlarmTimeM, flags);
}

// The five captions straight from the five alarm records (alarm 1 first), e.g. AlarmTable::records.
template <typename Records>
std::array<QString, TrayAlarmCount> UpdateMenuCaptionsOf(const Records& records)
{
    std::array<QString, TrayAlarmCount> captions;
    int n = 0;
    for (const auto& record : records) {
        if (n == TrayAlarmCount)
            break;
        captions[n++] = AlarmCaptionOf(record);
    }
    return captions;
}

} // namespace horalume
