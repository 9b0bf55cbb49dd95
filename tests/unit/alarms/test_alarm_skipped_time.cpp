#include "alarms/run/AlarmChecker.h"
#include "alarms/run/AlarmService.h"
#include "alarms/model/AlarmSwitches.h"
#include "core/ClockSettings.h"
#include "fakes/Fakes.h"
#include "unit/alarms/FakePresenter.h"
#include "fakes/FakeAlarmStateWriter.h"

#include <QTimeZone>
#include <QtTest>
#include <memory>

using namespace horalume;

// Alarms on the nights local time skips a span of wall-clock time (the start of daylight saving time):
// an alarm whose minute never shows goes off once, with all its actions, when local time resumes; the
// tray tip names that moment; chimes for times that never show stay silent.
//
// The clock is injected: its readings carry the zone of the row, so one program runs every zone.
namespace {

QTimeZone Zone(const char* id)
{
    return QTimeZone(QByteArray(id));
}

QDateTime At(const char* zone, const QDate& date, const QTime& time)
{
    return QDateTime(date, time, Zone(zone));
}

// The second a moment falls in, with its offset from UTC: "2027-03-28T03:00:00+02:00".
QString SecondOf(const QDateTime& moment)
{
    return moment.addMSecs(-moment.time().msec()).toString(Qt::ISODate);
}

// Plays nothing, and writes down which chime file was asked for at which time text of the checker.
class ChimeLog final : public Sound {
public:
    explicit ChimeLog(QStringList& events)
        : events_(events)
    {
    }
    std::function<QString()> timeText;
    int deviceCount() override { return 1; }
    bool isSoundFile(const QString&) override { return true; }
    SoundId play(const QString& path) override
    {
        events_ << QStringLiteral("chime %1 %2").arg(path.section(QLatin1Char('/'), -1), timeText());
        return ++last_;
    }
    void stop(SoundId) override {}
    bool isPlaying(SoundId) override { return false; }
    SoundId beep() override
    {
        events_ << QStringLiteral("beep");
        return ++last_;
    }
    QStringList fileExtensions() override { return {}; }

private:
    QStringList& events_;
    SoundId last_ = 0;
};

// The checker with fakes around it, its clock at `start`.
struct Night {
    QStringList events; // "popup <n> <time text>", "missed <n> <hh:mm>", chimes, in order
    QStringList fired;  // the second of the tick that showed each popup on time, with its offset
    ChimeLog sound{events};
    FakeLauncher launcher;
    FakeSessionControl session;
    FakeSystemInfo system;
    ClockSettings settings;
    AlarmTable table;
    FakeAlarmStateWriter alarmStore;
    AlarmSwitches switches{alarmStore};
    FakePresenter presenter;
    std::unique_ptr<AlarmChecker> checker;

    explicit Night(const QDateTime& start)
    {
        system.local = start;
        system.folder = QStringLiteral("/opt/horalume");
        presenter.onPresent = [this](const AlarmFiring& firing) {
            if (!firing.showsPopup)
                return;
            const int n = firing.alarm;
            if (firing.kind == AlarmFiring::Kind::Missed) {
                events << QStringLiteral("missed %1 %2").arg(n).arg(firing.due.toString(QStringLiteral("hh:mm")));
                return;
            }
            events << QStringLiteral("popup %1 %2").arg(n).arg(tickTimeText());
            fired << SecondOf(checker->lastTickTime());
        };
        checker = std::make_unique<AlarmChecker>(table, switches, sound, launcher, session, system, 1,
                                                 [this]() -> const ClockSettings& { return settings; }, presenter);
        sound.timeText = [this] { return tickTimeText(); };
    }

    // The time of day the running tick checks, "03:00:00".
    QString tickTimeText() const
    {
        return checker->lastTickTime().time().toString(QStringLiteral("hh:mm:ss"));
    }

    void setAlarm(int n, const QString& hhmm, const QString& entry = {})
    {
        AlarmRecord& alarm = table.Record(n);
        alarm.AlarmTimeH = hhmm.left(2);
        alarm.AlarmTimeM = hhmm.right(2);
        alarm.RebuildTimeText();
        alarm.AlarmFile = entry;
        switches.setOn(n, true, false);
    }

