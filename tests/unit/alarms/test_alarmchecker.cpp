/*
 * Tests for AlarmChecker, run through a Rig of fakes that writes one ordered event log of what
 * each tick did: popups, sounds, beeps, sleeps, deferred continuations, "done" and exits. Rig
 * wraps the fake sound and system info in logging decorators. It routes the checker's presenter
 * callbacks and its run-later requests into its own fields, and it acts as the 500 ms timer by
 * moving the fake clock between ticks and running continuations as they fall due. The tests cover
 * the pure helpers (time of day, weekday number, chime file), the firing rules, alarms one second
 * apart, chimes, exit commands, a clock set back or forward, and sleep and wake. Each test sets
 * alarms and the clock with setAlarm and at before tick or runTimer. Continuations run only
 * through runLaterUntil, settle or runTimer.
 */
#include "alarms/run/AlarmChecker.h"
#include "alarms/model/AlarmSwitches.h"
#include "core/ClockSettings.h"
#include "fakes/Fakes.h"
#include "unit/alarms/FakePresenter.h"
#include "fakes/FakeAlarmStateWriter.h"

#include <QtTest>
#include <memory>

using namespace horalume;

namespace {

// One log of what the tick did, in order, across the fakes.
struct EventLog {
    // Tests compare this whole list, so any entry added, dropped or reordered by the checker fails
    // them.
    QStringList events;
};

// Forwards every Sound call to the FakeSound and logs only play and beep, so the log shows where
// sounds start relative to popups; fileExtensions answers empty instead of forwarding.
class LoggedSound final : public Sound {
public:
    LoggedSound(FakeSound& fake, EventLog& log)
        : fake_(fake)
        , log_(log)
    {
    }
    int deviceCount() override { return fake_.deviceCount(); }
    bool isSoundFile(const QString& path) override { return fake_.isSoundFile(path); }
    SoundId play(const QString& path) override
    {
        // Logged before forwarding, so the entry keeps its place even if the fake's play fails.
        log_.events << QStringLiteral("play ") + path;
        return fake_.play(path);
    }
    void stop(SoundId id) override { fake_.stop(id); }
    bool isPlaying(SoundId id) override { return fake_.isPlaying(id); }
    SoundId beep() override
    {
        log_.events << QStringLiteral("beep");
        return fake_.beep();
    }
    QStringList fileExtensions() override { return {}; }

private:
    FakeSound& fake_;
    EventLog& log_;
};

// Forwards to the FakeSystemInfo and logs only sleep; tests also check system.sleeps is empty to
// show no pause held the program.
class LoggedSystem final : public SystemInfo {
public:
    LoggedSystem(FakeSystemInfo& fake, EventLog& log)
        : fake_(fake)
        , log_(log)
    {
    }
    QDateTime currentLocalDateTime() override { return fake_.currentLocalDateTime(); }
    QDateTime currentUtcDateTime() override { return fake_.currentUtcDateTime(); }
    qint64 monotonicMilliseconds() override { return fake_.monotonicMilliseconds(); }
    void sleep(int ms) override
    {
        log_.events << QStringLiteral("sleep %1").arg(ms);
        fake_.sleep(ms);
    }
    QString programFolder() override { return fake_.programFolder(); }

private:
    FakeSystemInfo& fake_;
    EventLog& log_;
};

// 2024-01-08 is a Monday.
const QDate Monday(2024, 1, 8);

// Member order matters: log, sound and system are declared before loggedSound and loggedSystem,
// which bind references to them in their initializers, and alarmStore comes before switches. The
// checker is built last, in the constructor body, once everything it refers to exists.
struct Rig {
    EventLog log;
    FakeSound sound;
    FakeLauncher launcher;
    FakeSessionControl session;
    FakeSystemInfo system;
    LoggedSound loggedSound{sound, log};
    LoggedSystem loggedSystem{system, log};
    ClockSettings settings;
    AlarmTable table;
    FakeAlarmStateWriter alarmStore;
    AlarmSwitches switches{alarmStore};
    // Alarm numbers of firings that showed a popup, in order; popupTimes holds the fake wall-clock
    // time of each one.
    QVector<int> popups;
    QVector<QTime> popupTimes;
    QStringList missed; // "<alarm> <hh:mm>" of every popup shown as missed
    // Counts SessionExit::confirmed signals, so it stays 0 until the session manager answers yes.
    int exits = 0;
    // Ticks that ran to their end (no exit command ended them), each logged as "done".
    int ticksDone = 0;
    FakePresenter presenter;
    // Continuations asked for by the checker, with the moment they fall due; run by runTimer and settle.
    struct Later {
        QDateTime due;
        std::function<void()> then;
    };
    // Kept unsorted; runLaterUntil picks the earliest due entry each round.
    QVector<Later> later;
    std::unique_ptr<AlarmChecker> checker;

