/*
 * Tests the path from a tray activation to what the tray does. TrayMessageFromReason turns a
 * QSystemTrayIcon reason into a message number. DecideTrayMessage turns that number, the
 * WindowOpenFlags and calendar availability into either actions or a list of pull-back stops, and
 * HandleTrayMessage carries the decision out through a TrayActions object. While a tracked window
 * is open, messages lead to pull-back instead of the icon's own actions: the cursor goes to each
 * chosen window's centre and the window may be raised. The last tests drive a full TrayController
 * with the calendar, the About box and alarm popups.
 */
#include "unit/tray/TrayTestDoubles.h"
#include "alarms/ui/AlarmPresenter.h"
#include "fakes/Fakes.h"
#include "dialogs/CalendarWindow.h"
#include "ui/DialogTwips.h"
#include "ui/WindowPlacement.h"
#include "tray/TrayMessages.h"
#include "tray/TrayController.h"
#include "ui/WindowOpenFlags.h"

#include <QCalendarWidget>
#include <QSignalSpy>
#include <QtTest>
#include <memory>

using namespace horalume;
using F = WindowOpenFlags;

namespace {

// Each name's position must equal its F::Flag value, since names map to flags by indexOf and steps
// map back to names by their window field.
const QStringList FlagNames{"About", "Alarm", "Calendar", "Class", "Nerv", "Owner", "Pers", "Prefs"};

void OpenByNames(WindowOpenFlags& flags, const QString& names)
{
    // Opens flags without windows, which is enough for DecideTrayMessage; each name must be one of
    // FlagNames.
    for (const QString& name : names.split(u',', Qt::SkipEmptyParts))
        flags.setOpen(F::Flag(FlagNames.indexOf(name)), nullptr);
}

// "toggle calendar menu" for actions, "Owner! Calendar! Class" for pull-back stops (! = raised).
QString Describe(const TrayDecision& decision)
{
    QStringList parts;
    for (TrayAction action : decision.actions)
        parts.append(action == TrayAction::toggleClock ? "toggle"
                     : action == TrayAction::ShowCalendar ? "calendar"
                                                          : "menu");
    // Stops are listed after the actions, each as its flag's name, with "!" when the window is to
    // be raised.
    for (const PullBackStep& step : decision.pullBack)
        parts.append(FlagNames[step.window] + (step.raise ? "!" : ""));
    return parts.join(u' ');
}

// Records what carrying out a decision did, with the windows it touched.
class RecordingActions final : public TrayActions {
public:
    QStringList log;
    void toggleRunStop() override { log.append("toggle"); }
    void showCalendar() override { log.append("calendar"); }
    void popupMenu() override { log.append("menu"); }
    // Records the target point, which tests compare with WindowCentre of the window.
    void moveCursor(const QPoint& p) override { log.append(QStringLiteral("cursor %1,%2").arg(p.x()).arg(p.y())); }
    void forceForeground(QWidget* w) override { log.append("raise " + w->objectName()); }
    // Setting pointerMoves to false makes HandleTrayMessage raise every stop instead of moving the
    // cursor.
    bool canMovePointer() const override { return pointerMoves; }
    bool pointerMoves = true;
};

std::unique_ptr<QWidget> Window(const char* name, const QRect& geometry)
{
    auto window = std::make_unique<QWidget>();
    window->setObjectName(name);
    window->setGeometry(geometry);
    return window;
}

} // namespace

class TestTrayMessages : public QObject {
    Q_OBJECT
private slots:
    void reasonsMapToMessages();
    void decision_data();
    void decision();
    void centreRounding_data();
    void centreRounding();
    void pullBackGoesToEachWindowInOrder();
    void pullBackActivatesWhereThePointerCannotMove_data();
    void pullBackActivatesWhereThePointerCannotMove();
    void vanishedWindowIsSkippedAndItsFlagCleared();
    void flagsSharedBySeveralWindows();
    void flagValuesAndSignals();
    void alarmPopupsCountThroughTheirOwnRecord();
    void leftClickTogglesAndRightClickOpensTheMenu();
    void doubleClickOpensCalendarAndKeepsClock_data();
    void doubleClickOpensCalendarAndKeepsClock();
    void doubleClickWithoutCalendarTogglesTwice();
    void closingTheCalendarGivesTheIconBack();
    void secondDoubleClickOpensNoSecondCalendar();
    void aboutAndOwnerPullBack();
};

