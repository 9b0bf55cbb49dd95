/*
 * Tests when alarms are due: the next moment of one alarm from its hour, minute and weekday flags;
 * the due moments of all switched-on alarms and the earliest of them; the tray line naming the
 * next alarm in a given locale; and WallClockWatch, which tells wall-clock jumps from the
 * monotonic clock. All times come from at(), counted from a fixed Monday, so the weekday of every
 * row is known. The switches store their state in FakeAlarmStateWriter.
 */
#include "alarms/model/AlarmMoments.h"
#include "alarms/model/AlarmSwitches.h"
#include "alarms/model/WallClockWatch.h"
#include "fakes/FakeAlarmStateWriter.h"

#include <QtTest>

using namespace horalume;

namespace {
// 2024-01-08 is a Monday.
const QDate Monday(2024, 1, 8);

// Gives the local date and time `day` days after the Monday. For example, at(6, 7, 30) is the
// following Sunday at 07:30, and at(7, 7, 30) is the next Monday.
QDateTime at(int day, int h, int m, int s = 0)
{
    return QDateTime(Monday.addDays(day), QTime(h, m, s));
}
} // namespace

// When alarms are due: the tray tip's next alarm, and telling time that passed from a clock that jumped.
class TestAlarmMoments : public QObject {
    Q_OBJECT
private slots:
    void nextAlarmMoment_data();
    void nextAlarmMoment();
    void dueMomentsOfSwitchedOnAlarms();
    void nextAlarmLine_data();
    void nextAlarmLine();
    void wallClockJumps_data();
    void wallClockJumps();
};

// With Sunday first, "0100000" is Monday only. "in its second" shows that a moment equal to now is
// not due, so the next moment lies strictly after now. A flag of 2 counts as off. The hour must be
// two digits, from "00" to "23", or the alarm is never due.
void TestAlarmMoments::nextAlarmMoment_data()
{
    QTest::addColumn<QString>("hour");
    QTest::addColumn<QString>("minute");
    QTest::addColumn<QString>("days"); // the seven weekday flags, Sunday first
    QTest::addColumn<QDateTime>("now");
    QTest::addColumn<QDateTime>("next"); // invalid: never due
    QTest::newRow("later today") << "07" << "30" << "1111111" << at(0, 6, 0) << at(0, 7, 30);
    QTest::newRow("in its second: the next one") << "07" << "30" << "1111111" << at(0, 7, 30) << at(1, 7, 30);
    QTest::newRow("passed today") << "07" << "30" << "1111111" << at(0, 8, 0) << at(1, 7, 30);
    QTest::newRow("next Sunday only") << "07" << "30" << "1000000" << at(0, 6, 0) << at(6, 7, 30);
    QTest::newRow("today's weekday only, passed") << "07" << "30" << "0100000" << at(0, 8, 0) << at(7, 7, 30);
    QTest::newRow("flag 2 is off") << "07" << "30" << "2222222" << at(0, 6, 0) << QDateTime();
    QTest::newRow("one-digit hour never fires") << "7" << "30" << "1111111" << at(0, 6, 0) << QDateTime();
    QTest::newRow("hour 24 never fires") << "24" << "00" << "1111111" << at(0, 6, 0) << QDateTime();
    QTest::newRow("midnight") << "00" << "00" << "1111111" << at(0, 23, 59, 59) << at(1, 0, 0);
}

void TestAlarmMoments::nextAlarmMoment()
{
    QFETCH(QString, hour);
    QFETCH(QString, minute);
    QFETCH(QString, days);
    QFETCH(QDateTime, now);
    QFETCH(QDateTime, next);
    AlarmRecord alarm;
    alarm.AlarmTimeH = hour;
    alarm.AlarmTimeM = minute;
    alarm.RebuildTimeText();
    // Each character's digit value becomes one weekday flag, so '2' becomes 2.
    for (int d = 0; d < 7; ++d)
        alarm.DayOn[std::size_t(d)] = qint16(days.at(d).digitValue());
    // No value is turned into an invalid QDateTime so it can be compared with the column, where
    // invalid means never due.
    QCOMPARE(NextAlarmMoment(alarm, now).value_or(QDateTime()), next);
}