    // As the 500 ms timer drives it until the clock reaches `end`: a tick due while the previous one
    // still runs comes once, when the thread is free; none is made up. The wall clock and the monotonic
    // clock move alike, through the zone's change of offset as through any other second.
    void runUntil(const QDateTime& end)
    {
        QDateTime due = system.local;
        while (due < end) {
            if (system.local < due)
                system.advance(system.local.msecsTo(due));
            const QDateTime began = system.local;
            checker->tick();
            due = began.addMSecs(500);
        }
    }
};

// The dates local time skips a span in 2027, each with a reading that is skipped and one that is not.
struct SkipDay {
    const char* zone;
    QDate date;
    QTime skipped;
    QTime shown;
};
const SkipDay Berlin{"Europe/Berlin", QDate(2027, 3, 28), QTime(2, 30), QTime(3, 0)};
const SkipDay NewYork{"America/New_York", QDate(2027, 3, 14), QTime(2, 30), QTime(3, 0)};
// Half an hour forward: 02:00 becomes 02:30.
const SkipDay LordHowe{"Australia/Lord_Howe", QDate(2027, 10, 3), QTime(2, 15), QTime(2, 30)};

} // namespace

class TestAlarmSkippedTime : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void alarmFiresOnceWhenLocalTimeResumes_data();
    void alarmFiresOnceWhenLocalTimeResumes();
    void skippedHourAsTheTimerSeesIt();
    void sleepOverTheSkippedHour_data();
    void sleepOverTheSkippedHour();
    void sleepOverTheFirstPassOfTheRepeatedHour();
    void nextAlarmLineNamesTheRealMoment_data();
    void nextAlarmLineNamesTheRealMoment();
    void serviceShowsTheAlarmOnTime();
};

void TestAlarmSkippedTime::initTestCase()
{
    // The table rests on the zones' rules: the skipped reading must not exist that day, the shown one must.
    for (const SkipDay& day : {Berlin, NewYork, LordHowe}) {
        const QTimeZone zone = Zone(day.zone);
        QVERIFY2(zone.isValid(), day.zone);
        const QDateTime skipped(day.date, day.skipped, zone);
        QVERIFY2(!skipped.isValid() || skipped.time() != day.skipped, day.zone);
        QCOMPARE(QDateTime(day.date, day.shown, zone).time(), day.shown);
    }
}

