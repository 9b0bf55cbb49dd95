/*
 * Unit tests of AlarmService as the main form drives it. Each test writes alarms into the settings
 * store with WriteText, builds a service over fake sound, launcher, session control and system
 * objects, and calls load(). It then moves the fake clock through system_.local or advance() and
 * calls tick(), the sleep hooks or the exit commands. It checks the popups, notifications, played
 * sounds, session calls and stored snooze text that result. Most tests use the real
 * AlarmPresenter, which wire() connects to the service; some use FakePresenter, which only records
 * the firings it is handed. init() deletes the settings file and rebuilds every fake and the
 * presenter, so no state carries over from one test to the next.
 */
#include "alarms/ui/AlarmPresenter.h"
#include "alarms/run/AlarmService.h"
#include "core/ClockSettings.h"
#include "core/SettingsSchema.h"
#include "core/SettingsStore.h"
#include "fakes/Fakes.h"
#include "fakes/OpenWindows.h"
#include "unit/alarms/FakePresenter.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>
#include <QMessageBox>
#include <QSignalSpy>
#include <QtTest>

using namespace horalume;
using AlarmKeys::Field;

namespace {
// 2024-01-08 is a Monday. Every test puts the fake clock on this date, so weekday-based results
// such as "Mon 07:30" in the next-alarm line are fixed.
const QDate Monday(2024, 1, 8);

// Stores alarm n as switched on. Hour and minute are written as raw text, so a test can store "7"
// instead of "07". The entry is left empty unless a file or address is given.
void storeAlarm(int n, const char* h, const char* m, const QString& file = {})
{
    WriteText(AlarmKeys::Key(Field::TimeH, n), QString::fromLatin1(h));
    WriteText(AlarmKeys::Key(Field::TimeM, n), QString::fromLatin1(m));
    WriteText(AlarmKeys::Key(Field::File, n), file);
    WriteText(AlarmKeys::Key(Field::Switch, n), QStringLiteral("True"));
}

// Tests expect an empty string once the snooze is spent or dropped, and text such as "2024-01-08
// 07:40:02" while it waits.
QString storedSnooze(int n)
{
    return ReadText(AlarmKeys::Key(Field::Snooze, n));
}

QString labelOf(AlarmPopup* popup, const char* name)
{
    auto* label = popup ? popup->findChild<QLabel*>(QString::fromLatin1(name)) : nullptr;
    return label && label->isVisible() ? label->text() : QStringLiteral("<none>");
}

// Snooze in the newest popup, with the drop-down at `minutes`, as the user presses it.
bool snoozeNewest(AlarmPresenter& presenter, int minutes)
{
    // Only the newest popup is used, and a null popup counts as a failed snooze rather than a
    // crash.
    AlarmPopup* popup = presenter.newest();
    if (!popup)
        return false;
    auto* combo = popup->findChild<QComboBox*>(QStringLiteral("SnoozeCombo"));
    // The drop-down keeps the minutes as item data, so findData picks the entry by length, not by
    // its text such as "10 min". A length missing from the list gives index -1, which leaves the
    // drop-down with no selection.
    combo->setCurrentIndex(combo->findData(minutes));
    popup->findChild<QPushButton*>(QStringLiteral("SnoozeButton"))->click();
    // Checks that no popup at all is left open, so the result is only meaningful with a single
    // popup. With the Snooze button disabled, click() does nothing and the popup stays; the result
    // is then false, which the cleared-box cases rely on.
    return presenter.openCount() == 0;
}

// The environment's time scale (HORALUME_E2E_TIME_SCALE, 1 when unset): a sanitized build runs slower, so
// the limits on how long a tick takes and how exactly a timer is armed grow with it.
int TimeScale()
{
    bool ok = false;
    const int scale = qEnvironmentVariableIntValue("HORALUME_E2E_TIME_SCALE", &ok);
    // A missing, non-numeric, zero or negative value falls back to 1, so no limit is ever
    // multiplied by zero.
    return ok && scale > 0 ? scale : 1;
}
// A file the fake sound takes for a wave file.
QString writeWaveStub(const QTemporaryDir& dir, const QString& name)
{
    // The file holds only the four bytes "RIFF". The path is returned even when the open failed,
    // which is why callers check QFile::exists themselves.
    const QString path = dir.filePath(name);
    QFile file(path);
    if (file.open(QIODevice::WriteOnly))
        file.write("RIFF");
    return path;
}

// Closes the popup as the user does: "OK", "Snooze", "Esc", or anything else for the close box.
void closePopupAs(AlarmPopup* popup, const QString& how)
{
    // Any other text, the empty string included, takes the close-box branch through close(). Esc
    // is sent as a real key event to the popup, so the popup's own key handling is what runs.
    if (how == QLatin1String("OK"))
        popup->findChild<QPushButton*>(QStringLiteral("OKButton"))->click();
    else if (how == QLatin1String("Snooze"))
        popup->findChild<QPushButton*>(QStringLiteral("SnoozeButton"))->click();
    else if (how == QLatin1String("Esc"))
        QTest::keyClick(popup, Qt::Key_Escape);
    else
        popup->close();
}
} // namespace

// The service as the main form uses it: loaded from the store, driven by its timer or by tick().
class TestAlarmService : public QObject {
    Q_OBJECT
private slots:
    // QtTest calls init() before and cleanup() after every test function. It runs each _data
    // function's rows, one at a time, through the test of the same name.
    void init();
    void cleanup();
    void loadsFromTheStore();
    void tickShowsPopupsOneAfterAnother();
    void realPopupsShowTheirAlarm();
    void exitCommandEndsTheService();
    void refusedExitCommandIsToldAndTheProgramRunsOn_data();
    void refusedExitCommandIsToldAndTheProgramRunsOn();
    void wakeShowsMissedAlarmsOnce();
    void nextAlarmLineFollowsTheAlarms();
    void testButtonExitCommand();
    void nestedTickIsDropped();
    void timerTicks();
    void timerStartsInStepWithTheWallClock_data();
    void timerStartsInStepWithTheWallClock();
    void snoozedAlarmComesBackOnce_data();
    void snoozedAlarmComesBackOnce();
    void closingThePopupStopsItsSound_data();
    void closingThePopupStopsItsSound();
    void snoozeComingDuringASleep_data();
    void snoozeComingDuringASleep();
    void snoozeOutlivesARestart_data();
    void snoozeOutlivesARestart();
    void switchingOffOrEditingDropsTheSnooze_data();
    void switchingOffOrEditingDropsTheSnooze();
    void nextAlarmLineCountsASnooze();
    void notificationActsAsThePopupsButtons_data();
    void notificationActsAsThePopupsButtons();
    void closedPopupWithdrawsItsNotification_data();
    void closedPopupWithdrawsItsNotification();

private:
    // Hands the presenter's requests to the service, as the tray program does.
    void wire(AlarmService& service);