    // waveDevices goes straight to the checker; chimeNeedsSwitchAndDevice passes 0 to show that no
    // device means no chime.
    explicit Rig(int waveDevices = 1)
    {
        // Chime paths come out as this folder plus the file name, for example
        // "/opt/horalume/Hrl_Full.wav".
        system.folder = QStringLiteral("/opt/horalume");
        // Gives all five records a text and a 06:00 time without switching them on; setAlarm does
        // that. RebuildTimeText must follow any change to hour or minute, since it recomputes both
        // AlarmTimeText and TimeOfDay.
        for (int n = 1; n <= 5; ++n) {
            table.Record(n).AlarmText = QStringLiteral("Alarm (%1)").arg(n);
            table.Record(n).AlarmTimeH = QStringLiteral("06");
            table.Record(n).AlarmTimeM = QStringLiteral("00");
            table.Record(n).RebuildTimeText();
        }
        // Firings that show no popup are left out of popups and the log; presenter.firings still
        // records every firing.
        presenter.onPresent = [this](const AlarmFiring& firing) {
            if (!firing.showsPopup)
                return;
            const int n = firing.alarm;
            popups << n;
            popupTimes << system.local.time();
            if (firing.kind == AlarmFiring::Kind::Missed) {
                // Formats the alarm number and its due time, for example alarm 2 due at 07:30
                // gives "2 07:30".
                missed << QStringLiteral("%1 %2").arg(n).arg(firing.due.toString(QStringLiteral("hh:mm")));
                log.events << QStringLiteral("missed %1").arg(n);
            } else {
                log.events << QStringLiteral("popup %1").arg(n);
            }
        };
        // Called when a popup takes over a sound the checker started; logs "popup n owns sound
        // id".
        presenter.onKeep = [this](int n, SoundId id) {
            log.events << QStringLiteral("popup %1 owns sound %2").arg(n).arg(id);
        };
        // Does not run the continuation. It stores it with a due time of the current wall clock
        // plus ms, for example 07:30:00.100 plus 1000 gives 07:30:01.100, which is the second
        // popup time in twoAlarmsInOneSecond.
        const auto runLater = [this](int ms, std::function<void()> then) {
            log.events << QStringLiteral("later %1").arg(ms);
            later.append({system.local.addMSecs(ms), std::move(then)});
        };
        // Settings are passed as a getter returning a reference to rig.settings, so changes made
        // between ticks are seen by the next tick (chimeSettingsAreLive).
        checker = std::make_unique<AlarmChecker>(table, switches, loggedSound, launcher, session, loggedSystem,
                                                 waveDevices, [this]() -> const ClockSettings& { return settings; },
                                                 presenter, runLater);
        // No context object is given, so the lambda lives as long as the connection; it counts and
        // logs each confirmed exit.
        QObject::connect(&checker->sessionExit(), &SessionExit::confirmed, [this] {
            ++exits;
            log.events << QStringLiteral("exit");
        });
    }

    // Nothing the Execute entries could have done: no program, document, address, sound, beep or exit.
    bool nothingRun() const
    {
        // Covers every outlet an Execute entry or exit command could use: launcher programs,
        // documents and addresses, played sounds, beeps and session calls.
        return launcher.programs.isEmpty() && launcher.documents.isEmpty() && launcher.addresses.isEmpty()
            && sound.played.isEmpty() && sound.beeps == 0 && session.calls.isEmpty();
    }

    // Leaves DayOn as the table has it. The switch is set through AlarmSwitches, which writes to
    // alarmStore, not to the record.
    void setAlarm(int n, const QString& h, const QString& m, bool on = true)
    {
        table.Record(n).AlarmTimeH = h;
        table.Record(n).AlarmTimeM = m;
        table.Record(n).RebuildTimeText();
        switches.setOn(n, on, false);
    }

    // Assigns the wall clock directly without advance, so, as sleepAndWake relies on, the
    // monotonic clock does not move; tests use this to set the clock back or forward.
    void at(const QDate& date, const QTime& time) { system.local = QDateTime(date, time); }

    // One tick; a tick that ran to its end logs "done".
    AlarmChecker::TickOutcome tick()
    {
        // Only Continued counts as a finished tick; ExitRequested leaves no "done" in the log.
        const AlarmChecker::TickOutcome outcome = checker->tick();
        if (outcome == AlarmChecker::TickOutcome::Continued) {
            ++ticksDone;
            log.events << QStringLiteral("done");
        }
        return outcome;
    }

    // Runs, in order, the continuations due by `until`, the clock moved to each one's moment.
    void runLaterUntil(const QDateTime& until)
    {
        // Loops because a continuation may ask for another; each round takes the earliest due
        // entry, and on a tie the one asked for first, since min_element returns the first
        // minimum.
        for (;;) {
            auto next = std::min_element(later.begin(), later.end(),
                                         [](const Later& a, const Later& b) { return a.due < b.due; });
            if (next == later.end() || next->due > until)
                return;
            // Copied before erase because erase invalidates next, and then() may append to later
            // and reallocate it.
            const Later due = *next;
            later.erase(next);
            // The clock only moves forward: a continuation already overdue runs at the current
            // time.
            if (system.local < due.due)
                system.advance(system.local.msecsTo(due.due));
            due.then();
        }
    }
    // Runs every continuation asked for, also those they ask for in turn.
    void settle() { runLaterUntil(QDateTime(QDate(9999, 1, 1), QTime(0, 0))); }

    // Drives the checker like the 500 ms timer for a number of ticks or until the wall clock reaches
    // `end`, with the continuations that fall due in between: a tick that falls due while the previous one
    // still runs is delivered once, as soon as the thread is free; none is made up. Time passes meanwhile:
    // the wall clock and the monotonic clock move alike.
    void runTimer(int ticks, const QDateTime& end = QDateTime())
    {
        // Each next tick is due 500 ms after the previous one began, not after it ended. If a tick
        // or its continuations moved the clock past that point, the next tick runs at once with no
        // wait, and missed ticks are not repeated.
        QDateTime due = system.local;
        // With a valid end, ticks run while their due time is before end, for example 11:59:59.700
        // to 12:00:06 gives ticks at 59.7, 00.2 and so on through 05.7, 13 in all. Otherwise
        // exactly `ticks` ticks run.
        for (int i = 0; end.isValid() ? due < end : i < ticks; ++i) {
            // Continuations due by this tick's moment run before it, so a deferred popup due at
            // the same instant comes first.
            runLaterUntil(due);
            if (system.local < due)
                system.advance(system.local.msecsTo(due));
            const QDateTime began = system.local;
            tick();
            due = began.addMSecs(500);
        }
    }
    void runUntil(const QDateTime& end) { runTimer(0, end); }
};

} // namespace

