#pragma once
#include <QString>
#include <QTime>
#include <QtGlobal>
#include <array>

namespace horalume {

// One of the five weekly alarms, as section "Alarms" holds it. Fields keep their stored text; only the
// weekday flags are numbers. The on/off switch is not here: it lives in AlarmSwitches, the one place the
// tray menu, the checker, the popup and the alarm dialog share.
struct AlarmRecord {
    QString AlarmTimeH = QStringLiteral("00");
    QString AlarmTimeM = QStringLiteral("00");
    // DayOn[d - 1] for weekday d = 1 (Sunday) ... 7 (Saturday); only the value 1 means active.
    std::array<qint16, 7> DayOn{1, 1, 1, 1, 1, 1, 1};
    QString AlarmText;
    QString AlarmTextOn = QStringLiteral("1");
    QString AlarmPicture;
    QString AlarmFile;
    QString AlarmFileOn = QStringLiteral("1");
    QString AlarmParameter;
    // Hour, ":", minute, ":00". Never stored; rebuilt whenever the hour or minute change.
    QString AlarmTimeText = QStringLiteral("00:00:00");
    // The time of day AlarmTimeText names, rebuilt with it; invalid unless the text is two-digit hour,
    // minute and second ("7:30:00" names no time the alarm goes off at).
    QTime TimeOfDay = QTime(0, 0);

    void RebuildTimeText();
    // Whether the alarm is active on weekday d (1 = Sunday ... 7 = Saturday).
    bool ActiveOn(int weekday) const;
    bool PopupOn() const;   // AlarmTextOn read as a number is exactly 1
    bool ExecuteOn() const; // AlarmFileOn read as a number is exactly 1
};

constexpr int AlarmCount = 5;

// The five records, addressed by alarm number 1..5 through Record(n).
struct AlarmTable {
    std::array<AlarmRecord, AlarmCount> records;
    // The alarm the alarm dialog edits, set by the tray menu before it opens the dialog; 0 until then.
    qint16 EditedAlarm = 0;

    static bool IsAlarmNumber(int n) { return n >= 1 && n <= AlarmCount; }
    AlarmRecord& Record(int n) { return records[static_cast<std::size_t>(n - 1)]; }
    const AlarmRecord& Record(int n) const { return records[static_cast<std::size_t>(n - 1)]; }
};

// "07" + "30" -> "07:30:00". Taken as stored: a one-digit hour gives "7:30:00", which names no time of day
// (TimeOfDayOf), so that alarm never goes off.
QString BuildAlarmTimeText(const QString& hour, const QString& minute);

// The time of day of an alarm time text "07:30:00"; invalid for any text that is not two digits each for
// hour (00-23), minute (00-59) and second, joined by colons.
QTime TimeOfDayOf(const QString& alarmTimeText);

// Whether a stored switch text such as AlarmTextOn or AlarmFileOn counts as set: read as a number it is
// exactly 1 ("1", " 1 ", "1.0"); "0.6" and "1.4" are not set.
bool FlagTextIsSet(const QString& text);

} // namespace horalume