    // Shared by every service a test builds. The test object lives for the whole run, so init()
    // replaces each fake with a fresh one.
    FakeSound sound_;
    FakeLauncher launcher_;
    FakeSessionControl session_;
    FakeSystemInfo system_;
    // The presenter reads TimeFormat through a lambda whenever it needs it, so a test that changes
    // it partway through affects only popups opened afterwards.
    ClockSettings settings_;
    // Held on the heap so that init() can rebuild the notifier and presenter. The presenter is
    // given *notifier_ when it is built, so the notifier is created first.
    std::unique_ptr<FakeAlarmNotifier> notifier_;
    std::unique_ptr<AlarmPresenter> presenter_;
    // Set by wire() so that the presenter's snooze-length lambda reads the service's current
    // length. While it is null, the presenter falls back to DefaultSnoozeMinutes.
    const AlarmSnoozes* snoozes_ = nullptr;
};

void TestAlarmService::wire(AlarmService& service)
{
    // Each service is local to its test, so this pointer is valid only until the test returns;
    // init() nulls it again before the next test.
    snoozes_ = &service.snoozes();
    // A popup's request to switch its alarm off goes to the service's switches, so isOn() reports
    // the alarm off afterwards, as switchingOffOrEditingDropsTheSnooze checks.
    connect(presenter_.get(), &AlarmPresenter::switchOffRequested, &service,
            [&service](int alarm) { service.switches().setOn(alarm, false, true); });
    // The service is the context object of both connections. Qt therefore drops them when a local
    // service is destroyed while the presenter lives on, as happens when a test builds two
    // services.
    connect(presenter_.get(), &AlarmPresenter::snoozeRequested, &service, &AlarmService::snooze);
}

void TestAlarmService::init()
{
    // Removing the settings file first means the store holds only what the current test writes.
    QFile::remove(SettingsFilePath(ApplicationName));
    sound_ = FakeSound();
    launcher_ = FakeLauncher();
    session_ = FakeSessionControl();
    system_ = FakeSystemInfo();
    settings_ = ClockSettings();
    snoozes_ = nullptr;
    // The notifier is made before the presenter, which receives a reference to it.
    notifier_ = std::make_unique<FakeAlarmNotifier>();
    // Both lambdas capture this, so the presenter reads the current settings_.TimeFormat and the
    // live snooze length each time, rather than values copied at construction.
    presenter_ = std::make_unique<AlarmPresenter>(
        sound_, *notifier_, [this] { return settings_.TimeFormat; },
        [this] { return snoozes_ ? snoozes_->minutes() : DefaultSnoozeMinutes; });
    // A fixed en_US locale keeps weekday names such as "Mon" and "Tue", and the AM/PM text, the
    // same on any machine.
    QLocale::setDefault(QLocale(QStringLiteral("en_US")));
}