class TestAlarmChecker : public QObject {
    Q_OBJECT
private slots:
    void alarmTimeOfDay_data();
    void alarmTimeOfDay();
    void weekdayNumber_data();
    void weekdayNumber();
    void firesOnlyWhenAllConditionsHold_data();
    void firesOnlyWhenAllConditionsHold();
    void firesOnceInItsSecond();
    void switchedOnAfterItsSecondWaitsForTheNextDay();
    void twoAlarmsInOneSecond();
    void fiveAlarmsFollowOneAnother();
    void firingAlarmWithoutActionsStillPauses();
    void actionsRunInOrder();
    void exitCommandEndsTheTick();
    void unavailableExitCommandIsIgnored();
    void chimeFile_data();
    void chimeFile();
    void alarmThenFullHourChime();
    void chimePlaysOncePerMoment();
    void chimeNeedsSwitchAndDevice();
    void chimeSettingsAreLive();
    void chimePlaysWhileAnAlarmSoundPlays();
    void soundBelongsToThePopupShownWithIt_data();
    void soundBelongsToThePopupShownWithIt();
    void nothingDueDoesNothing();
    void repeatedLocalTimeGoesOffOnce_data();
    void repeatedLocalTimeGoesOffOnce();
    void setBackAcrossMidnightGoesOffOnce();
    void forwardJumpShowsMissedAlarmsAndRunsNothing_data();
    void forwardJumpShowsMissedAlarmsAndRunsNothing();
    void howFarBackMissedAlarmsReach_data();
    void howFarBackMissedAlarmsReach();
    void sleepAndWake_data();
    void sleepAndWake();
};

// Only exactly two digits each, hour 00 to 23 and minute 00 to 59, give a time; every other form
// gives an invalid QTime.
void TestAlarmChecker::alarmTimeOfDay_data()
{
    QTest::addColumn<QString>("hour");
    QTest::addColumn<QString>("minute");
    QTest::addColumn<QTime>("time"); // invalid: the alarm never goes off
    QTest::newRow("midnight") << "00" << "00" << QTime(0, 0);
    QTest::newRow("two digits") << "07" << "05" << QTime(7, 5);
    QTest::newRow("last minute") << "23" << "59" << QTime(23, 59);
    QTest::newRow("one-digit hour") << "7" << "30" << QTime();
    QTest::newRow("one-digit minute") << "07" << "5" << QTime();
    QTest::newRow("hour 24") << "24" << "00" << QTime();
    QTest::newRow("minute 60") << "07" << "60" << QTime();
    QTest::newRow("space") << " 7" << "30" << QTime();
    QTest::newRow("sign") << "+7" << "30" << QTime();
    QTest::newRow("empty") << "" << "" << QTime();
}

// The checker compares the alarm's time of day, worked out with its time text; the text itself is shown
// and stored, so it must not change.
void TestAlarmChecker::alarmTimeOfDay()
{
    QFETCH(QString, hour);
    QFETCH(QString, minute);
    QFETCH(QTime, time);
    AlarmRecord record;
    record.AlarmTimeH = hour;
    record.AlarmTimeM = minute;
    record.RebuildTimeText();
    // The text is kept exactly as typed with ":00" appended even when the time is invalid, for
    // example "7" and "30" give "7:30:00".
    QCOMPARE(record.AlarmTimeText, hour + QLatin1Char(':') + minute + QStringLiteral(":00"));
    QCOMPARE(record.TimeOfDay, time);
    // The free function must agree with the TimeOfDay cached by RebuildTimeText.
    QCOMPARE(AlarmTimeOfDay(record), time);
}

void TestAlarmChecker::weekdayNumber_data()
{
    QTest::addColumn<QDate>("date");
    QTest::addColumn<int>("weekday");
    // Sunday counts as 1 and Saturday as 7.
    QTest::newRow("Sunday") << QDate(2024, 1, 7) << 1;
    QTest::newRow("Monday") << QDate(2024, 1, 8) << 2;
    QTest::newRow("Wednesday") << QDate(2024, 1, 10) << 4;
    QTest::newRow("Saturday") << QDate(2024, 1, 13) << 7;
}

void TestAlarmChecker::weekdayNumber()
{
    QFETCH(QDate, date);
    QFETCH(int, weekday);
    QCOMPARE(WeekdayNumber(date), weekday);
}

void TestAlarmChecker::firesOnlyWhenAllConditionsHold_data()
{
    QTest::addColumn<QString>("hour");
    QTest::addColumn<QString>("minute");
    QTest::addColumn<bool>("switchOn");
    QTest::addColumn<int>("mondayFlag");
    QTest::addColumn<QTime>("now");
    QTest::addColumn<bool>("fires");
    // An alarm fires anywhere within its second hh:mm:00, from .000 to .999, and not a millisecond
    // before or after; only a day flag of exactly 1 counts as on.
    QTest::newRow("due") << "07" << "30" << true << 1 << QTime(7, 30, 0, 100) << true;
    QTest::newRow("end of second 00") << "07" << "30" << true << 1 << QTime(7, 30, 0, 999) << true;
    QTest::newRow("second 01") << "07" << "30" << true << 1 << QTime(7, 30, 1) << false;
    QTest::newRow("second 59 before") << "07" << "30" << true << 1 << QTime(7, 29, 59, 999) << false;
    QTest::newRow("switch off") << "07" << "30" << false << 1 << QTime(7, 30, 0) << false;
    QTest::newRow("weekday flag 0") << "07" << "30" << true << 0 << QTime(7, 30, 0) << false;
    QTest::newRow("weekday flag 2 is inactive") << "07" << "30" << true << 2 << QTime(7, 30, 0) << false;
    QTest::newRow("weekday flag -1 is inactive") << "07" << "30" << true << -1 << QTime(7, 30, 0) << false;
    QTest::newRow("one-digit hour never fires") << "7" << "30" << true << 1 << QTime(7, 30, 0) << false;
    QTest::newRow("one-digit minute never fires") << "07" << "5" << true << 1 << QTime(7, 5, 0) << false;
    QTest::newRow("midnight") << "00" << "00" << true << 1 << QTime(0, 0, 0) << true;
}

void TestAlarmChecker::firesOnlyWhenAllConditionsHold()
{
    QFETCH(QString, hour);
    QFETCH(QString, minute);
    QFETCH(bool, switchOn);
    QFETCH(int, mondayFlag);
    QFETCH(QTime, now);
    QFETCH(bool, fires);
    Rig rig;
    rig.setAlarm(3, hour, minute, switchOn);
    // All days cleared, then index 1 set; a Monday tick reads that flag and a Sunday tick does
    // not.
    rig.table.Record(3).DayOn.fill(0);
    rig.table.Record(3).DayOn[1] = qint16(mondayFlag);
    rig.at(Monday, now);
    rig.tick();
    QCOMPARE(rig.popups, fires ? QVector<int>{3} : QVector<int>{});
    // A single firing neither sleeps nor defers anything.
    QVERIFY(rig.system.sleeps.isEmpty());
    QVERIFY(rig.later.isEmpty()); // a lone alarm has nothing to wait for
    QCOMPARE(rig.ticksDone, 1);

    // Only today's flag counts: the same alarm on Sunday, Monday-only, never fires.
    Rig sunday;
    sunday.setAlarm(3, hour, minute, switchOn);
    sunday.table.Record(3).DayOn.fill(0);
    sunday.table.Record(3).DayOn[1] = qint16(mondayFlag);
    sunday.at(Monday.addDays(-1), now);
    sunday.tick();
    QVERIFY(sunday.popups.isEmpty());
}