void TestTrayMessages::reasonsMapToMessages()
{
    QCOMPARE(TrayMessageFromReason(QSystemTrayIcon::Trigger), 514);
    QCOMPARE(TrayMessageFromReason(QSystemTrayIcon::DoubleClick), 515);
    QCOMPARE(TrayMessageFromReason(QSystemTrayIcon::Context), 517);
    // Anything else is a message the icon ignores when no window is open.
    WindowOpenFlags none;
    for (auto reason : {QSystemTrayIcon::MiddleClick, QSystemTrayIcon::Unknown})
        QVERIFY(Describe(DecideTrayMessage(TrayMessageFromReason(reason), none, true)).isEmpty());
}

void TestTrayMessages::decision_data()
{
    QTest::addColumn<int>("message");
    QTest::addColumn<QString>("open");
    QTest::addColumn<bool>("calendarAvailable");
    QTest::addColumn<QString>("expected");

    QTest::newRow("left click") << 514 << "" << true << "toggle";
    QTest::newRow("right click") << 517 << "" << true << "menu";
    // The calendar comes before a toggle, and the toggle undoes the one from the Trigger just
    // before the double click.
    QTest::newRow("double click") << 515 << "" << true << "calendar toggle";
    QTest::newRow("double click, no calendar") << 515 << "" << false << "toggle";
    // Numbers the icon does not act on, 512 among them, decide nothing while no window is open.
    for (int ignored : {512, 513, 516, 518, 519, 520, 0, 9999})
        QTest::addRow("ignored %d", ignored) << ignored << "" << true << "";

    // Any open window turns a message into a pull-back, so Prefs is raised instead of the menu
    // being shown.
    QTest::newRow("prefs, right click") << 517 << "Prefs" << true << "Prefs!";
    // Pers covers Prefs, so Pers is the only stop.
    QTest::newRow("strings over prefs") << 517 << "Prefs,Pers" << true << "Pers!";
    // Class also covers Prefs, but it is a stop without a raise: the cursor alone goes to it.
    QTest::newRow("class picker over prefs") << 514 << "Prefs,Class" << true << "Class";
    QTest::newRow("class picker and strings over prefs") << 514 << "Prefs,Class,Pers" << true << "Class";
    // 512 decides nothing on its own, yet with a popup open it still pulls back.
    QTest::newRow("popup, even a move") << 512 << "Nerv" << true << "Nerv";
    // The Nerv popup overrides every other open window and is reached with the cursor only.
    QTest::newRow("popup beats everything") << 514 << "About,Alarm,Calendar,Prefs,Nerv" << true << "Nerv";
    // Windows that do not cover each other are all stops, in the fixed flag order, and each is
    // raised.
    QTest::newRow("about and calendar") << 514 << "About,Calendar" << true << "About! Calendar!";
    // Owner covers About, so Owner is the only stop.
    QTest::newRow("about with owner") << 515 << "About,Owner" << true << "Owner!";
    QTest::newRow("all but popup") << 517 << "About,Alarm,Calendar,Prefs" << true
                                   << "About! Alarm! Calendar! Prefs!";
    // With the alarm dialog open, a double click neither toggles the clock nor opens the calendar.
    QTest::newRow("alarm dialog, double click") << 515 << "Alarm" << true << "Alarm!";
    // Windows only ever open from another window are not handled alone, and the icon still does nothing.
    QTest::newRow("class picker alone") << 514 << "Class" << true << "";
    QTest::newRow("strings alone") << 517 << "Pers" << true << "";
    QTest::newRow("owner alone") << 514 << "Owner" << true << "";
}

void TestTrayMessages::decision()
{
    QFETCH(int, message);
    QFETCH(QString, open);
    QFETCH(bool, calendarAvailable);
    QFETCH(QString, expected);
    WindowOpenFlags flags;
    OpenByNames(flags, open);
    QCOMPARE(Describe(DecideTrayMessage(message, flags, calendarAvailable)), expected);
}