// Five alarms, all on except number 4. The expected list keeps the alarms' order and is not
// sorted. At 08:00 on Monday, alarm 1 is due at 09:00 today, and alarms 2 and 5 have passed today,
// so they are due tomorrow at 07:15 and 05:00. Alarm 3's one-digit hour gives no moment.
// NextDueMoment then picks the earliest moment after now, 09:00.
void TestAlarmMoments::dueMomentsOfSwitchedOnAlarms()
{
    AlarmTable table;
    FakeAlarmStateWriter alarmStore;
    AlarmSwitches switches(alarmStore);
    const char* times[5][2] = {{"09", "00"}, {"07", "15"}, {"7", "00"}, {"23", "45"}, {"05", "00"}};
    for (int n = 1; n <= 5; ++n) {
        table.Record(n).AlarmTimeH = QString::fromLatin1(times[n - 1][0]);
        table.Record(n).AlarmTimeM = QString::fromLatin1(times[n - 1][1]);
        table.Record(n).RebuildTimeText();
        switches.setOn(n, n != 4, false);
    }
    // Alarm 3 can never fire, alarm 4 is off.
    const QList<QDateTime> due = AlarmDueMoments(table, switches, at(0, 8, 0));
    QCOMPARE(due, (QList<QDateTime>{at(0, 9, 0), at(1, 7, 15), at(1, 5, 0)}));
    QCOMPARE(NextDueMoment(due, at(0, 8, 0)).value_or(QDateTime()), at(0, 9, 0));
}

// The line names the earliest moment after now (Monday 06:00), with the locale's short weekday and
// the time in hh:mm. Moments at or before now are ignored, and the line is empty when nothing lies
// ahead. "So." is German for Sunday.
void TestAlarmMoments::nextAlarmLine_data()
{
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QList<QDateTime>>("due");
    QTest::addColumn<QString>("line");
    QTest::newRow("earliest of several") << "en_US" << QList<QDateTime>{at(2, 6, 0), at(0, 7, 30), at(1, 5, 0)}
                                         << "Next alarm: Mon 07:30";
    QTest::newRow("past moments do not count") << "en_US" << QList<QDateTime>{at(0, 5, 0), at(4, 18, 5)}
                                               << "Next alarm: Fri 18:05";
    QTest::newRow("the locale's weekday") << "de_DE" << QList<QDateTime>{at(6, 0, 0)} << "Next alarm: So. 00:00";
    QTest::newRow("none") << "en_US" << QList<QDateTime>{} << "";
    QTest::newRow("none ahead") << "en_US" << QList<QDateTime>{at(0, 5, 0)} << "";
}

void TestAlarmMoments::nextAlarmLine()
{
    QFETCH(QString, locale);
    QFETCH(QList<QDateTime>, due);
    QFETCH(QString, line);
    // Now is fixed at Monday 06:00 for every row, so at(0, 5, 0) is already past.
    QCOMPARE(NextAlarmLine(due, at(0, 6, 0), QLocale(locale)), line);
}

void TestAlarmMoments::wallClockJumps_data()
{
    // Milliseconds the wall clock and the monotonic clock moved between two readings.
    QTest::addColumn<qint64>("wall");
    QTest::addColumn<qint64>("monotonic");
    QTest::addColumn<bool>("jumped");
    // A jump is only reported when the wall clock ran ahead of the monotonic clock by more than a
    // margin. 2000 ms ahead is not a jump and 3001 ms is. Equal movement, even 61 s, is no jump,
    // and a clock set back is not reported.
    QTest::newRow("half a second") << qint64(500) << qint64(500) << false;
    QTest::newRow("held by a long sound") << qint64(61000) << qint64(61000) << false;
    QTest::newRow("a small step of the time service") << qint64(2500) << qint64(500) << false;
    QTest::newRow("set forward 3 s") << qint64(3501) << qint64(500) << true;
    QTest::newRow("slept an hour") << qint64(3600000) << qint64(0) << true;
    QTest::newRow("set back an hour") << qint64(-3600000) << qint64(500) << false;
}

void TestAlarmMoments::wallClockJumps()
{
    QFETCH(qint64, wall);
    QFETCH(qint64, monotonic);
    QFETCH(bool, jumped);
    WallClockWatch watch;
    const qint64 wallStart = 1'700'000'000'000;
    // The first reading has nothing to compare with, so it never reports a jump. The monotonic
    // value 42 is only a starting point.
    QVERIFY(!watch.read(wallStart, 42));
    QCOMPARE(watch.read(wallStart + wall, 42 + monotonic), jumped);
    // The next reading compares with this one, not with the first.
    QVERIFY(!watch.read(wallStart + wall + 500, 42 + monotonic + 500));
}

QTEST_GUILESS_MAIN(TestAlarmMoments)
#include "test_alarmmoments.moc"