void TestAlarmChecker::firesOnceInItsSecond()
{
    // Ticks at 59.1, 59.6, 00.1, 00.6, 01.1, 01.6, 02.1 and 02.6, so the last tick time reads
    // 07:30:02.
    Rig rig;
    rig.setAlarm(1, QStringLiteral("07"), QStringLiteral("30"));
    rig.at(Monday, QTime(7, 29, 59, 100));
    // Ticks at 59.1, 59.6, then 07:30:00.1 fires; nothing holds the program, and the tick at 07:30:00.6
    // sees the same second without firing again.
    rig.runTimer(8);
    QCOMPARE(rig.popups, QVector<int>{1});
    QVERIFY(rig.system.sleeps.isEmpty());
    QCOMPARE(rig.ticksDone, 8);
    QCOMPARE(rig.checker->lastTickTime().time().toString(QStringLiteral("hh:mm:ss")), QStringLiteral("07:30:02"));

    // A tick that does fall at 07:30:00.6 (no pause, no merge: the clock set back) still does not fire it
    // again: the moment has gone off.
    rig.at(Monday, QTime(7, 30, 0, 600));
    rig.tick();
    QCOMPARE(rig.popups, QVector<int>{1});
}

void TestAlarmChecker::switchedOnAfterItsSecondWaitsForTheNextDay()
{
    Rig rig;
    rig.setAlarm(1, QStringLiteral("07"), QStringLiteral("30"), false);
    rig.at(Monday, QTime(7, 29, 59, 500));
    // With the switch off the moment passes without firing, and switching on at 07:30:05 does not
    // make it fire late that day.
    rig.runTimer(3); // 59.5, 00.0, 00.5 with the switch off
    rig.at(Monday, QTime(7, 30, 5));
    rig.switches.setOn(1, true, false);
    rig.runTimer(4);
    QVERIFY(rig.popups.isEmpty());
    rig.at(Monday.addDays(1), QTime(7, 30, 0, 200));
    rig.tick();
    QCOMPARE(rig.popups, QVector<int>{1});
}

void TestAlarmChecker::twoAlarmsInOneSecond()
{
    // Alarm 4 is set before alarm 2, but the lower number fires first.
    Rig rig;
    rig.setAlarm(4, QStringLiteral("07"), QStringLiteral("30"));
    rig.setAlarm(2, QStringLiteral("07"), QStringLiteral("30"));
    rig.at(Monday, QTime(7, 30, 0, 100));
    rig.tick();
    // The tick ends at once; alarm 4 follows a second later, its popup showing the same alarm time.
    QCOMPARE(rig.log.events, (QStringList{"popup 2", "later 1000", "done"}));
    // The tick does not move the clock; only settle moves it one second forward for the deferred
    // alarm.
    QCOMPARE(rig.system.local.time(), QTime(7, 30, 0, 100));
    rig.settle();
    QCOMPARE(rig.log.events, (QStringList{"popup 2", "later 1000", "done", "popup 4"}));
    QCOMPARE(rig.presenter.firings.last().alarm, 4);
    QCOMPARE(rig.popupTimes, (QVector<QTime>{QTime(7, 30, 0, 100), QTime(7, 30, 1, 100)}));
    // The deferred popup is not a tick, so the last tick time stays at 07:30:00.
    QCOMPARE(rig.checker->lastTickTime().time().toString(QStringLiteral("hh:mm:ss")), QStringLiteral("07:30:00"));
}

void TestAlarmChecker::fiveAlarmsFollowOneAnother()
{
    Rig rig;
    // AlarmFileOn "0" on all five means no action runs; only the popups are shown.
    for (int n = 5; n >= 1; --n) {
        rig.setAlarm(n, QStringLiteral("12"), QStringLiteral("00"));
        rig.table.Record(n).AlarmFileOn = QStringLiteral("0");
    }
    rig.at(Monday, QTime(11, 59, 59, 700));
    rig.runUntil(QDateTime(Monday, QTime(12, 0, 6)));
    QCOMPARE(rig.popups, (QVector<int>{1, 2, 3, 4, 5}));
    // Popups come one second apart from 12:00:00.200, although ticks come every 500 ms.
    QCOMPARE(rig.popupTimes, (QVector<QTime>{QTime(12, 0, 0, 200), QTime(12, 0, 1, 200), QTime(12, 0, 2, 200),
                                             QTime(12, 0, 3, 200), QTime(12, 0, 4, 200)}));
    QCOMPARE(rig.presenter.firings.last().alarm, 5);
    // Every tick came on time meanwhile, 59.7 to 05.7: nothing held the program.
    QVERIFY(rig.system.sleeps.isEmpty());
    // Ticks from 59.7 through 05.7 at 500 ms steps make 13.
    QCOMPARE(rig.ticksDone, 13);
    QVERIFY(rig.later.isEmpty());
}