void TestTrayMessages::centreRounding_data()
{
    QTest::addColumn<QRect>("outer");
    QTest::addColumn<QPoint>("centre");
    QTest::newRow("even") << QRect(100, 200, 300, 100) << QPoint(250, 250);
    // The centre is the origin plus half the size, with halves rounded to even: 10 + 50.5 = 60.5
    // gives 60, and 20 + 25.5 = 45.5 gives 46.
    QTest::newRow("odd sizes, halves to even") << QRect(10, 20, 101, 51) << QPoint(60, 46);
    // 11 + 50.5 = 61.5 rounds up to 62, and 21 + 25.5 = 46.5 rounds down to 46.
    QTest::newRow("odd sizes other way") << QRect(11, 21, 101, 51) << QPoint(62, 46);
    // -300 + 100.5 = -199.5 gives -200, and -5 + 5.5 = 0.5 gives 0.
    QTest::newRow("negative origin") << QRect(-300, -5, 201, 11) << QPoint(-200, 0);
}

void TestTrayMessages::centreRounding()
{
    QFETCH(QRect, outer);
    QFETCH(QPoint, centre);
    QCOMPARE(WindowCentre(outer), centre);
}

void TestTrayMessages::pullBackGoesToEachWindowInOrder()
{
    WindowOpenFlags flags;
    auto about = Window("frmAbout", {100, 100, 200, 100});
    auto calendar = Window("frmCalendar", {400, 300, 160, 180});
    auto prefs = Window("frmPrefs", {0, 0, 500, 400});
    auto pers = Window("frmPers", {50, 60, 300, 200});
    // Opened as Prefs, Calendar, About, yet visited as About, Calendar, Prefs, because stops
    // follow the flag order and not the order of opening.
    flags.setOpen(F::frmPrefsOpen, prefs.get());
    flags.setOpen(F::frmCalendarOpen, calendar.get());
    flags.setOpen(F::frmAboutOpen, about.get());
    RecordingActions actions;
    HandleTrayMessage(517, flags, true, actions);
    // The centres work out as About 100 + 100, 100 + 50 = 200,150, Calendar 480,390 and Prefs
    // 250,200.
    QCOMPARE(actions.log, QStringList({"cursor 200,150", "raise frmAbout", "cursor 480,390", "raise frmCalendar",
                                       "cursor 250,200", "raise frmPrefs"}));

    flags.setOpen(F::frmPersOpen, pers.get());
    flags.setClosed(F::frmAboutOpen, about.get());
    actions.log.clear();
    HandleTrayMessage(512, flags, true, actions);
    // About is now closed and Prefs is covered by Pers, whose centre is 50 + 150, 60 + 100 =
    // 200,160; 512 pulls back like any other message.
    QCOMPARE(actions.log, QStringList({"cursor 480,390", "raise frmCalendar", "cursor 200,160", "raise frmPers"}));

    // The popup alone, cursor only.
    auto popup = Window("frmNerv", {700, 500, 300, 120});
    flags.setOpen(F::frmNervOpen, popup.get());
    actions.log.clear();
    HandleTrayMessage(515, flags, true, actions);
    // Calendar and Pers are still open, but the popup overrides them: one cursor move to 700 +
    // 150, 500 + 60, no raise, and no calendar for the double click.
    QCOMPARE(actions.log, QStringList{"cursor 850,560"});
}

void TestTrayMessages::pullBackActivatesWhereThePointerCannotMove_data()
{
    QTest::addColumn<QString>("open");
    QTest::addColumn<QStringList>("log");
    // Windows the pointer alone would reach (the popup, the class picker) are brought to the front too.
    QTest::newRow("popup") << "Nerv" << QStringList{"raise frmNerv"};
    QTest::newRow("calendar") << "Calendar" << QStringList{"raise frmCalendar"};
    QTest::newRow("class picker") << "Prefs,Class" << QStringList{"raise frmClass"};
    QTest::newRow("about and calendar") << "About,Calendar" << QStringList{"raise frmAbout", "raise frmCalendar"};
}

void TestTrayMessages::pullBackActivatesWhereThePointerCannotMove()
{
    QFETCH(QString, open);
    QFETCH(QStringList, log);
    WindowOpenFlags flags;
    std::vector<std::unique_ptr<QWidget>> windows;
    for (const QString& name : open.split(u',')) {
        // Every window gets the same geometry, since only the raises are logged here.
        windows.push_back(Window(("frm" + name).toLatin1().constData(), {10, 20, 100, 50}));
        flags.setOpen(F::Flag(FlagNames.indexOf(name)), windows.back().get());
    }
    RecordingActions actions;
    actions.pointerMoves = false;
    HandleTrayMessage(514, flags, true, actions);
    QCOMPARE(actions.log, log);
}

