/*
 * Tests LocalClock::localAt, which turns a UTC instant into local wall time through a lookup
 * callback that the caller supplies. The fake Zone plays that callback: it counts its calls and
 * returns a LocalTime stamp shifted by a set offset, plus a lag between the two readings. The
 * tests check that the result equals UTC plus the offset even when the lookup lags, that a clock
 * asks the zone once within a minute, and that a new offset at a minute boundary shows at once.
 */
#include "core/LocalClock.h"

#include <QtTest>

using namespace horalume;

namespace {

// Every instant falls on 2024-03-31, the day the daylight-saving test treats as the switch to
// summer time.
QDateTime Utc(int hour, int minute, int second, int msec = 0)
{
    return QDateTime(QDate(2024, 3, 31), QTime(hour, minute, second, msec), Qt::UTC);
}

// A zone as the system would report it: the local wall time for a UTC instant, `lag` milliseconds later
// than asked (the two clock readings are not taken in the same instant).
struct Zone {
    int offsetSeconds = 3600;
    int lagMs = 0;
    int lookups = 0;
    QDateTime localFor(const QDateTime& utc)
    {
        ++lookups;
        // The lag is added before the offset, so the wall time returned can belong to a later
        // second or minute than utc; localAt must still give utc plus the offset.
        const QDateTime wall = utc.addMSecs(lagMs).addSecs(offsetSeconds);
        // The offset is baked into the date and time of a LocalTime stamp, so the test compares
        // only date() and time().
        return QDateTime(wall.date(), wall.time(), Qt::LocalTime);
    }
};

} // namespace

class TestLocalClock : public QObject {
    Q_OBJECT
private slots:
    void wallTimeOfEveryTick_data();
    void wallTimeOfEveryTick();
    void zoneAskedOnceAMinute();
    void daylightSavingFromItsFirstSecond();
};

void TestLocalClock::wallTimeOfEveryTick_data()
{
    QTest::addColumn<int>("offset");
    QTest::addColumn<int>("lag");
    QTest::newRow("central europe") << 3600 << 0;
    QTest::newRow("nepal, quarter hours") << 20700 << 0;
    QTest::newRow("new york") << -18000 << 0;
    QTest::newRow("readings a second apart") << 3600 << 999;
    // A 1200 ms lag turns 00:59:59.015 UTC into a reading of 01:00:00.215, across a minute; at -5
    // h the expected wall time is still 19:59:59.015 of the day before.
    QTest::newRow("readings across a minute, west") << -18000 << 1200;
}

void TestLocalClock::wallTimeOfEveryTick()
{
    QFETCH(int, offset);
    QFETCH(int, lag);
    Zone zone{offset, lag};
    LocalClock clock;
    // The first three instants sit one second either side of a minute and hour boundary; the
    // milliseconds must survive into the result.
    for (const QDateTime& utc : {Utc(0, 59, 59, 15), Utc(1, 0, 0, 15), Utc(1, 0, 1, 15), Utc(12, 34, 56, 20)}) {
        const QDateTime local = clock.localAt(utc, [&] { return zone.localFor(utc); });
        const QDateTime wall = utc.addSecs(offset);
        QCOMPARE(local.date(), wall.date());
        QCOMPARE(local.time(), wall.time());
    }
}

void TestLocalClock::zoneAskedOnceAMinute()
{
    Zone zone;
    LocalClock clock;
    for (int second = 0; second < 60; ++second) {
        const QDateTime utc = Utc(10, 0, second, 15);
        clock.localAt(utc, [&] { return zone.localFor(utc); });
    }
    // Sixty ticks within 10:00 need a single lookup; the first tick of 10:01 makes the second.
    QCOMPARE(zone.lookups, 1);
    const QDateTime next = Utc(10, 1, 0, 15);
    clock.localAt(next, [&] { return zone.localFor(next); });
    QCOMPARE(zone.lookups, 2);
}

void TestLocalClock::daylightSavingFromItsFirstSecond()
{
    // Summer time begins at 01:00 UTC: 01:59:59 winter time is followed by 03:00:00.
    Zone zone;
    LocalClock clock;
    const QDateTime before = Utc(0, 59, 59, 15);
    QCOMPARE(clock.localAt(before, [&] { return zone.localFor(before); }).time(), QTime(1, 59, 59, 15));
    // The offset rises to two hours exactly at 01:00:00 UTC, the first tick of a new minute; if
    // the previous minute's reading were reused, the result would be 02:00:00 instead of 03:00:00.
    zone.offsetSeconds = 7200;
    const QDateTime after = Utc(1, 0, 0, 15);
    QCOMPARE(clock.localAt(after, [&] { return zone.localFor(after); }).time(), QTime(3, 0, 0, 15));
}

QTEST_APPLESS_MAIN(TestLocalClock)
#include "test_localclock.moc"