void TestAlarmChecker::firingAlarmWithoutActionsStillPauses()
{
    Rig rig;
    rig.setAlarm(1, QStringLiteral("07"), QStringLiteral("30"));
    // Alarm 1 has its popup and Execute off, so it logs nothing and the address is never opened.
    rig.table.Record(1).AlarmTextOn = QStringLiteral("0");
    rig.table.Record(1).AlarmFile = QStringLiteral("http://example.org/");
    rig.table.Record(1).AlarmFileOn = QStringLiteral("0");
    rig.setAlarm(2, QStringLiteral("07"), QStringLiteral("30"));
    rig.table.Record(2).AlarmFileOn = QStringLiteral("0");
    rig.at(Monday, QTime(7, 30, 0));
    rig.tick();
    // Alarm 1 fired silently, yet alarm 2 still waits the full second before its popup.
    QCOMPARE(rig.log.events, (QStringList{"later 1000", "done"}));
    QVERIFY(rig.launcher.addresses.isEmpty());
    // Handed on all the same, as a firing that shows nothing and runs nothing.
    QCOMPARE(rig.presenter.firings, (QVector<AlarmFiring>{{1, AlarmFiring::Kind::OnTime, {}, false, false}}));
    rig.settle();
    QCOMPARE(rig.log.events, (QStringList{"later 1000", "done", "popup 2"}));
}

void TestAlarmChecker::actionsRunInOrder()
{
    Rig rig;
    rig.setAlarm(1, QStringLiteral("07"), QStringLiteral("30"));
    // An address entry goes to the launcher as an address; the parameter plays no part.
    rig.table.Record(1).AlarmFile = QStringLiteral("mailto:someone@example.org");
    rig.table.Record(1).AlarmParameter = QStringLiteral("ignored for addresses");
    // Execute on with an empty entry: nothing runs, not even a beep.
    rig.setAlarm(2, QStringLiteral("07"), QStringLiteral("30"));
    rig.at(Monday, QTime(7, 30, 0));
    // An empty entry with Execute on must run nothing and must not beep either.
    rig.table.Record(2).AlarmFile.clear();
    rig.tick();
    rig.settle();
    QCOMPARE(rig.log.events, (QStringList{"popup 1", "later 1000", "done", "popup 2"}));
    QCOMPARE(rig.launcher.addresses, QStringList{"mailto:someone@example.org"});
    QCOMPARE(rig.sound.beeps, 0);
}

void TestAlarmChecker::exitCommandEndsTheTick()
{
    Rig rig;
    rig.settings.Sound = 1;
    rig.setAlarm(1, QStringLiteral("12"), QStringLiteral("00"));
    // An exit command entry; alarm 2 at the same time must never get its turn.
    rig.table.Record(1).AlarmFile = QStringLiteral("@ShutDown");
    rig.setAlarm(2, QStringLiteral("12"), QStringLiteral("00"));
    rig.at(Monday, QTime(12, 0, 0));
    // The tick reports ExitRequested, so no "done" is logged and ticksDone does not grow.
    QCOMPARE(rig.tick(), AlarmChecker::TickOutcome::ExitRequested);
    // The popup was shown first; then no pause, no later alarm, no chime, no tray refresh. The program
    // ends only once the session manager agrees.
    QCOMPARE(rig.log.events, QStringList{"popup 1"});
    QCOMPARE(rig.session.calls, QStringList{"powerOff"});
    QCOMPARE(rig.exits, 0);
    // Only the session's answer confirms the exit; before it, exits stays 0.
    QVERIFY(rig.session.answer(true));
    QCOMPARE(rig.log.events, (QStringList{"popup 1", "exit"}));
    QCOMPARE(rig.exits, 1);
    QVERIFY(rig.sound.played.isEmpty());
}

void TestAlarmChecker::unavailableExitCommandIsIgnored()
{
    Rig rig;
    // With the session unavailable, exit commands are skipped and the tick goes on as with any
    // other alarm.
    rig.session.available = false;
    rig.setAlarm(1, QStringLiteral("07"), QStringLiteral("30"));
    rig.table.Record(1).AlarmFile = QStringLiteral("@ReBoot");
    rig.setAlarm(2, QStringLiteral("07"), QStringLiteral("30"));
    rig.table.Record(2).AlarmFile = QStringLiteral("@LogOff");
    rig.at(Monday, QTime(7, 30, 0));
    QCOMPARE(rig.tick(), AlarmChecker::TickOutcome::Continued);
    rig.settle();
    QCOMPARE(rig.log.events, (QStringList{"popup 1", "later 1000", "done", "popup 2"}));
    QVERIFY(rig.session.calls.isEmpty());
    QCOMPARE(rig.exits, 0);
}

void TestAlarmChecker::chimeFile_data()
{
    QTest::addColumn<QString>("time");
    QTest::addColumn<int>("interval");
    QTest::addColumn<QString>("file");
    // Interval 1 chimes on full hours only, 2 adds half hours, and 3 adds both quarters; only
    // second 00 counts, and intervals 0 and 4 chime never.
    QTest::newRow("full, interval 1") << "12:00:00" << 1 << "Hrl_Full.wav";
    QTest::newRow("full, interval 2") << "00:00:00" << 2 << "Hrl_Full.wav";
    QTest::newRow("full, interval 3") << "23:00:00" << 3 << "Hrl_Full.wav";
    QTest::newRow("half, interval 1") << "12:30:00" << 1 << "";
    QTest::newRow("half, interval 2") << "12:30:00" << 2 << "Hrl_Half.wav";
    QTest::newRow("half, interval 3") << "12:30:00" << 3 << "Hrl_Half.wav";
    QTest::newRow("quarter past, interval 2") << "12:15:00" << 2 << "";
    QTest::newRow("quarter past, interval 3") << "12:15:00" << 3 << "Hrl_Qua1.wav";
    QTest::newRow("quarter to, interval 3") << "12:45:00" << 3 << "Hrl_Qua2.wav";
    QTest::newRow("quarter to, interval 1") << "12:45:00" << 1 << "";
    QTest::newRow("second 01") << "12:00:01" << 3 << "";
    QTest::newRow("minute 01") << "12:01:00" << 3 << "";
    QTest::newRow("interval 0") << "12:00:00" << 0 << "";
    QTest::newRow("interval 4") << "12:00:00" << 4 << "";
}

void TestAlarmChecker::chimeFile()
{
    QFETCH(QString, time);
    QFETCH(int, interval);
    QFETCH(QString, file);
    QCOMPARE(ChimeFileName(QTime::fromString(time, QStringLiteral("hh:mm:ss")), interval), file);
}