void TestTrayMessages::vanishedWindowIsSkippedAndItsFlagCleared()
{
    WindowOpenFlags flags;
    QSignalSpy spy(&flags, &WindowOpenFlags::changed);
    auto calendar = Window("frmCalendar", {0, 0, 100, 100});
    auto alarm = Window("frmAlarm", {0, 0, 40, 40});
    flags.setOpen(F::frmCalendarOpen, calendar.get());
    flags.setOpen(F::frmAlarmOpen, alarm.get());
    // Deleting a registered window clears its flag by itself, while the other open window keeps
    // anyOpen true.
    calendar.reset();
    QVERIFY(!flags.isOpen(F::frmCalendarOpen));
    QVERIFY(flags.anyOpen());
    RecordingActions actions;
    HandleTrayMessage(514, flags, true, actions);
    // Only the alarm window is left, and its centre is 20,20.
    QCOMPARE(actions.log, QStringList({"cursor 20,20", "raise frmAlarm"}));
    alarm.reset();
    QVERIFY(!flags.anyOpen());
    QCOMPARE(spy.size(), 4); // two opened, two gone
    // The last change carries false as its second argument, for the window that went away.
    QCOMPARE(spy.last().at(1).toBool(), false);
    // With every window gone, the icon works again.
    actions.log.clear();
    HandleTrayMessage(514, flags, true, actions);
    QCOMPARE(actions.log, QStringList{"toggle"});
}

void TestTrayMessages::flagsSharedBySeveralWindows()
{
    WindowOpenFlags flags;
    auto first = Window("popup1", {0, 0, 10, 10});
    auto second = Window("popup2", {100, 100, 10, 10});
    flags.setOpen(F::frmNervOpen, first.get());
    // With two windows under one flag, window() gives the one registered last.
    flags.setOpen(F::frmNervOpen, second.get());
    QCOMPARE(flags.window(F::frmNervOpen), second.get());
    flags.setClosed(F::frmNervOpen, second.get());
    // The first popup is still loaded: the flag stays and the tray goes to it.
    QVERIFY(flags.isOpen(F::frmNervOpen));
    QCOMPARE(flags.window(F::frmNervOpen), first.get());
    flags.setClosed(F::frmNervOpen, first.get());
    QVERIFY(!flags.isOpen(F::frmNervOpen));
    QVERIFY(!flags.anyOpen());
}

void TestTrayMessages::flagValuesAndSignals()
{
    WindowOpenFlags flags;
    QSignalSpy spy(&flags, &WindowOpenFlags::changed);
    for (int f = 0; f < WindowOpenFlags::FlagCount; ++f)
        QCOMPARE(flags.value(F::Flag(f)), qint16(0));
    flags.setOpen(F::frmPrefsOpen, nullptr);
    // The flag holds -1 while open and 0 while closed, and changed fires only when that value
    // moves, so opening and closing give two reports in all.
    flags.setOpen(F::frmPrefsOpen, nullptr); // no second report
    QCOMPARE(flags.value(F::frmPrefsOpen), qint16(-1));
    QCOMPARE(flags.window(F::frmPrefsOpen), nullptr);
    flags.setClosed(F::frmPrefsOpen);
    QCOMPARE(flags.value(F::frmPrefsOpen), qint16(0));
    QCOMPARE(spy.size(), 2);
}