void TestAlarmSkippedTime::alarmFiresOnceWhenLocalTimeResumes_data()
{
    // The clock runs from `start` for `minutes` of real time; the alarm is set for `alarm` on the weekdays
    // `days` (Sunday first) with an address as its Execute entry; `fired`: the second of every popup.
    QTest::addColumn<QDateTime>("start");
    QTest::addColumn<int>("minutes");
    QTest::addColumn<QString>("alarm");
    QTest::addColumn<QString>("days");
    QTest::addColumn<QStringList>("fired");
    const auto row = [](const char* name, const SkipDay& day, const char* alarm, const QStringList& fired,
                        const char* days = "1111111") {
        QTest::newRow(name) << At(day.zone, day.date, QTime(1, 58, 55)) << 35 << QString::fromLatin1(alarm)
                            << QString::fromLatin1(days) << fired;
    };
    // 02:00 CET becomes 03:00 CEST.
    row("Berlin, before the gap", Berlin, "01:59", {"2027-03-28T01:59:00+01:00"});
    row("Berlin, first skipped minute", Berlin, "02:00", {"2027-03-28T03:00:00+02:00"});
    row("Berlin, inside the gap", Berlin, "02:30", {"2027-03-28T03:00:00+02:00"});
    row("Berlin, last skipped minute", Berlin, "02:59", {"2027-03-28T03:00:00+02:00"});
    row("Berlin, where time resumes", Berlin, "03:00", {"2027-03-28T03:00:00+02:00"});
    row("Berlin, after the gap", Berlin, "03:30", {"2027-03-28T03:30:00+02:00"});
    // 2027-03-28 is a Sunday: the weekday of the date the alarm was due decides.
    row("Berlin, inside the gap, not on Sundays", Berlin, "02:30", {}, "0111111");
    row("Berlin, inside the gap, Sundays only", Berlin, "02:30", {"2027-03-28T03:00:00+02:00"}, "1000000");
    // 02:00 EST becomes 03:00 EDT.
    row("New York, before the gap", NewYork, "01:59", {"2027-03-14T01:59:00-05:00"});
    row("New York, first skipped minute", NewYork, "02:00", {"2027-03-14T03:00:00-04:00"});
    row("New York, inside the gap", NewYork, "02:30", {"2027-03-14T03:00:00-04:00"});
    row("New York, where time resumes", NewYork, "03:00", {"2027-03-14T03:00:00-04:00"});
    row("New York, after the gap", NewYork, "03:30", {"2027-03-14T03:30:00-04:00"});
    // 02:00 at +10:30 becomes 02:30 at +11:00.
    row("Lord Howe, before the gap", LordHowe, "01:59", {"2027-10-03T01:59:00+10:30"});
    row("Lord Howe, first skipped minute", LordHowe, "02:00", {"2027-10-03T02:30:00+11:00"});
    row("Lord Howe, inside the gap", LordHowe, "02:15", {"2027-10-03T02:30:00+11:00"});
    row("Lord Howe, last skipped minute", LordHowe, "02:29", {"2027-10-03T02:30:00+11:00"});
    row("Lord Howe, where time resumes", LordHowe, "02:30", {"2027-10-03T02:30:00+11:00"});
    row("Lord Howe, after the gap", LordHowe, "02:45", {"2027-10-03T02:45:00+11:00"});
    // The end of daylight saving time shows 02:00 to 03:00 twice: the alarm goes off on the first pass only.
    // (From 02:29:50 CEST: a reading in the repeated hour alone stands for its second pass.)
    QTest::newRow("Berlin, the repeated hour in October")
        << QDateTime(QDate(2027, 10, 31), QTime(0, 29, 50), Qt::UTC).toTimeZone(Zone("Europe/Berlin")) << 62
        << "02:30" << "1111111"
        << QStringList{"2027-10-31T02:30:00+02:00"};
}

void TestAlarmSkippedTime::alarmFiresOnceWhenLocalTimeResumes()
{
    QFETCH(QDateTime, start);
    QFETCH(int, minutes);
    QFETCH(QString, alarm);
    QFETCH(QString, days);
    QFETCH(QStringList, fired);
    Night night(start);
    night.setAlarm(2, alarm, QStringLiteral("mailto:me@example.org"));
    for (int d = 0; d < 7; ++d)
        night.table.Record(2).DayOn[std::size_t(d)] = qint16(days.at(d).digitValue());
    night.runUntil(start.addSecs(minutes * 60));
    QCOMPARE(night.fired, fired);
    QCOMPARE(night.events.filter(QStringLiteral("missed")), QStringList{});
    // Each time with all its actions, as on time.
    QCOMPARE(night.launcher.addresses, QStringList(fired.size(), QStringLiteral("mailto:me@example.org")));
}

void TestAlarmSkippedTime::skippedHourAsTheTimerSeesIt()
{
    // Berlin, chimes at every quarter: 02:00, 02:15, 02:30 and 02:45 never show and stay silent. The 02:30
    // alarm goes off at 03:00:00 in number order with the 03:00 alarm, and the full-hour chime plays in
    // the same tick.
    Night night(At("Europe/Berlin", Berlin.date, QTime(1, 44, 55)));
    night.settings.Sound = 1;
    night.settings.SoundTime = 3;
    night.setAlarm(1, QStringLiteral("02:30"), QStringLiteral("mailto:me@example.org"));
    night.setAlarm(2, QStringLiteral("03:00"));
    night.runUntil(At("Europe/Berlin", Berlin.date, QTime(3, 16)));
    QCOMPARE(night.events, (QStringList{"chime Hrl_Qua2.wav 01:45:00", "popup 1 03:00:00", "popup 2 03:00:00",
                                        "chime Hrl_Full.wav 03:00:00", "chime Hrl_Qua1.wav 03:15:00"}));
    QCOMPARE(night.launcher.addresses, QStringList{"mailto:me@example.org"});
    QCOMPARE(night.presenter.firings.size(), 2);
    QCOMPARE(night.presenter.firings.last().alarm, 2);
}