void TestAlarmChecker::alarmThenFullHourChime()
{
    Rig rig;
    rig.settings.Sound = 1;
    rig.settings.SoundTime = 1;
    rig.setAlarm(1, QStringLiteral("12"), QStringLiteral("00"));
    // This file does not exist; the log expects a beep in its place and no play for it.
    rig.table.Record(1).AlarmFile = QStringLiteral("/nonexistent/alarm.wav");
    rig.at(Monday, QTime(12, 0, 0, 300));
    rig.tick();
    // Both in the same tick: the chime starts right after the alarm's actions, not after a pause.
    QCOMPARE(rig.log.events, (QStringList{"popup 1", "beep", "play /opt/horalume/Hrl_Full.wav", "done"}));
}

void TestAlarmChecker::chimePlaysOncePerMoment()
{
    Rig rig;
    rig.settings.Sound = 1;
    rig.settings.SoundTime = 3;
    rig.at(Monday, QTime(12, 14, 59, 200));
    // Two ticks fall in second 12:15:00, yet the quarter chime plays only once.
    rig.runTimer(4); // 59.2, 59.7, 00.2, 00.7: the fake sound takes no time
    QCOMPARE(rig.sound.played, QStringList{"/opt/horalume/Hrl_Qua1.wav"});
    // The same moment on the next day chimes again.
    rig.at(Monday.addDays(1), QTime(12, 15, 0, 100));
    rig.runTimer(2);
    QCOMPARE(rig.sound.played.size(), 2);
    rig.at(Monday.addDays(1), QTime(12, 30, 0, 100));
    rig.runTimer(2);
    QCOMPARE(rig.sound.played.last(), QStringLiteral("/opt/horalume/Hrl_Half.wav"));
    QCOMPARE(rig.sound.played.size(), 3);
}

void TestAlarmChecker::chimeNeedsSwitchAndDevice()
{
    {
        // A count of 0 wave devices stops the chime even with the switch on.
        Rig noDevice(0);
        noDevice.settings.Sound = 1;
        noDevice.at(Monday, QTime(12, 0, 0));
        noDevice.tick();
        QVERIFY(noDevice.sound.played.isEmpty());
        QCOMPARE(noDevice.ticksDone, 1);
    }
    // Only Sound equal to 1 turns the chime on.
    for (qint16 sound : {qint16(0), qint16(2), qint16(-1)}) {
        Rig off;
        off.settings.Sound = sound;
        off.at(Monday, QTime(12, 0, 0));
        off.tick();
        QVERIFY(off.sound.played.isEmpty());
    }
}

void TestAlarmChecker::chimeSettingsAreLive()
{
    Rig rig;
    rig.settings.Sound = 1;
    rig.settings.SoundTime = 1;
    rig.at(Monday, QTime(12, 30, 0));
    rig.tick();
    QVERIFY(rig.sound.played.isEmpty());
    // The first tick in 12:30:00 played nothing under interval 1, so the half-hour chime still
    // plays once the interval becomes 2 within the same second.
    rig.settings.SoundTime = 2; // the preferences' OK between two ticks
    rig.at(Monday, QTime(12, 30, 0, 500));
    rig.tick();
    QCOMPARE(rig.sound.played, QStringList{"/opt/horalume/Hrl_Half.wav"});
}

void TestAlarmChecker::chimePlaysWhileAnAlarmSoundPlays()
{
    // An alarm at 11:59 starts a sound a minute long: the chime of 12:00:00 and the alarms of 12:00 come
    // on time while it plays, and the sound plays on.
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    // A file with an upper-case WAV extension and only a RIFF header, enough for the checker to
    // play it rather than beep.
    const QString wav = dir.filePath(QStringLiteral("Long.WAV"));
    QFile file(wav);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("RIFF");
    file.close();
    Rig rig;
    rig.settings.Sound = 1;
    rig.settings.SoundTime = 1;
    rig.setAlarm(1, QStringLiteral("11"), QStringLiteral("59"));
    // Alarm 1 shows no popup and only plays the file, which the fake leaves playing.
    rig.table.Record(1).AlarmTextOn = QStringLiteral("0");
    rig.table.Record(1).AlarmFile = wav;
    rig.setAlarm(2, QStringLiteral("12"), QStringLiteral("00"));
    rig.setAlarm(3, QStringLiteral("12"), QStringLiteral("00"));
    rig.at(Monday, QTime(11, 59, 0, 100));
    rig.runUntil(QDateTime(Monday, QTime(12, 0, 2)));
    QCOMPARE(rig.sound.played, (QStringList{wav, "/opt/horalume/Hrl_Full.wav"}));
    // The first sound the fake started, id 1, is still playing after the chime and both 12:00
    // alarms.
    QVERIFY(rig.sound.isPlaying(1));
    QCOMPARE(rig.popups, (QVector<int>{2, 3}));
    QCOMPARE(rig.popupTimes, (QVector<QTime>{QTime(12, 0, 0, 100), QTime(12, 0, 1, 100)}));
    // The last tick before 12:00:02 began at 12:00:01.600.
    QCOMPARE(rig.checker->lastTickTime().time().toString(QStringLiteral("hh:mm:ss")), QStringLiteral("12:00:01"));
    QVERIFY(rig.system.sleeps.isEmpty());
}

void TestAlarmChecker::soundBelongsToThePopupShownWithIt_data()
{
    QTest::addColumn<bool>("popup");
    QTest::addColumn<QStringList>("events");
    // The sound id is handed to the popup only when a popup was shown with it.
    QTest::newRow("with a popup") << true << QStringList{"popup 1", "play @", "popup 1 owns sound 1", "done"};
    QTest::newRow("without a popup") << false << QStringList{"play @", "done"};
}

void TestAlarmChecker::soundBelongsToThePopupShownWithIt()
{
    QFETCH(bool, popup);
    QFETCH(QStringList, events);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString flac = dir.filePath(QStringLiteral("ring.flac"));
    QFile file(flac);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("fLaC");
    file.close();
    // Puts the temporary file's path in place of the "@" placeholder.
    events.replaceInStrings(QStringLiteral("@"), flac);
    Rig rig;
    rig.setAlarm(1, QStringLiteral("07"), QStringLiteral("30"));
    rig.table.Record(1).AlarmTextOn = popup ? QStringLiteral("1") : QStringLiteral("0");
    rig.table.Record(1).AlarmFile = flac;
    rig.at(Monday, QTime(7, 30, 0));
    rig.tick();
    QCOMPARE(rig.log.events, events);
}