void TestTrayMessages::alarmPopupsCountThroughTheirOwnRecord()
{
    FakeTrayHost host;
    FakeLauncher launcher;
    FakeSystemInfo system;
    RecordingTrayScreen screen;
    TrayController tray(host, launcher, system, &screen);
    FakeSound sound;
    FakeAlarmNotifier notifier;
    // The presenter takes a sound, a notifier and two callbacks; the popups it makes are what the
    // Nerv flag will track.
    AlarmPresenter presenter(sound, notifier, [] { return QStringLiteral("hh:mm:ss"); }, [] { return 5; });
    // setSource makes the Nerv flag read its window from the presenter's newest popup instead of
    // from setOpen calls.
    tray.openFlags().setSource(F::frmNervOpen, [&presenter] { return presenter.newest(); });
    QVERIFY(!tray.openFlags().anyOpen());

    const AlarmRecord record;
    // One default record serves both firings.
    presenter.present({1, AlarmFiring::Kind::OnTime, {}, true, false}, record);
    AlarmPopup* first = presenter.newest();
    QVERIFY(first);
    presenter.present({2, AlarmFiring::Kind::Missed, QDateTime(QDate(2024, 1, 8), QTime(7, 30)), true, false}, record);
    AlarmPopup* second = presenter.newest();
    QVERIFY(second && second != first);
    QVERIFY(tray.openFlags().isOpen(F::frmNervOpen));
    // Even with About open too, only the cursor moves, to the newest popup.
    tray.showAbout();
    tray.trayActivated(QSystemTrayIcon::Trigger);
    QCOMPARE(host.toggles, 0);
    QCOMPARE(screen.log.size(), 1);
    // The log has one entry: the cursor moves to the newest popup, nothing is raised and the clock
    // is not toggled, even with About open.
    QCOMPARE(screen.cursor, WindowCentre(second->frameGeometry()));

    // closeAll plus processing deferred deletes destroys the popups, which leaves the source with
    // no window and clears the flag.
    presenter.closeAll();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCOMPARE(presenter.openCount(), 0);
    QVERIFY(!tray.openFlags().isOpen(F::frmNervOpen));
    screen.log.clear();
    tray.trayActivated(QSystemTrayIcon::Trigger);
    // With the popups gone, About is reached again: a cursor move, whose text is not fixed here,
    // then the raise.
    QCOMPARE(screen.log, QStringList({screen.log.value(0), "raise frmAbout"}));
    QVERIFY(screen.log[0].startsWith("cursor "));
}

void TestTrayMessages::leftClickTogglesAndRightClickOpensTheMenu()
{
    FakeTrayHost host;
    FakeLauncher launcher;
    FakeSystemInfo system;
    RecordingTrayScreen screen;
    TrayController tray(host, launcher, system, &screen);
    // The fake host starts out running, so one Trigger stops it and a second starts it again.
    tray.trayActivated(QSystemTrayIcon::Trigger);
    QVERIFY(!host.running);
    tray.trayActivated(QSystemTrayIcon::Trigger);
    QVERIFY(host.running);
    tray.trayActivated(QSystemTrayIcon::Context);
    tray.trayActivated(QSystemTrayIcon::MiddleClick);
    tray.trayActivated(QSystemTrayIcon::Unknown);
    QCOMPARE(host.toggles, 2);
    // Context shows the menu by its object name, while a middle click and an unknown reason do
    // nothing.
    QCOMPARE(screen.log, QStringList{"menu mnuSysTray"});
}

void TestTrayMessages::doubleClickOpensCalendarAndKeepsClock_data()
{
    QTest::addColumn<bool>("running");
    QTest::newRow("clock running") << true;
    QTest::newRow("clock stopped") << false;
}

void TestTrayMessages::doubleClickOpensCalendarAndKeepsClock()
{
    QFETCH(bool, running);
    FakeTrayHost host;
    host.running = running;
    FakeLauncher launcher;
    FakeSystemInfo system;
    system.local = QDateTime(QDate(2025, 5, 31), QTime(23, 59));
    RecordingTrayScreen screen;
    TrayController tray(host, launcher, system, &screen);
    // Qt's order for a double click: the click, then the double click.
    tray.trayActivated(QSystemTrayIcon::Trigger);
    tray.trayActivated(QSystemTrayIcon::DoubleClick);
    // The Trigger toggles and the double click toggles back, so after two toggles running ends
    // where it began.
    QCOMPARE(host.running, running);
    QCOMPARE(host.toggles, 2);
    QVERIFY(tray.calendar());
    QVERIFY(tray.calendar()->isVisible());
    // The calendar opens on the date of FakeSystemInfo's local time.
    QCOMPARE(tray.calendar()->calendar()->selectedDate(), QDate(2025, 5, 31));
    QVERIFY(tray.openFlags().isOpen(F::frmCalendarOpen));
    // A platform that reports a last click after the double click finds the calendar open: the clock stays.
    tray.trayActivated(QSystemTrayIcon::Trigger);
    QCOMPARE(host.running, running);
    QCOMPARE(screen.log.size(), 2);
    QVERIFY(screen.log[0].startsWith("cursor "));
    QCOMPARE(screen.log[1], QStringLiteral("raise frmCalendar"));
    // The pull-back moves the cursor to the calendar's frame centre and then raises it.
    QCOMPARE(screen.cursor, WindowCentre(tray.calendar()->frameGeometry()));
}