void TestAlarmSkippedTime::sleepOverTheSkippedHour_data()
{
    // The machine sleeps from 01:30 CET and wakes at `wake`: an alarm due in the skipped hour counts as
    // due when local time resumed, so it shows as missed at that moment, or on time when the wake comes
    // within that second.
    QTest::addColumn<QTime>("wake");
    QTest::addColumn<QStringList>("events");
    QTest::addColumn<QStringList>("run");
    QTest::newRow("woken at 03:10") << QTime(3, 10) << QStringList{"missed 1 03:00"} << QStringList{};
    QTest::newRow("woken in the second time resumed at")
        << QTime(3, 0, 0, 300) << QStringList{"popup 1 03:00:00"} << QStringList{"mailto:me@example.org"};
    QTest::newRow("woken at 01:59:59, before the change")
        << QTime(1, 59, 59) << QStringList{"popup 1 03:00:00"} << QStringList{"mailto:me@example.org"};
}

void TestAlarmSkippedTime::sleepOverTheSkippedHour()
{
    QFETCH(QTime, wake);
    QFETCH(QStringList, events);
    QFETCH(QStringList, run);
    Night night(At("Europe/Berlin", Berlin.date, QTime(1, 29, 59)));
    night.setAlarm(1, QStringLiteral("02:30"), QStringLiteral("mailto:me@example.org"));
    night.runUntil(At("Europe/Berlin", Berlin.date, QTime(1, 30, 1)));
    night.checker->preparingForSleep();
    night.system.local = At("Europe/Berlin", Berlin.date, wake); // the monotonic clock stood still
    night.checker->resumed();
    night.runUntil(night.system.local.addSecs(90));
    QCOMPARE(night.events, events);
    QCOMPARE(night.launcher.addresses, run);
}

void TestAlarmSkippedTime::sleepOverTheFirstPassOfTheRepeatedHour()
{
    // Asleep from 02:00 to 02:45 CEST on the night 02:00 to 03:00 shows twice: the alarm's time went by
    // on the first pass, so it shows as missed on waking, and the second pass of 02:30 brings nothing.
    const QDateTime cest = QDateTime(QDate(2027, 10, 31), QTime(0, 0), Qt::UTC).toTimeZone(Zone("Europe/Berlin"));
    Night night(cest.addSecs(-5));
    night.setAlarm(1, QStringLiteral("02:30"), QStringLiteral("mailto:me@example.org"));
    night.runUntil(cest.addSecs(2));
    night.checker->preparingForSleep();
    night.system.local = cest.addSecs(45 * 60); // the monotonic clock stood still
    night.checker->resumed();
    night.runUntil(At("Europe/Berlin", QDate(2027, 10, 31), QTime(2, 31))); // read as CET
    QCOMPARE(night.events, QStringList{"missed 1 02:30"});
    QVERIFY(night.launcher.addresses.isEmpty());
}