void TestAlarmChecker::nothingDueDoesNothing()
{
    Rig rig;
    rig.settings.Sound = 1;
    rig.settings.SoundTime = 3;
    for (int n = 1; n <= 5; ++n)
        rig.setAlarm(n, QStringLiteral("07"), QStringLiteral("3%1").arg(n));
    rig.at(Monday, QTime(7, 29, 0));
    rig.runTimer(10);
    QCOMPARE(rig.log.events, QStringList(10, QStringLiteral("done")));
}

void TestAlarmChecker::repeatedLocalTimeGoesOffOnce_data()
{
    // The clock runs on from the alarm to `from`, where it is set back to `to` (the monotonic clock keeps
    // running), and runs on until the alarm's minute has passed once more.
    QTest::addColumn<QTime>("from");
    QTest::addColumn<QTime>("to");
    // Each row first runs the alarm's moment at 02:30 and the full-hour chime at 02:00, then sets
    // the clock back over one or both of them.
    QTest::newRow("end of daylight saving time") << QTime(2, 59, 59, 900) << QTime(2, 0, 0);
    QTest::newRow("set back within the minute") << QTime(2, 30, 20) << QTime(2, 29, 55);
    QTest::newRow("set back within the second") << QTime(2, 30, 1, 200) << QTime(2, 30, 0, 100);
}

void TestAlarmChecker::repeatedLocalTimeGoesOffOnce()
{
    QFETCH(QTime, from);
    QFETCH(QTime, to);
    Rig rig;
    rig.settings.Sound = 1;
    // Interval 2 gives a full chime at 02:00 and a half chime at 02:30, both of which the set back
    // passes again.
    rig.settings.SoundTime = 2; // the half-hour chime shares the alarm's moment and the rule
    rig.setAlarm(1, QStringLiteral("02"), QStringLiteral("30"));
    rig.table.Record(1).AlarmFile = QStringLiteral("mailto:me@example.org");
    rig.at(Monday, QTime(1, 59, 59, 600));
    rig.runUntil(QDateTime(Monday, from));
    rig.at(Monday, to);
    rig.runUntil(QDateTime(Monday, QTime(2, 30, 10)));
    QCOMPARE(rig.popups, QVector<int>{1});
    QCOMPARE(rig.launcher.addresses, QStringList{"mailto:me@example.org"});
    QCOMPARE(rig.sound.played, (QStringList{"/opt/horalume/Hrl_Full.wav", "/opt/horalume/Hrl_Half.wav"}));
    // A clock set back shows nothing as missed.
    QVERIFY(rig.missed.isEmpty());
    // The next day is another moment.
    rig.at(Monday.addDays(1), QTime(2, 29, 59, 600));
    // Ticks at 59.6, 00.1 and 00.6 on the next day fire the alarm and the half chime again.
    rig.runTimer(3);
    QCOMPARE(rig.popups, (QVector<int>{1, 1}));
    QCOMPARE(rig.sound.played.size(), 3);
}

void TestAlarmChecker::setBackAcrossMidnightGoesOffOnce()
{
    // The alarm goes off at 23:59, the chime at midnight, on the new day; then the clock is set back to
    // the day before and passes both moments again.
    Rig rig;
    rig.settings.Sound = 1;
    rig.settings.SoundTime = 1;
    rig.setAlarm(1, QStringLiteral("23"), QStringLiteral("59"));
    const QDate tuesday = Monday.addDays(1);
    // Monday's 23:59 alarm and the midnight chime of the new day both fire once on the first pass;
    // the second pass from the same start repeats neither.
    rig.at(Monday, QTime(23, 58, 59, 600));
    rig.runUntil(QDateTime(tuesday, QTime(0, 0, 5)));
    QCOMPARE(rig.popups, QVector<int>{1});
    QCOMPARE(rig.sound.played, QStringList{"/opt/horalume/Hrl_Full.wav"});
    rig.at(Monday, QTime(23, 58, 59, 600));
    rig.runUntil(QDateTime(tuesday, QTime(0, 0, 5)));
    QCOMPARE(rig.popups, QVector<int>{1});
    QCOMPARE(rig.sound.played, QStringList{"/opt/horalume/Hrl_Full.wav"});
    QVERIFY(rig.missed.isEmpty());
}

void TestAlarmChecker::forwardJumpShowsMissedAlarmsAndRunsNothing_data()
{
    QTest::addColumn<QString>("entry");
    QTest::addColumn<QString>("popupOn");
    // Each kind of entry is tried; the missed popup must appear and the entry must not run.
    QTest::newRow("program") << "@/run.sh" << "1";
    QTest::newRow("document") << "@/notes.txt" << "1";
    QTest::newRow("wave file") << "@/bell.wav" << "1";
    QTest::newRow("missing file") << "@/gone.txt" << "1";
    QTest::newRow("address") << "http://example.org/" << "1";
    QTest::newRow("exit command") << "@ShutDown" << "1";
    // The popup is all that can still tell the user: shown also for an alarm whose popup is off.
    QTest::newRow("popup off") << "http://example.org/" << "0";
}

void TestAlarmChecker::forwardJumpShowsMissedAlarmsAndRunsNothing()
{
    QFETCH(QString, entry);
    QFETCH(QString, popupOn);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    // Real files, made executable, so that a program, a document and a wave file would each be
    // acted on if run.
    for (const char* name : {"run.sh", "notes.txt", "bell.wav"}) {
        QFile file(dir.filePath(QString::fromLatin1(name)));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("#!/bin/sh\n");
        file.setPermissions(file.permissions() | QFile::ExeOwner);
    }
    entry.replace(QLatin1Char('@'), dir.path());
    Rig rig;
    rig.setAlarm(2, QStringLiteral("07"), QStringLiteral("30"));
    rig.table.Record(2).AlarmFile = entry;
    rig.table.Record(2).AlarmTextOn = popupOn;
    rig.setAlarm(4, QStringLiteral("08"), QStringLiteral("15"));
    rig.table.Record(4).AlarmFile = entry;
    // Alarm 5 lies after the jump's landing, so it is neither missed nor fired.
    rig.setAlarm(5, QStringLiteral("10"), QStringLiteral("00")); // still to come
    rig.at(Monday, QTime(7, 0, 0));
    rig.runTimer(2);
    rig.at(Monday, QTime(9, 0, 0)); // the clock set two hours forward
    rig.runTimer(6);
    // Both alarms passed in the jump appear as missed, alarm 2 even with its popup off.
    QCOMPARE(rig.missed, (QStringList{"2 07:30", "4 08:15"}));
    QCOMPARE(rig.popups, (QVector<int>{2, 4}));
    QCOMPARE(rig.presenter.firings.last().alarm, 4);
    QVERIFY(rig.nothingRun());
    QVERIFY(rig.system.sleeps.isEmpty()); // no pause holds the program for a late popup
    // Two ticks before the jump plus six after.
    QCOMPARE(rig.ticksDone, 8);
}

