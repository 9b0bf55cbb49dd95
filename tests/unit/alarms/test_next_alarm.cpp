/*
 * Checks NextAlarmOf against a table of cases measured from one fixed Monday morning. Each row
 * lists alarms with a time, a switch and an optional snooze, and the expected alarm number and
 * moment. The test builds a table, switches and snoozes over one fake state writer, then compares
 * the answer. An expected alarm number of 0 means no answer at all. Setup rows reach QtTest
 * through the metatype declared below.
 */
#include "alarms/run/NextAlarm.h"
#include "alarms/model/AlarmSnoozes.h"
#include "alarms/model/AlarmSwitches.h"
#include "fakes/FakeAlarmStateWriter.h"

#include <QtTest>

using namespace horalume;

// Which alarm the next-alarm answer names: the earliest of the switched-on alarms' moments and their
// snoozes, the lower number on a tie, nothing for alarms that are off or never due.
class TestNextAlarm : public QObject {
    Q_OBJECT
private slots:
    void nextAlarm_data();
    void nextAlarm();
};

namespace {
// Monday 2024-03-04, 09:15:30.
const QDateTime Now(QDate(2024, 3, 4), QTime(9, 15, 30));

// An alarm on every day at hour:minute.
AlarmRecord At(const char* hour, const char* minute)
{
    AlarmRecord record;
    record.AlarmTimeH = QString::fromLatin1(hour);
    record.AlarmTimeM = QString::fromLatin1(minute);
    // Called after both time fields are set, so the rebuilt text reflects the new hour and minute.
    record.RebuildTimeText();
    return record;
}

// Alarm n: its time, whether it is on, and a snooze of so many minutes from now (0: none).
struct Setup {
    int alarm;
    const char* hour;
    const char* minute;
    bool on;
    int snoozeMinutes;
};
} // namespace

// Needed so QList<Setup> can be a QtTest data column and travel through QFETCH.
Q_DECLARE_METATYPE(QList<Setup>)

void TestNextAlarm::nextAlarm_data()
{
    QTest::addColumn<QList<Setup>>("alarms");
    QTest::addColumn<int>("alarm");
    QTest::addColumn<QDateTime>("moment");
    const QDate today = Now.date();
    QTest::newRow("none on") << QList<Setup>{{1, "10", "00", false, 0}} << 0 << QDateTime();
    QTest::newRow("later today") << QList<Setup>{{2, "10", "00", true, 0}} << 2 << QDateTime(today, QTime(10, 0));
    // Now is 09:15:30, so 09:15 went by thirty seconds ago and the alarm is next due tomorrow at
    // 09:15.
    QTest::newRow("gone by today: tomorrow")
        << QList<Setup>{{3, "09", "15", true, 0}} << 3 << QDateTime(today.addDays(1), QTime(9, 15));
    QTest::newRow("the earlier of two") << QList<Setup>{{1, "11", "00", true, 0}, {5, "09", "30", true, 0}} << 5
                                        << QDateTime(today, QTime(9, 30));
    // Both are due at 10:00; the rows list alarm 4 first, so the tie rule, not the order, picks
    // alarm 2.
    QTest::newRow("a tie goes to the lower number")
        << QList<Setup>{{4, "10", "00", true, 0}, {2, "10", "00", true, 0}} << 2 << QDateTime(today, QTime(10, 0));
    QTest::newRow("an earlier one switched off")
        << QList<Setup>{{1, "09", "20", false, 0}, {2, "10", "00", true, 0}} << 2 << QDateTime(today, QTime(10, 0));
    // A five-minute snooze from 09:15:30 is due at 09:20:30. That is before alarm 1 at 10:00, and
    // alarm 3's own 09:00 has passed, so the snooze wins.
    QTest::newRow("a snooze before the alarms")
        << QList<Setup>{{1, "10", "00", true, 0}, {3, "09", "00", true, 5}} << 3 << QDateTime(today, QTime(9, 20, 30));
    // Alarm 1 at 09:18 comes before the snooze's 09:20:30, so the snooze does not win here.
    QTest::newRow("a snooze after an alarm")
        << QList<Setup>{{1, "09", "18", true, 0}, {3, "09", "00", true, 5}} << 1 << QDateTime(today, QTime(9, 18));
}

void TestNextAlarm::nextAlarm()
{
    QFETCH(QList<Setup>, alarms);
    QFETCH(int, alarm);
    QFETCH(QDateTime, moment);
    AlarmTable table;
    FakeAlarmStateWriter alarmStore;
    AlarmSwitches switches(alarmStore);
    AlarmSnoozes snoozes(alarmStore);
    for (const Setup& setup : alarms) {
        table.Record(setup.alarm) = At(setup.hour, setup.minute);
        switches.setOn(setup.alarm, setup.on, false);
        // A snoozeMinutes of 0 means the alarm gets no snooze.
        if (setup.snoozeMinutes)
            snoozes.snooze(setup.alarm, setup.snoozeMinutes, Now);
    }
    const std::optional<NextAlarmDue> next = NextAlarmOf(table, switches, snoozes, Now);
    // Rows with an alarm number of 0 expect an empty optional; the other rows expect an answer.
    QCOMPARE(next.has_value(), alarm != 0);
    if (!next)
        return;
    QCOMPARE(next->alarm, alarm);
    QCOMPARE(next->moment, moment);
}

QTEST_GUILESS_MAIN(TestNextAlarm)
#include "test_next_alarm.moc"