void TestAlarmService::cleanup()
{
    // Its popups go with it.
    presenter_.reset();
    // Delivering the pending DeferredDelete events now makes any deleteLater issued while the
    // presenter went down take effect before the next test starts, not at some later turn of the
    // event loop.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

void TestAlarmService::loadsFromTheStore()
{
    storeAlarm(2, "07", "30");
    // Alarm 5 keeps its hour as "7". It still loads as on, and its time text comes back as
    // "7:30:00".
    storeAlarm(5, "7", "30");
    WriteText(AlarmKeys::Key(Field::Text, 2), QStringLiteral("Wake up"));
    AlarmService service(sound_, launcher_, session_, system_, 1, settings_, *presenter_);
    wire(service);
    // The spy is attached before load(), so it counts the switch changes that loading causes.
    QSignalSpy changed(&service.switches(), &AlarmSwitches::changed);
    service.load();
    // One change for each stored alarm that is on, alarms 2 and 5. Alarm 1 was never stored and
    // stays off.
    QCOMPARE(changed.count(), 2);
    QVERIFY(service.switches().isOn(2));
    QVERIFY(service.switches().isOn(5));
    QVERIFY(!service.switches().isOn(1));
    QCOMPARE(service.record(2).AlarmText, QStringLiteral("Wake up"));
    QCOMPARE(service.record(5).AlarmTimeText, QStringLiteral("7:30:00"));
    // Loading alone leaves the service stopped; only start() runs it.
    QVERIFY(!service.isRunning());
    service.setEditedAlarm(4);
    QCOMPARE(service.editedAlarm(), qint16(4));
}

void TestAlarmService::tickShowsPopupsOneAfterAnother()
{
    storeAlarm(1, "07", "30");
    storeAlarm(3, "07", "30");
    storeAlarm(4, "7", "30"); // never fires
    FakePresenter presenter;
    AlarmService service(sound_, launcher_, session_, system_, 1, settings_, presenter);
    service.load();
    // The clock is 400 ms into 07:30:00, inside the second in which alarms 1 and 3 are due.
    system_.local = QDateTime(Monday, QTime(7, 30, 0, 400));
    QElapsedTimer held;
    held.start();
    service.tick();
    // The tick is over at once; alarm 3 follows a second later without holding anything.
    QVERIFY(held.elapsed() < 500 * TimeScale());
    // Only alarm 1 is handed to the presenter during tick() itself; alarm 3 is left for later.
    QCOMPARE(presenter.firings, (QVector<AlarmFiring>{{1, AlarmFiring::Kind::OnTime, {}, true, false}}));
    // The pause between alarms asks the system for no blocking sleep.
    QVERIFY(system_.sleeps.isEmpty());
    // QTRY polls while running the event loop, which lets the delayed second popup arrive. The
    // timeout grows with TimeScale().
    QTRY_COMPARE_WITH_TIMEOUT(presenter.popups(), (QVector<int>{1, 3}), 5000 * TimeScale());
    // The second popup comes no sooner than PauseBetweenAlarmsMs after the tick began, with 50 ms
    // of slack for timer jitter.
    QVERIFY(held.elapsed() >= PauseBetweenAlarmsMs - 50);
    // lastTickTime() keeps the clock reading of the latest tick.
    QCOMPARE(service.lastTickTime(), system_.local);
    // Half a second on, the clock is still inside 07:30:00. A further tick fires nothing new: the
    // two firings are still those of alarms 1 and 3.
    system_.advance(500);
    service.tick();
    QCOMPARE(presenter.firings.size(), 2);
    QCOMPARE(service.lastTickTime(), system_.local);
}

void TestAlarmService::realPopupsShowTheirAlarm()
{
    storeAlarm(1, "07", "30");
    storeAlarm(2, "19", "45");
    WriteText(AlarmKeys::Key(Field::Text, 1), QStringLiteral("first"));
    WriteText(AlarmKeys::Key(Field::Text, 2), QStringLiteral("second"));
    // With the "h:mm AMPM" format, 07:30 shows as "7:30 AM".
    settings_.TimeFormat = QStringLiteral("h:mm AMPM");
    AlarmService service(sound_, launcher_, session_, system_, 1, settings_, *presenter_);
    wire(service);
    service.load();
    system_.local = QDateTime(Monday, QTime(7, 30, 0));
    service.tick();
    // The real presenter shows the popup during tick(), so it is open and visible at once.
    QCOMPARE(presenter_->openCount(), 1);
    AlarmPopup* first = presenter_->newest();
    QVERIFY(first && first->isVisible());
    QCOMPARE(first->alarm(), 1);
    QCOMPARE(first->findChild<QLabel*>(QStringLiteral("LabelTime"))->text(), QStringLiteral("7:30 AM"));

    settings_.TimeFormat = QStringLiteral("hh:mm"); // the preferences changed it meanwhile
    system_.local = QDateTime(Monday, QTime(19, 45, 0));
    service.tick();
    QCOMPARE(presenter_->openCount(), 2);
    AlarmPopup* second = presenter_->newest();
    QVERIFY(second != first);
    // The second popup uses the format in force when it opens, so 19:45 shows as "19:45".
    QCOMPARE(second->findChild<QLabel*>(QStringLiteral("LabelTime"))->text(), QStringLiteral("19:45"));
    QCOMPARE(second->findChild<QLabel*>(QStringLiteral("LabelText"))->text(), QStringLiteral("second"));
    // Each popup keeps its own alarm's text; opening the second does not overwrite the first.
    QCOMPARE(first->findChild<QLabel*>(QStringLiteral("LabelText"))->text(), QStringLiteral("first"));
}

void TestAlarmService::exitCommandEndsTheService()
{
    // The entry "@ReBoot" makes the tick ask the session control to reboot, which the fake records
    // as "reboot".
    storeAlarm(1, "07", "30", QStringLiteral("@ReBoot"));
    storeAlarm(2, "07", "30");
    FakePresenter presenter;
    AlarmService service(sound_, launcher_, session_, system_, 1, settings_, presenter);
    service.load();
    // The timer is started so that the checks below can see isRunning() go from true to false.
    service.start();
    QVERIFY(service.isRunning());
    QSignalSpy exits(&service, &AlarmService::exitRequested);
    system_.local = QDateTime(Monday, QTime(7, 30, 0));
    service.tick();
    QCOMPARE(session_.calls, QStringList{"reboot"});
    // The tick ended with the exit command: alarm 2 is not on its way.
    QTest::qWait(PauseBetweenAlarmsMs + 200);
    QCOMPARE(presenter.firings, (QVector<AlarmFiring>{{1, AlarmFiring::Kind::OnTime, {}, true, true}}));
    QVERIFY(system_.sleeps.isEmpty());
    // Asking does not end the program: the session manager's yes does.
    QCOMPARE(exits.count(), 0);
    QVERIFY(service.isRunning());
    // answer(true) plays the session manager's yes. Only then does exitRequested fire and the
    // service stop.
    QVERIFY(session_.answer(true));
    QCOMPARE(exits.count(), 1);
    QVERIFY(!service.isRunning());
    // Nothing runs any more, even when asked.
    const QDateTime lastTick = service.lastTickTime();
    // After the exit, tick() no longer reads the clock: lastTickTime stays put, start() does not
    // restart the timer, and a new exit command is refused without a second exitRequested.
    system_.advance(500);
    service.tick();
    service.start();
    QVERIFY(!service.isRunning());
    QVERIFY(!service.startExitCommand(ExitCommand::ShutDown));
    QCOMPARE(exits.count(), 1);
    QCOMPARE(service.lastTickTime(), lastTick);
}

void TestAlarmService::refusedExitCommandIsToldAndTheProgramRunsOn_data()
{
    QTest::addColumn<QString>("reason");
    QTest::addColumn<QString>("message");
    QTest::newRow("refused") << "Interactive authentication required."
                             << "Horalume could not shut the computer down: Interactive authentication required.";
    QTest::newRow("no logind") << "the session manager (systemd-logind) cannot be reached"
                               << "Horalume could not shut the computer down: the session manager "
                                  "(systemd-logind) cannot be reached.";
}

void TestAlarmService::refusedExitCommandIsToldAndTheProgramRunsOn()
{
    QFETCH(QString, reason);
    QFETCH(QString, message);
    AlarmService service(sound_, launcher_, session_, system_, 1, settings_, *presenter_);
    wire(service);
    service.load();
    service.start();
    QSignalSpy exits(&service, &AlarmService::exitRequested);
    QSignalSpy refused(&service, &AlarmService::exitRefused);
    // ShutDown reaches the session control as "powerOff".
    QVERIFY(service.startExitCommand(ExitCommand::ShutDown));
    // One password prompt at a time: a second command while the first waits is not asked.
    QVERIFY(!service.startExitCommand(ExitCommand::ReBoot));
    QCOMPARE(session_.calls, QStringList{"powerOff"});
    // answer(false, reason) plays the refusal. exitRefused carries the finished message as its
    // first argument.
    QVERIFY(session_.answer(false, reason));
    QCOMPARE(refused.count(), 1);
    QCOMPARE(refused.at(0).at(0).toString(), message);
    // The service only tells; the tray program shows the text.
    QCOMPARE(VisibleWindowOf<QMessageBox>(), nullptr);
    QCOMPARE(exits.count(), 0);
    QVERIFY(service.isRunning());
    // The refused command leaves the service running: the next tick reads the clock as usual.
    system_.advance(500);
    service.tick();
    QCOMPARE(service.lastTickTime(), system_.local);
    // Asking again is possible once the answer came.
    QVERIFY(service.startExitCommand(ExitCommand::ReBoot));
    QCOMPARE(session_.calls, (QStringList{"powerOff", "reboot"}));
}

void TestAlarmService::wakeShowsMissedAlarmsOnce()
{
    // The entry is an address, so the checks below can see whether waking opens it.
    storeAlarm(2, "07", "30", QStringLiteral("http://example.org/"));
    WriteText(AlarmKeys::Key(Field::Text, 2), QStringLiteral("Stand-up"));
    settings_.TimeFormat = QStringLiteral("hh:mm");
    AlarmService service(sound_, launcher_, session_, system_, 1, settings_, *presenter_);
    wire(service);
    service.load();
    // The tick runs ten seconds before the 07:30 alarm, so it does not fire before the sleep.
    system_.local = QDateTime(Monday, QTime(7, 29, 50));
    service.tick();
    service.preparingForSleep();
    system_.local = system_.local.addSecs(2 * 3600); // asleep: the monotonic clock stands still
    // On resume, the alarm that passed during sleep is shown once as missed. Its time is in the
    // hh:mm format set above.
    service.resumedFromSleep();
    QCOMPARE(presenter_->openCount(), 1);
    AlarmPopup* popup = presenter_->newest();
    auto* missed = popup->findChild<QLabel*>(QStringLiteral("LabelNote"));
    QVERIFY(missed && missed->isVisible());
    QCOMPARE(missed->text(), QStringLiteral("Missed at 07:30"));
    QCOMPARE(popup->findChild<QLabel*>(QStringLiteral("LabelText"))->text(), QStringLiteral("Stand-up"));
    // For a missed alarm the address is not opened; only the popup appears.
    QVERIFY(launcher_.addresses.isEmpty());
    service.tick(); // the tick sees the jump as well
    service.tick();
    // Neither later tick opens a second popup for the same missed alarm, though the first of them
    // also sees the two-hour jump.
    QCOMPARE(presenter_->openCount(), 1);
    QVERIFY(launcher_.addresses.isEmpty());
    QVERIFY(system_.sleeps.isEmpty());
}

void TestAlarmService::nextAlarmLineFollowsTheAlarms()
{
    storeAlarm(1, "07", "30");
    storeAlarm(3, "18", "05");
    WriteText(AlarmKeys::DayOn(3, 2), QStringLiteral("0")); // alarm 3 not on Mondays
    // At 06:00 on Monday, alarm 1 at 07:30 is still ahead today.
    system_.local = QDateTime(Monday, QTime(6, 0));
    FakePresenter presenter;
    AlarmService service(sound_, launcher_, session_, system_, 1, settings_, presenter);
    QSignalSpy changed(&service, &AlarmService::nextAlarmChanged);
    service.load();
    QCOMPARE(service.nextAlarmLine(), QStringLiteral("Next alarm: Mon 07:30"));
    service.switches().toggle(1);
    // With alarm 1 off and alarm 3 skipping Mondays, the next alarm is Tuesday 18:05.
    QCOMPARE(service.nextAlarmLine(), QStringLiteral("Next alarm: Tue 18:05"));
    service.switches().toggle(3);
    // With both alarms off, the line is an empty string.
    QCOMPARE(service.nextAlarmLine(), QString());
    service.switches().toggle(1);
    // The spy was attached before load(), so its four signals include those from load() as well as
    // the three toggles.
    QCOMPARE(changed.count(), 4);
    QCOMPARE(changed.last().at(0).toString(), QStringLiteral("Next alarm: Mon 07:30"));
    // Once it has gone off, the next one.
    system_.advance(QTime(6, 0).msecsTo(QTime(7, 30, 0, 100)));
    service.tick();
    // Once it has fired, Monday's 07:30 is used up, and the line moves to Tuesday's.
    QCOMPARE(service.nextAlarmLine(), QStringLiteral("Next alarm: Tue 07:30"));
    // The clock set back: the alarm is ahead again.
    system_.local = QDateTime(Monday, QTime(7, 0));
    service.tick();
    QCOMPARE(service.nextAlarmLine(), QStringLiteral("Next alarm: Mon 07:30"));
    // An alarm edited in the dialog counts at once, also when it was on already.
    AlarmRecord edited = service.record(1);
    edited.AlarmTimeH = QStringLiteral("06");
    // The hour moves to 06 while the clock reads 07:00. That puts Monday's 06:30 behind, so the
    // line shows Tuesday 06:30.
    QVERIFY(service.applyEditedAlarm(1, edited));
    QCOMPARE(service.nextAlarmLine(), QStringLiteral("Next alarm: Tue 06:30"));
}

void TestAlarmService::testButtonExitCommand()
{
    storeAlarm(3, "07", "30", QStringLiteral("@LogOff"));
    AlarmService service(sound_, launcher_, session_, system_, 1, settings_, *presenter_);
    wire(service);
    service.load();
    QSignalSpy exits(&service, &AlarmService::exitRequested);
    // executeEntry runs the alarm's entry as the alarm dialog's test button would. For "@LogOff"
    // it starts the exit command and waits for the session manager's answer.
    QCOMPARE(service.executeEntry(3), ExecuteOutcome::ExitCommandStarted);
    QCOMPARE(session_.calls, QStringList{"logOff"});
    QCOMPARE(exits.count(), 0);
    QVERIFY(session_.answer(true));
    QCOMPARE(exits.count(), 1);

    // With the session control unavailable, the same entry returns Done and starts no exit.
    session_.available = false;
    AlarmService other(sound_, launcher_, session_, system_, 1, settings_, *presenter_);
    wire(other);
    other.load();
    QSignalSpy otherExits(&other, &AlarmService::exitRequested);
    QCOMPARE(other.executeEntry(3), ExecuteOutcome::Done);
    QCOMPARE(otherExits.count(), 0);
    // Index 0 is not an alarm; it still returns Done rather than failing.
    QCOMPARE(other.executeEntry(0), ExecuteOutcome::Done); // no such alarm
}

void TestAlarmService::nestedTickIsDropped()
{
    storeAlarm(1, "07", "30");
    FakePresenter presenter;
    AlarmService service(sound_, launcher_, session_, system_, 1, settings_, presenter);
    service.load();
    // As if the timer fired half a second later, while the popup was being brought on screen.
    presenter.onPresent = [&](const AlarmFiring&) {
        system_.advance(500);
        service.tick();
    };
    const QDateTime due(Monday, QTime(7, 30, 0));
    system_.local = due;
    service.tick();
    // The nested tick adds no firing and does not record its later clock reading: lastTickTime
    // stays at 07:30:00.
    QCOMPARE(presenter.firings.size(), 1);
    QCOMPARE(service.lastTickTime(), due);
}

void TestAlarmService::timerTicks()
{
    AlarmService service(sound_, launcher_, session_, system_, 1, settings_, *presenter_);
    wire(service);
    service.load();
    service.start();
    QVERIFY(service.isRunning());
    // No alarms are stored, so the timer only has to keep reading the clock. QTRY runs the event
    // loop until a timer tick has copied system_.local.
    QTRY_COMPARE_WITH_TIMEOUT(service.lastTickTime(), system_.local, 3000 * TimeScale());
    // And again, for the next reading of the clock.
    system_.advance(500);
    QTRY_COMPARE_WITH_TIMEOUT(service.lastTickTime(), system_.local, 3000 * TimeScale());
}

void TestAlarmService::timerStartsInStepWithTheWallClock_data()
{
    QTest::addColumn<int>("msec");   // of the wall clock when start() is called
    QTest::addColumn<bool>("steady"); // every 500 ms from this moment; else once, to the next half second
    QTest::addColumn<int>("firstMs"); // the timer's first tick, from now
    QTest::newRow("just after the second") << 15 << true << 500;
    QTest::newRow("just after the half second") << 520 << true << 500;
    // Each one-shot row aims 15 ms past a half second. From 0 ms that is 515 ms; from 100 ms it is
    // 515 - 100 = 415; from 990 ms the next such moment is 1015, 25 ms on. Starting 15 ms after
    // the second, or 20 ms after the half second, counts as in step, and the repeating 500 ms
    // timer begins at once.
    QTest::newRow("on the second") << 0 << false << 515;
    QTest::newRow("well into the second") << 100 << false << 415;
    QTest::newRow("just before the second") << 990 << false << 25;
}

// Started in the moment a steady one-second timer starts just after a second, the alarm timer ticks from
// that very moment, so both wake the program together; started any other time it finds the half second.
void TestAlarmService::timerStartsInStepWithTheWallClock()
{
    QFETCH(int, msec);
    QFETCH(bool, steady);
    QFETCH(int, firstMs);
    system_.local = QDateTime(Monday, QTime(6, 0, 0, msec));
    AlarmService service(sound_, launcher_, session_, system_, 1, settings_, *presenter_);
    wire(service);
    service.load();
    service.start();
    // The timer is found by its object name, so it has to be a child of the service named
    // "AlarmTimer".
    const auto* timer = service.findChild<QTimer*>(QStringLiteral("AlarmTimer"));
    QVERIFY(timer);
    QVERIFY(timer->isActive());
    QCOMPARE(timer->isSingleShot(), !steady);
    QCOMPARE(timer->timerType(), Qt::PreciseTimer);
    // The allowed error is 5 ms times TimeScale(). On failure, the message prints the actual
    // remaining time.
    QVERIFY2(qAbs(timer->remainingTime() - firstMs) <= 5 * TimeScale(), qPrintable(QString::number(timer->remainingTime())));
}

void TestAlarmService::snoozedAlarmComesBackOnce_data()
{
    QTest::addColumn<QString>("entry"); // in the temporary folder, or an address
    QTest::addColumn<int>("runs");      // how often the entry ran in all
    // Only a wave file runs again when the snooze returns. Programs, documents and addresses run
    // at the first firing only.
    QTest::newRow("wave file, played again") << "ring.wav" << 2;
    QTest::newRow("program, not started again") << "backup.sh" << 1;
    QTest::newRow("document, not opened again") << "notes.txt" << 1;
    QTest::newRow("address, not opened again") << "http://example.org/ring.wav" << 1;
}

void TestAlarmService::snoozedAlarmComesBackOnce()
{
    QFETCH(QString, entry);
    QFETCH(int, runs);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    // An address is stored as it stands; every other entry becomes a real file in the temporary
    // folder.
    if (!entry.startsWith(QLatin1String("http:"))) {
        QFile file(dir.filePath(entry));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(entry.endsWith(QLatin1String(".sh")) ? "#!/bin/sh\n"
                   : entry.endsWith(QLatin1String(".wav")) ? "RIFF" : "Remember the milk\n");
        file.close();
        if (entry.endsWith(QLatin1String(".sh")))
            QVERIFY(file.setPermissions(file.permissions() | QFileDevice::ExeOwner));
        // The alarm stores the file's full path, not just its name.
        entry = file.fileName();
    }
    storeAlarm(1, "07", "30", entry);
    WriteText(AlarmKeys::Key(Field::Text, 1), QStringLiteral("Wake up"));
    settings_.TimeFormat = QStringLiteral("hh:mm");
    AlarmService service(sound_, launcher_, session_, system_, 1, settings_, *presenter_);
    wire(service);
    service.load();
    const auto ran = [this] {
        // Counts every way an entry can run, so one number covers sound, program, document and
        // address alike.
        return int(sound_.played.size() + launcher_.programs.size() + launcher_.documents.size() + launcher_.addresses.size());
    };
    system_.local = QDateTime(Monday, QTime(7, 30, 0, 200));
    service.tick();
    QCOMPARE(presenter_->openCount(), 1);
    QCOMPARE(ran(), 1);
    // Nothing is stopped before the user answers.
    QCOMPARE(sound_.stopped.size(), 0);
    system_.advance(1000); // the user answers a second later
    QVERIFY(snoozeNewest(*presenter_, 10)); // at 07:30:01.2
    // Snooze takes the alarm's sound along.
    QCOMPARE(sound_.stopped, runs == 2 ? QVector<SoundId>{1} : QVector<SoundId>{});
    // Ten minutes after 07:30:01.200 is 07:40:01.200. It is stored as the following whole second,
    // 07:40:02.
    QCOMPARE(storedSnooze(1), QStringLiteral("2024-01-08 07:40:02"));
    // The chosen length is also stored on its own, so the next popup offers it.
    QCOMPARE(ReadText(AlarmKeys::SnoozeMinutes), QStringLiteral("10"));

    // The clock set back, then the minutes up to a moment before it: nothing.
    system_.local = QDateTime(Monday, QTime(7, 0));
    service.tick();
    // The clock reaches 07:40:01.900, 100 ms before the stored 07:40:02, so no popup yet.
    system_.advance(QTime(7, 0).msecsTo(QTime(7, 40, 1, 900)));
    service.tick();
    QCOMPARE(presenter_->openCount(), 0);
    // At 07:40:02.100 the snooze has come.
    system_.advance(200);
    service.tick();
    QCOMPARE(presenter_->openCount(), 1);
    AlarmPopup* popup = presenter_->newest();
    QCOMPARE(popup->alarm(), 1);
    QCOMPARE(labelOf(popup, "LabelNote"), QStringLiteral("Snoozed"));
    QCOMPARE(labelOf(popup, "LabelTime"), QStringLiteral("07:30")); // the alarm's own time
    QCOMPARE(labelOf(popup, "LabelText"), QStringLiteral("Wake up"));
    // It offers the length chosen last.
    QCOMPARE(popup->findChild<QComboBox*>(QStringLiteral("SnoozeCombo"))->currentText(), QStringLiteral("10 min"));
    // The returning snooze plays a wave file again, while other entries stay at one run.
    QCOMPARE(ran(), runs);
    // The stored snooze is cleared once it has come.
    QCOMPARE(storedSnooze(1), QString());
    // Two more seconds of ticks bring no second return.
    for (int i = 0; i < 4; ++i) {
        system_.advance(500);
        service.tick();
    }
    QCOMPARE(presenter_->openCount(), 1);
    QCOMPARE(ran(), runs);
}

void TestAlarmService::closingThePopupStopsItsSound_data()
{
    QTest::addColumn<QString>("how");
    QTest::addColumn<bool>("popup");
    QTest::addColumn<bool>("stops");
    QTest::newRow("OK") << "OK" << true << true;
    QTest::newRow("Esc") << "Esc" << true << true;
    QTest::newRow("close box") << "close" << true << true;
    QTest::newRow("no popup: plays to its end") << "" << false << false;
}

void TestAlarmService::closingThePopupStopsItsSound()
{
    QFETCH(QString, how);
    QFETCH(bool, popup);
    QFETCH(bool, stops);
    QTemporaryDir dir;
    // The upper-case extension ".WAV" still counts as a wave file: the sound is played below.
    const QString wave = writeWaveStub(dir, QStringLiteral("Ring.WAV"));
    QVERIFY(QFile::exists(wave));
    storeAlarm(1, "07", "30", wave);
    // TextOn "0" suppresses this alarm's popup, which gives the row without a popup.
    WriteText(AlarmKeys::Key(Field::TextOn, 1), popup ? QStringLiteral("1") : QStringLiteral("0"));
    // Another alarm's popup, open before: closing it leaves the sound alone.
    storeAlarm(2, "07", "29");
    AlarmService service(sound_, launcher_, session_, system_, 1, settings_, *presenter_);
    wire(service);
    service.load();
    system_.local = QDateTime(Monday, QTime(7, 29));
    service.tick();
    QCOMPARE(presenter_->openCount(), 1);
    AlarmPopup* other = presenter_->newest();
    system_.local = QDateTime(Monday, QTime(7, 30));
    service.tick();
    // The sound fake gives this first played file the id 1, which isPlaying and stopped refer to.
    QCOMPARE(sound_.played, QStringList{wave});
    QVERIFY(sound_.isPlaying(1));
    QCOMPARE(presenter_->openCount(), popup ? 2 : 1);
    AlarmPopup* own = presenter_->newest();
    QVERIFY(own);
    if (popup) {
        QVERIFY(own != other);
        closePopupAs(own, how);
        QCOMPARE(presenter_->openCount(), 1);
    }
    other->close();
    QCOMPARE(presenter_->openCount(), 0);
    // In the row without a popup, nothing stops the sound, and closing the earlier alarm's popup
    // does not either.
    QCOMPARE(sound_.isPlaying(1), !stops);
    QCOMPARE(sound_.stopped, stops ? QVector<SoundId>{1} : QVector<SoundId>{});
}

void TestAlarmService::snoozeComingDuringASleep_data()
{
    QTest::addColumn<int>("hoursAsleep");
    QTest::addColumn<QString>("note"); // the popup's line at wake; "<none>": no popup
    QTest::newRow("three hours") << 3 << "Snoozed until 07:40";
    // After three hours asleep the late snooze still shows, marked with its time. After thirteen
    // it is dropped with no popup.
    QTest::newRow("thirteen hours") << 13 << "<none>";
}

void TestAlarmService::snoozeComingDuringASleep()
{
    QFETCH(int, hoursAsleep);
    QFETCH(QString, note);
    QTemporaryDir dir;
    const QString wave = writeWaveStub(dir, QStringLiteral("ring.wav"));
    QVERIFY(QFile::exists(wave));
    storeAlarm(1, "07", "30", wave);
    AlarmService service(sound_, launcher_, session_, system_, 1, settings_, *presenter_);
    wire(service);
    service.load();
    system_.local = QDateTime(Monday, QTime(7, 30));
    service.tick();
    QVERIFY(snoozeNewest(*presenter_, 10)); // comes at 07:40:01
    // A tick a minute later, at 07:31, is the last one before the sleep, well before the snooze is
    // due.
    system_.advance(60000);
    service.tick();
    service.preparingForSleep();
    system_.local = system_.local.addSecs(hoursAsleep * 3600); // the monotonic clock stands still
    service.resumedFromSleep();
    service.tick();
    service.tick();
    QCOMPARE(presenter_->openCount(), note == QLatin1String("<none>") ? 0 : 1);
    QCOMPARE(labelOf(presenter_->newest(), "LabelNote"), note);
    QCOMPARE(sound_.played.size(), 1); // late: silent
    // Either way, the snooze is spent: neither the stored text nor the service keeps it.
    QCOMPARE(storedSnooze(1), QString());
    QVERIFY(!service.snoozes().any());
}

void TestAlarmService::snoozeOutlivesARestart_data()
{
    QTest::addColumn<QString>("stored");
    QTest::addColumn<bool>("on");        // the alarm's switch
    QTest::addColumn<QTime>("start");    // the clock when the program starts
    QTest::addColumn<QString>("atStart"); // the popup's line at the first tick; "<none>": none
    QTest::addColumn<QString>("atDue");   // the line once 07:40:00 has come
    QTest::newRow("started just after it") << "2024-01-08 07:40:00" << true << QTime(7, 40, 30) << "Snoozed"
                                           << "Snoozed";
    QTest::newRow("started long after it") << "2024-01-08 07:40:00" << true << QTime(9, 0) << "Snoozed until 07:40"
                                           << "Snoozed until 07:40";
    QTest::newRow("started before it") << "2024-01-08 07:40:00" << true << QTime(7, 39) << "<none>" << "Snoozed";
    // "7:40" has no seconds and a one-digit hour. That stored text brings no popup at any time.
    QTest::newRow("broken text") << "2024-01-08 7:40" << true << QTime(7, 39) << "<none>" << "<none>";
    QTest::newRow("alarm switched off") << "2024-01-08 07:40:00" << false << QTime(7, 39) << "<none>" << "<none>";
}

void TestAlarmService::snoozeOutlivesARestart()
{
    QFETCH(QString, stored);
    QFETCH(bool, on);
    QFETCH(QTime, start);
    QFETCH(QString, atStart);
    QFETCH(QString, atDue);
    storeAlarm(1, "07", "30");
    // Overrides the switch that storeAlarm wrote as "True".
    WriteBoolean(AlarmKeys::Key(Field::Switch, 1), on);
    WriteText(AlarmKeys::Key(Field::Snooze, 1), stored);
    system_.local = QDateTime(Monday, start);
    AlarmService service(sound_, launcher_, session_, system_, 1, settings_, *presenter_);
    wire(service);
    service.load();
    // The first tick happens at the start time, before the clock is moved.
    service.tick();
    QCOMPARE(labelOf(presenter_->newest(), "LabelNote"), atStart);
    // The clock moves to 07:40:00.500. From 09:00 the distance is negative, and std::max clamps it
    // to 0, so the clock stays.
    system_.advance(std::max<qint64>(0, start.msecsTo(QTime(7, 40, 0, 500))));
    service.tick();
    service.tick();
    QCOMPARE(labelOf(presenter_->newest(), "LabelNote"), atDue);
    QCOMPARE(presenter_->openCount(), atDue == QLatin1String("<none>") ? 0 : 1);
    // After the due moment, no snooze is left in the service in any row.
    QVERIFY(!service.snoozes().any());
}

void TestAlarmService::switchingOffOrEditingDropsTheSnooze_data()
{
    QTest::addColumn<QString>("how");
    QTest::newRow("tray menu") << "tray";
    QTest::newRow("alarm dialog's OK") << "edit";
    QTest::newRow("popup's box cleared: no Snooze, OK") << "box";
}

void TestAlarmService::switchingOffOrEditingDropsTheSnooze()
{
    QFETCH(QString, how);
    storeAlarm(1, "07", "30");
    system_.local = QDateTime(Monday, QTime(7, 29));
    AlarmService service(sound_, launcher_, session_, system_, 1, settings_, *presenter_);
    wire(service);
    service.load();
    system_.local = QDateTime(Monday, QTime(7, 30));
    service.tick();
    if (how == QLatin1String("box")) {
        AlarmPopup* popup = presenter_->newest();
        // Clearing "CheckAlarm" means OK switches the alarm off.
        popup->findChild<QCheckBox*>(QStringLiteral("CheckAlarm"))->setChecked(false);
        // Snooze is greyed while the box is cleared: no snooze is taken that the switch would drop.
        QVERIFY(!snoozeNewest(*presenter_, 5));
        // With the box cleared, OK closes the popup and asks for the switch-off wired in wire().
        popup->findChild<QPushButton*>(QStringLiteral("OKButton"))->click();
        QCOMPARE(presenter_->openCount(), 0);
        QVERIFY(!service.switches().isOn(1));
    } else {
        QVERIFY(snoozeNewest(*presenter_, 5));
        // A five-minute snooze from 07:30 puts the next-alarm line at Mon 07:35.
        QCOMPARE(service.nextAlarmLine(), QStringLiteral("Next alarm: Mon 07:35"));
        if (how == QLatin1String("tray"))
            service.switches().toggle(1);
        else
            QVERIFY(service.applyEditedAlarm(1, service.record(1)));
    }
    QVERIFY(!service.snoozes().any());
    QCOMPARE(storedSnooze(1), QString());
    QVERIFY(service.nextAlarmLine() != QStringLiteral("Next alarm: Mon 07:35"));
    // Switched on again, the alarm has no snooze to bring back.
    service.switches().setOn(1, true, true);
    // Six minutes on, past 07:35, nothing returns.
    system_.advance(6 * 60000);
    service.tick();
    QCOMPARE(presenter_->openCount(), 0);
}

void TestAlarmService::nextAlarmLineCountsASnooze()
{
    storeAlarm(1, "07", "30");
    storeAlarm(2, "08", "00");
    system_.local = QDateTime(Monday, QTime(7, 0));
    AlarmService service(sound_, launcher_, session_, system_, 1, settings_, *presenter_);
    wire(service);
    service.load();
    QSignalSpy changed(&service, &AlarmService::nextAlarmChanged);
    system_.advance(QTime(7, 0).msecsTo(QTime(7, 30)));
    service.tick();
    // After 07:30 has fired, the next alarm is 08:00.
    QCOMPARE(service.nextAlarmLine(), QStringLiteral("Next alarm: Mon 08:00"));
    QVERIFY(snoozeNewest(*presenter_, 5));
    QCOMPARE(service.nextAlarmLine(), QStringLiteral("Next alarm: Mon 07:35"));
    QCOMPARE(changed.last().at(0).toString(), QStringLiteral("Next alarm: Mon 07:35"));
    // Once it has come, the next alarm again.
    system_.advance(5 * 60000);
    service.tick();
    QCOMPARE(presenter_->openCount(), 1);
    QCOMPARE(service.nextAlarmLine(), QStringLiteral("Next alarm: Mon 08:00"));
    // A snooze later than the next alarm does not hide it.
    QVERIFY(snoozeNewest(*presenter_, 60));
    QCOMPARE(service.nextAlarmLine(), QStringLiteral("Next alarm: Mon 08:00"));
}


void TestAlarmService::notificationActsAsThePopupsButtons_data()
{
    QTest::addColumn<QString>("choice");    // "ok" or "snooze", chosen in the notification
    QTest::addColumn<bool>("boxCleared");   // "Alarm enabled" cleared in the popup before
    QTest::addColumn<bool>("ownHandle");    // the choice names this popup's notification
    QTest::addColumn<bool>("closes");
    QTest::addColumn<bool>("snoozed");
    QTest::addColumn<bool>("staysOn");
    QTest::newRow("OK: closes, sound stops, alarm stays on") << "ok" << false << true << true << false << true;
    QTest::newRow("OK with the box cleared: switched off") << "ok" << true << true << true << false << false;
    QTest::newRow("Snooze: closes and keeps the snooze") << "snooze" << false << true << true << true << true;
    QTest::newRow("Snooze greyed by the cleared box: nothing") << "snooze" << true << true << false << false << true;
    QTest::newRow("OK of another notification: nothing") << "ok" << false << false << false << false << true;
    QTest::newRow("Snooze of another notification: nothing") << "snooze" << false << false << false << false << true;
}

void TestAlarmService::notificationActsAsThePopupsButtons()
{
    QFETCH(QString, choice);
    QFETCH(bool, boxCleared);
    QFETCH(bool, ownHandle);
    QFETCH(bool, closes);
    QFETCH(bool, snoozed);
    QFETCH(bool, staysOn);
    QTemporaryDir dir;
    const QString wave = writeWaveStub(dir, QStringLiteral("ring.wav"));
    QVERIFY(QFile::exists(wave));
    storeAlarm(1, "07", "30", wave);
    WriteText(AlarmKeys::Key(Field::Text, 1), QStringLiteral("Wake up"));
    // A reference, so the checks below read the notifier the presenter is using.
    FakeAlarmNotifier& notifier = *notifier_;
    AlarmService service(sound_, launcher_, session_, system_, 1, settings_, *presenter_);
    wire(service);
    service.load();
    system_.local = QDateTime(Monday, QTime(7, 30, 0, 200));
    service.tick();
    QCOMPARE(presenter_->openCount(), 1);
    QCOMPARE(notifier.announced.size(), 1);
    // The notice carries a fixed title, the alarm's text, and labels matching the popup's two
    // buttons.
    QCOMPARE(notifier.announced.first(), (AlarmNotice{QStringLiteral("Horalume Alarm"), QStringLiteral("Wake up"),
                                                      QStringLiteral("OK"), QStringLiteral("Snooze")}));
    QVERIFY(sound_.isPlaying(1));
    if (boxCleared)
        presenter_->newest()->findChild<QCheckBox*>(QStringLiteral("CheckAlarm"))->setChecked(false);

    // Handle 1 is the one this popup's notification is withdrawn under, as checked at the end; 2
    // matches no notification here.
    const quint64 handle = ownHandle ? 1 : 2;
    if (choice == QLatin1String("ok"))
        notifier.chooseOk(handle);
    else
        notifier.chooseSnooze(handle);
    // A choice that closes the popup also stops its sound and withdraws its notification. A choice
    // that does nothing leaves all three as they were.
    QCOMPARE(presenter_->openCount(), closes ? 0 : 1);
    QCOMPARE(sound_.isPlaying(1), !closes);
    // Only a Snooze that closes the popup stores a snooze moment.
    QCOMPARE(!storedSnooze(1).isEmpty(), snoozed);
    QCOMPARE(service.switches().isOn(1), staysOn);
    QCOMPARE(notifier.withdrawn.contains(1), closes);
}

void TestAlarmService::closedPopupWithdrawsItsNotification_data()
{
    QTest::addColumn<QString>("how");
    QTest::newRow("OK") << "OK";
    QTest::newRow("Snooze") << "Snooze";
    QTest::newRow("Esc") << "Esc";
    QTest::newRow("close box") << "close";
}

void TestAlarmService::closedPopupWithdrawsItsNotification()
{
    QFETCH(QString, how);
    storeAlarm(1, "07", "30");
    storeAlarm(2, "07", "30");
    FakeAlarmNotifier& notifier = *notifier_;
    AlarmService service(sound_, launcher_, session_, system_, 1, settings_, *presenter_);
    wire(service);
    service.load();
    system_.local = QDateTime(Monday, QTime(7, 30));
    // Both alarms are due in this second. The tick shows alarm 1 at once, and alarm 2 follows
    // after the pause.
    service.tick();
    // The second alarm's popup comes a second later.
    QTRY_COMPARE_WITH_TIMEOUT(presenter_->openCount(), 2, 10000);
    QCOMPARE(notifier.announced.size(), 2);
    AlarmPopup* first = presenter_->newest();
    // The newest popup belongs to alarm 2, whose notification has handle 2.
    QCOMPARE(first->alarm(), 2);
    closePopupAs(first, how);
    QCOMPARE(presenter_->openCount(), 1);
    // Only the closed popup's notification goes, once.
    QCOMPARE(notifier.withdrawn, QVector<quint64>{2});
    presenter_->closeAll();
    // closeAll() then withdraws the remaining notification, 1, after 2; nothing is withdrawn
    // twice.
    QCOMPARE(notifier.withdrawn, (QVector<quint64>{2, 1}));
}

// QTEST_MAIN supplies main(), which creates the application object and runs every private slot as
// a test. The .moc include provides the meta-object code for the Q_OBJECT class declared in this
// .cpp.
QTEST_MAIN(TestAlarmService)
#include "test_alarmservice.moc"
