#include "alarms/model/AlarmTickPace.h"

#include <QtTest>

using namespace horalume;

namespace {
// Some second on the wall clock, in milliseconds since the epoch, and some monotonic moment.
constexpr qint64 Second = 1'704'700'800'000;
constexpr qint64 Monotonic = 5'000'000;
} // namespace

class TestAlarmTickPace : public QObject {
    Q_OBJECT
private slots:
    void start_data();
    void start();
    void steadyTick_data();
    void steadyTick();
    void manyTicksOnTimeStayInStep();
};

void TestAlarmTickPace::start_data()
{
    QTest::addColumn<int>("msec"); // of the wall clock's second when started
    QTest::addColumn<bool>("steady");
    QTest::addColumn<int>("ms");
    QTest::newRow("on the second") << 0 << false << 515;
    QTest::newRow("too early to be sure") << 4 << false << 511;
    QTest::newRow("first in step") << 5 << true << 500;
    QTest::newRow("the title clock's moment") << 15 << true << 500;
    QTest::newRow("last in step") << 39 << true << 500;
    QTest::newRow("too late for a sound") << 40 << false << 475;
    QTest::newRow("mid second") << 250 << false << 265;
    QTest::newRow("after the half second") << 515 << true << 500;
    QTest::newRow("end of the second") << 999 << false << 16;
}

void TestAlarmTickPace::start()
{
    QFETCH(int, msec);
    QFETCH(bool, steady);
    QFETCH(int, ms);
    AlarmTickPace pace;
    const AlarmTickPace::Arm arm = pace.start(Second + msec, Monotonic);
    QCOMPARE(arm.steady, steady);
    QCOMPARE(arm.ms, ms);
    // A single shot lands in step.
    if (!steady)
        QVERIFY(pace.start(Second + msec + ms, Monotonic + ms).steady);
}

void TestAlarmTickPace::steadyTick_data()
{
    QTest::addColumn<int>("lateMs");      // the first tick came this long after it was due
    QTest::addColumn<int>("wallMovedMs"); // the wall clock was set by this much meanwhile
    QTest::addColumn<bool>("inStep");
    QTest::newRow("on time") << 0 << 0 << true;
    QTest::newRow("late, the program was busy") << 300 << 0 << true;
    QTest::newRow("later than a whole interval") << 501 << 0 << false;
    QTest::newRow("slewed a little") << 0 << 20 << true;
    QTest::newRow("set forward") << 0 << 100 << false;
    QTest::newRow("set back a little") << 0 << -12 << false;
    QTest::newRow("set forward by whole seconds") << 0 << 7000 << true;
    QTest::newRow("set back by half a second") << 0 << -500 << true;
    QTest::newRow("a sleep") << 0 << 3'600'250 << false;
}

void TestAlarmTickPace::steadyTick()
{
    QFETCH(int, lateMs);
    QFETCH(int, wallMovedMs);
    QFETCH(bool, inStep);
    AlarmTickPace pace;
    QVERIFY(pace.start(Second + 15, Monotonic).steady);
    const qint64 passed = AlarmTickPace::IntervalMs + lateMs;
    QCOMPARE(pace.stillInStep(Second + 15 + passed + wallMovedMs, Monotonic + passed), inStep);
}

// The due moments add up: a steady timer whose every tick came on time is never taken for a late one.
void TestAlarmTickPace::manyTicksOnTimeStayInStep()
{
    AlarmTickPace pace;
    QVERIFY(pace.start(Second + 15, Monotonic).steady);
    qint64 passed = 0;
    for (int tick = 1; tick <= 20; ++tick) {
        passed += AlarmTickPace::IntervalMs;
        QVERIFY2(pace.stillInStep(Second + 15 + passed + 2, Monotonic + passed + 2), qPrintable(QString::number(tick)));
    }
    passed += 2 * AlarmTickPace::IntervalMs + 1; // more than a whole interval late
    QVERIFY(!pace.stillInStep(Second + 15 + passed, Monotonic + passed));
}

QTEST_GUILESS_MAIN(TestAlarmTickPace)
#include "test_alarmtickpace.moc"