void TestAlarmSkippedTime::nextAlarmLineNamesTheRealMoment_data()
{
    QTest::addColumn<QDateTime>("now");
    QTest::addColumn<QString>("alarm");
    QTest::addColumn<QString>("line");
    const auto evening = [](const SkipDay& day) { return At(day.zone, day.date.addDays(-1), QTime(22, 0)); };
    QTest::newRow("Berlin, inside the gap") << evening(Berlin) << "02:30" << "Next alarm: Sun 03:00";
    QTest::newRow("Berlin, first skipped minute") << evening(Berlin) << "02:00" << "Next alarm: Sun 03:00";
    QTest::newRow("Berlin, before the gap") << evening(Berlin) << "01:30" << "Next alarm: Sun 01:30";
    QTest::newRow("Berlin, after the gap") << evening(Berlin) << "03:30" << "Next alarm: Sun 03:30";
    QTest::newRow("New York, inside the gap") << evening(NewYork) << "02:30" << "Next alarm: Sun 03:00";
    QTest::newRow("Lord Howe, inside the gap") << evening(LordHowe) << "02:15" << "Next alarm: Sun 02:30";
    QTest::newRow("Lord Howe, after the gap") << evening(LordHowe) << "02:45" << "Next alarm: Sun 02:45";
    QTest::newRow("Berlin, once it went off")
        << At("Europe/Berlin", Berlin.date, QTime(3, 0, 5)) << "02:30" << "Next alarm: Mon 02:30";
    // The end of daylight saving time: the alarm goes off on the first pass of 02:30 only.
    const QDateTime october = At("Europe/Berlin", QDate(2027, 10, 31), QTime(0, 0));
    QTest::newRow("Berlin, before the repeated hour") << october << "02:30" << "Next alarm: Sun 02:30";
    QTest::newRow("Berlin, in the repeated hour, once it went off")
        << october.addSecs(2 * 3600 + 40 * 60) << "02:30" << "Next alarm: Mon 02:30"; // 02:40 CEST
}

void TestAlarmSkippedTime::nextAlarmLineNamesTheRealMoment()
{
    QFETCH(QDateTime, now);
    QFETCH(QString, alarm);
    QFETCH(QString, line);
    QLocale::setDefault(QLocale(QStringLiteral("en_US")));
    FakeSound sound;
    FakeLauncher launcher;
    FakeSessionControl session;
    FakeSystemInfo system;
    system.local = now;
    ClockSettings settings;
    FakePresenter presenter;
    AlarmService service(sound, launcher, session, system, 1, settings, presenter);
    AlarmRecord& record = service.record(4);
    record.AlarmTimeH = alarm.left(2);
    record.AlarmTimeM = alarm.right(2);
    record.RebuildTimeText();
    service.switches().setOn(4, true, false);
    QCOMPARE(service.nextAlarmLine(), line);
}

void TestAlarmSkippedTime::serviceShowsTheAlarmOnTime()
{
    // The tray tip announces 03:00 the evening before; at 03:00:00 the service shows one popup without
    // the missed mark, and the tip moves on to the next day.
    QLocale::setDefault(QLocale(QStringLiteral("en_US")));
    FakeSound sound;
    FakeLauncher launcher;
    FakeSessionControl session;
    FakeSystemInfo system;
    system.local = At("Europe/Berlin", Berlin.date.addDays(-1), QTime(23, 0));
    ClockSettings settings;
    FakePresenter presenter;
    AlarmService service(sound, launcher, session, system, 1, settings, presenter);
    QStringList popups;
    presenter.onPresent = [&](const AlarmFiring& firing) {
        popups << QStringLiteral("%1 %2").arg(firing.alarm).arg(SecondOf(system.local))
                + (firing.kind == AlarmFiring::Kind::Missed ? QStringLiteral(" missed") : QString());
    };
    AlarmRecord& record = service.record(1);
    record.AlarmTimeH = QStringLiteral("02");
    record.AlarmTimeM = QStringLiteral("30");
    record.RebuildTimeText();
    service.switches().setOn(1, true, false);
    QCOMPARE(service.nextAlarmLine(), QStringLiteral("Next alarm: Sun 03:00"));
    system.local = At("Europe/Berlin", Berlin.date, QTime(1, 59, 58));
    const QDateTime end = At("Europe/Berlin", Berlin.date, QTime(3, 2));
    while (system.local < end) {
        service.tick();
        system.advance(500);
    }
    QCOMPARE(popups, QStringList{"1 2027-03-28T03:00:00+02:00"});
    QCOMPARE(service.nextAlarmLine(), QStringLiteral("Next alarm: Mon 02:30"));
}

QTEST_MAIN(TestAlarmSkippedTime)
#include "test_alarm_skipped_time.moc"