void TestAlarmChecker::howFarBackMissedAlarmsReach_data()
{
    // The checker's last tick, where the clock jumps to, the alarm's time; what shows as missed and how
    // many popups come on time.
    QTest::addColumn<QDateTime>("last");
    QTest::addColumn<QDateTime>("jump");
    QTest::addColumn<QString>("alarm");
    QTest::addColumn<QStringList>("missed");
    QTest::addColumn<int>("onTime");
    const auto at = [](int day, int h, int m, int s = 0, int ms = 0) {
        return QDateTime(Monday.addDays(day), QTime(h, m, s, ms));
    };
    // Missed alarms are looked for only after a jump; an alarm 11.5 hours back is reported and one
    // 12.5 hours back is not; over several days only its latest moment is reported; a jump landing
    // in the alarm's second fires it on time; steps of 1.5 s and backward jumps report nothing.
    QTest::newRow("11 hours") << at(0, 6, 0) << at(0, 17, 0) << "06:30" << QStringList{"1 06:30"} << 0;
    QTest::newRow("13 hours, the alarm 12.5 hours back")
        << at(0, 6, 0) << at(0, 19, 0) << "06:30" << QStringList{} << 0;
    QTest::newRow("13 hours, the alarm 11.5 hours back")
        << at(0, 6, 0) << at(0, 19, 0) << "07:30" << QStringList{"1 07:30"} << 0;
    QTest::newRow("three days, the alarm 22.5 hours back")
        << at(0, 6, 0) << at(3, 6, 0) << "07:30" << QStringList{} << 0;
    QTest::newRow("three days, the latest moment only")
        << at(0, 6, 0) << at(3, 6, 0) << "05:00" << QStringList{"1 05:00"} << 0;
    QTest::newRow("over midnight") << at(0, 23, 0) << at(1, 1, 0) << "23:30" << QStringList{"1 23:30"} << 0;
    QTest::newRow("landing in the alarm's second")
        << at(0, 7, 0) << at(0, 7, 30, 0, 400) << "07:30" << QStringList{} << 1;
    QTest::newRow("landing just after it") << at(0, 7, 0) << at(0, 7, 30, 1) << "07:30" << QStringList{"1 07:30"} << 0;
    QTest::newRow("a step of 1.5 s is no jump")
        << at(0, 7, 29, 59, 800) << at(0, 7, 30, 1, 300) << "07:30" << QStringList{} << 0;
    QTest::newRow("backwards") << at(0, 9, 0) << at(0, 7, 0) << "08:00" << QStringList{} << 0;
}

void TestAlarmChecker::howFarBackMissedAlarmsReach()
{
    QFETCH(QDateTime, last);
    QFETCH(QDateTime, jump);
    QFETCH(QString, alarm);
    QFETCH(QStringList, missed);
    QFETCH(int, onTime);
    Rig rig;
    // Splits "hh:mm" into its two-digit parts, for example "06:30" into "06" and "30".
    rig.setAlarm(1, alarm.left(2), alarm.right(2));
    // Set directly, so the monotonic clock stays put and the second tick sees the whole jump.
    rig.system.local = last;
    rig.tick();
    rig.system.local = jump;
    rig.tick();
    QCOMPARE(rig.missed, missed);
    QCOMPARE(rig.popups.size(), missed.size() + onTime);
}

void TestAlarmChecker::sleepAndWake_data()
{
    QTest::addColumn<bool>("toldOfSleep");
    // Rows cover sleep and wake both told, a tick running before the wake is told, and only the
    // wake told.
    QTest::addColumn<bool>("tickFirst"); // a tick notices the jump before the wake is told
    QTest::newRow("sleep and wake told") << true << false;
    QTest::newRow("wake told after a tick") << true << true;
    QTest::newRow("only the wake told") << false << false;
}

void TestAlarmChecker::sleepAndWake()
{
    QFETCH(bool, toldOfSleep);
    QFETCH(bool, tickFirst);
    Rig rig;
    rig.setAlarm(1, QStringLiteral("07"), QStringLiteral("30"));
    // An exit command that must not run when its alarm only shows as missed.
    rig.table.Record(1).AlarmFile = QStringLiteral("@ReBoot");
    rig.setAlarm(3, QStringLiteral("07"), QStringLiteral("45"));
    rig.at(Monday, QTime(7, 29, 50));
    // Ticks at 07:29:50, 50.5 and 51, before either alarm is due.
    rig.runTimer(3);
    if (toldOfSleep)
        rig.checker->preparingForSleep();
    // Asleep for three hours: the wall clock moves on, the monotonic clock stands still.
    rig.system.local = rig.system.local.addSecs(3 * 3600);
    if (tickFirst)
        rig.tick();
    rig.checker->resumed();
    rig.runTimer(4);
    // Both alarms, 07:30 and 07:45, lie within the three hours slept and appear as missed in every
    // row.
    QCOMPARE(rig.missed, (QStringList{"1 07:30", "3 07:45"}));
    QVERIFY(rig.nothingRun());
}

// Runs the tests without a GUI application; the .moc include supplies the meta-object code for the
// Q_OBJECT class in this file.
QTEST_GUILESS_MAIN(TestAlarmChecker)
#include "test_alarmchecker.moc"