void TestTrayMessages::doubleClickWithoutCalendarTogglesTwice()
{
    FakeTrayHost host;
    // With host.calendar false, isCalendarAvailable returns false.
    host.calendar = false;
    FakeLauncher launcher;
    FakeSystemInfo system;
    RecordingTrayScreen screen;
    TrayController tray(host, launcher, system, &screen);
    tray.trayActivated(QSystemTrayIcon::Trigger);
    tray.trayActivated(QSystemTrayIcon::DoubleClick);
    // Without a calendar each activation toggles once, so the clock ends running as it started.
    QCOMPARE(host.toggles, 2);
    QVERIFY(host.running);
    QVERIFY(!tray.calendar());
    QVERIFY(!tray.openFlags().anyOpen());
    QVERIFY(screen.log.isEmpty());
}

void TestTrayMessages::closingTheCalendarGivesTheIconBack()
{
    FakeTrayHost host;
    FakeLauncher launcher;
    FakeSystemInfo system;
    RecordingTrayScreen screen;
    TrayController tray(host, launcher, system, &screen);
    tray.trayActivated(QSystemTrayIcon::Trigger);
    tray.trayActivated(QSystemTrayIcon::DoubleClick);
    QVERIFY(tray.calendar());
    tray.trayActivated(QSystemTrayIcon::Trigger); // pulled back, no toggle
    QCOMPARE(host.toggles, 2);
    // close clears the flag at once, so the next Trigger toggles again.
    tray.calendar()->close();
    QVERIFY(!tray.openFlags().isOpen(F::frmCalendarOpen));
    tray.trayActivated(QSystemTrayIcon::Trigger);
    // Three toggles from running leave the clock stopped.
    QCOMPARE(host.toggles, 3);
    QVERIFY(!host.running);
}

void TestTrayMessages::secondDoubleClickOpensNoSecondCalendar()
{
    FakeTrayHost host;
    FakeLauncher launcher;
    FakeSystemInfo system;
    RecordingTrayScreen screen;
    TrayController tray(host, launcher, system, &screen);
    // A double click on its own toggles once and opens the calendar.
    tray.trayActivated(QSystemTrayIcon::DoubleClick);
    CalendarWindow* first = tray.calendar();
    // With the calendar open, this second double click only pulls it back: no new window and no
    // toggle.
    tray.trayActivated(QSystemTrayIcon::DoubleClick);
    QCOMPARE(tray.calendar(), first);
    int shown = 0;
    // Counts the visible CalendarWindow top-level widgets, so a second window the controller does
    // not hold would still be caught.
    for (QWidget* w : QApplication::topLevelWidgets())
        if (qobject_cast<CalendarWindow*>(w) && w->isVisible())
            ++shown;
    QCOMPARE(shown, 1);
    QCOMPARE(host.toggles, 1);
}

void TestTrayMessages::aboutAndOwnerPullBack()
{
    FakeTrayHost host;
    FakeLauncher launcher;
    FakeSystemInfo system;
    RecordingTrayScreen screen;
    TrayController tray(host, launcher, system, &screen);
    // Item 3 opens the About box.
    tray.trayMenuItemChosen(3);
    // With About open, the right click pulls it back instead of showing the menu.
    tray.trayActivated(QSystemTrayIcon::Context);
    QCOMPARE(screen.log, QStringList({QStringLiteral("cursor %1,%2")
                                          .arg(WindowCentre(tray.about()->frameGeometry()).x())
                                          .arg(WindowCentre(tray.about()->frameGeometry()).y()),
                                      "raise frmAbout"}));
    // showOwner opens the Owner window from About, and that window sets its own flag.
    tray.about()->showOwner();
    QVERIFY(tray.openFlags().isOpen(F::frmOwnerOpen));
    screen.log.clear();
    tray.trayActivated(QSystemTrayIcon::Trigger);
    QCOMPARE(screen.log.size(), 2);
    // Owner covers About, so only Owner is raised and the cursor goes to its centre.
    QCOMPARE(screen.log[1], QStringLiteral("raise frmOwner"));
    QCOMPARE(screen.cursor, WindowCentre(tray.about()->owner()->frameGeometry()));
    QCOMPARE(host.toggles, 0);
}

QTEST_MAIN(TestTrayMessages)
#include "test_tray_messages.moc"
