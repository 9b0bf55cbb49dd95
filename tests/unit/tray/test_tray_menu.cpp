/*
 * Exercises TrayMenu's fixed item table and TrayController's handling of menu commands. Each
 * controller is built on four helpers: FakeTrayHost records commands as strings in calls and holds
 * the alarm switch states; FakeLauncher records the documents and addresses it is asked to open;
 * FakeSystemInfo supplies the program folder and the local time; RecordingTrayScreen logs cursor
 * moves, raised windows, messages and shown menus. Tests reach items by fixed index, through
 * trayMenuItemChosen or by triggering the QAction, then compare the host's calls and the screen
 * log. Help, the End Session submenu, alarm check marks, and the hold on an exported menu while a
 * window is open are each covered.
 */
#include "ui/HelpPage.h"
#include "unit/tray/TrayTestDoubles.h"
#include "alarms/model/AlarmSwitches.h"
#include "core/SettingsSchema.h"
#include "fakes/Fakes.h"
#include "ui/AboutWindows.h"
#include "tray/TrayMenu.h"
#include "tray/TrayController.h"
#include "alarms/store/AlarmStateSettings.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QMenu>
#include <QTemporaryDir>
#include <QtTest>

using namespace horalume;

class TestTrayMenu : public QObject {
    Q_OBJECT
private slots:
    void itemsInOrderWithIndexNames();
    void captionsAndKinds_data();
    void captionsAndKinds();
    void mnemonicsLeadToOneItemEach();
    void endSessionShownOnlyWhereOffered_data();
    void endSessionShownOnlyWhereOffered();
    void commandsGoToTheHost_data();
    void commandsGoToTheHost();
    void clickingAnActionRunsItsCommand();
    void alarmSwitchToggledAndSavedEachTime();
    void alarmSwitchWithRealSwitchesWritesTheStore();
    void checkMarksFollowTheHost();
    void exportedMenuHeldWhileAWindowIsOpen_data();
    void exportedMenuHeldWhileAWindowIsOpen();
    void exportedMenuReadsMarksBeforeShowing();
    void helpOpensThePageInTheProgramFolder();
    void helpMissingSaysSo();
    void helpWithoutBrowserSaysSo_data();
    void helpWithoutBrowserSaysSo();
    void aboutOpensOnceAndRegisters();
};

void TestTrayMenu::itemsInOrderWithIndexNames()
{
    TrayMenu tray;
    QMenu* menu = tray.menu();
    QCOMPARE(menu->objectName(), QStringLiteral("mnuSysTray"));
    const QList<QAction*> actions = menu->actions();
    const auto& table = TrayMenuItems();
    QCOMPARE(actions.size(), int(table.size()));
    // The 24 indexes in menu order, with gaps; the table, the action list and item() must agree on
    // each of them.
    const QList<int> expected{1, 2, 3, 4, 5, 10, 14, 15, 16, 17, 18, 19, 20, 21, 22, 23, 24, 25, 26, 27, 70, 71, 90, 91};
    for (int i = 0; i < actions.size(); ++i) {
        QCOMPARE(table[i].index, expected[i]);
        QCOMPARE(actions[i], tray.item(expected[i]));
        // Each action's object name carries its index, so item 17 is named mnuSysTrayItem_17.
        QCOMPARE(actions[i]->objectName(), QStringLiteral("mnuSysTrayItem_%1").arg(expected[i]));
    }
    // Indexes not in the table are no items.
    for (int unused : {0, 6, 11, 28, 69, 72, 92})
        QVERIFY(!tray.item(unused));
}

void TestTrayMenu::captionsAndKinds_data()
{
    QTest::addColumn<int>("index");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<bool>("separator");
    QTest::addColumn<bool>("checkable");
    QTest::newRow("1") << 1 << "&Help Topics" << false << false;
    QTest::newRow("2") << 2 << "" << true << false;
    QTest::newRow("3") << 3 << "&About Horalume..." << false << false;
    QTest::newRow("5") << 5 << "&Preferences..." << false << false;
    QTest::newRow("10") << 10 << "" << true << false;
    QTest::newRow("14") << 14 << "VarText" << false << false;
    // The alarm switches are the checkable items at 15, 18, 21, 24 and 27, each one index after
    // its alarm caption.
    QTest::newRow("15") << 15 << "Alarm (&1) On/Off" << false << true;
    QTest::newRow("18") << 18 << "Alarm (&2) On/Off" << false << true;
    QTest::newRow("21") << 21 << "Alarm (&3) On/Off" << false << true;
    QTest::newRow("24") << 24 << "Alarm (&4) On/Off" << false << true;
    QTest::newRow("26") << 26 << "VarText" << false << false;
    QTest::newRow("27") << 27 << "Alarm (&5) On/Off" << false << true;
    QTest::newRow("70") << 70 << "" << true << false;
    QTest::newRow("71") << 71 << "End &Session" << false << false;
    QTest::newRow("90") << 90 << "" << true << false;
    QTest::newRow("91") << 91 << "&Exit" << false << false;
}

void TestTrayMenu::captionsAndKinds()
{
    QFETCH(int, index);
    QFETCH(QString, caption);
    QFETCH(bool, separator);
    QFETCH(bool, checkable);
    TrayMenu tray;
    QAction* action = tray.item(index);
    QVERIFY(action);
    QCOMPARE(action->isSeparator(), separator);
    QCOMPARE(action->isCheckable(), checkable);
    if (!separator)
        QCOMPARE(action->text(), caption);
    // A fresh menu with no host starts with every switch unchecked.
    if (checkable)
        QVERIFY(!action->isChecked());
}

// A letter typed in the open menu (or its submenu) must choose one item, not cycle between two.
void TestTrayMenu::mnemonicsLeadToOneItemEach()
{
    TrayMenu tray;
    // The main menu and the End Session submenu are checked separately, since each has its own set
    // of letters.
    for (QMenu* menu : {tray.menu(), tray.item(TrayItem::EndSession)->menu()}) {
        QMap<QChar, QString> taken;
        for (QAction* action : menu->actions()) {
            const QString text = action->text();
            // Scans every '&'. A doubled "&&" is a literal ampersand and is skipped two characters
            // at a time, and a trailing '&' with nothing after it ends the scan.
            for (qsizetype at = text.indexOf(u'&'); at >= 0 && at + 1 < text.size(); at = text.indexOf(u'&', at + 2)) {
                if (text[at + 1] == u'&')
                    continue;
                // Lower-cased so that 'S' and 's' count as the same letter.
                const QChar letter = text[at + 1].toLower();
                QVERIFY2(!taken.contains(letter), qPrintable(taken.value(letter) + " and " + text));
                taken.insert(letter, text);
            }
        }
        // Makes sure the menu has at least one mnemonic, so the check above is not passed
        // trivially.
        QVERIFY(!taken.isEmpty());
    }
}

void TestTrayMenu::endSessionShownOnlyWhereOffered_data()
{
    QTest::addColumn<bool>("offered");
    QTest::newRow("offered") << true;
    QTest::newRow("not offered") << false;
}

void TestTrayMenu::endSessionShownOnlyWhereOffered()
{
    QFETCH(bool, offered);
    FakeTrayHost host;
    host.exitOffered = offered;
    FakeLauncher launcher;
    FakeSystemInfo system;
    RecordingTrayScreen screen;
    TrayController tray(host, launcher, system, &screen);
    // The visibility of the separator at 70 and of End Session at 71 follows host.exitOffered as
    // read when the controller is built.
    QCOMPARE(tray.trayMenu().item(70)->isVisible(), offered);
    QCOMPARE(tray.trayMenu().item(71)->isVisible(), offered);
    // Everything else is always there.
    QVERIFY(tray.trayMenu().item(90)->isVisible());
    QVERIFY(tray.trayMenu().item(91)->isVisible());

    // The submenu holds the three commands, which go to the host by their own index.
    QMenu* sub = tray.trayMenu().item(71)->menu();
    QVERIFY(sub);
    QCOMPARE(sub->actions().size(), 3);
    const QStringList captions{"&ShutDown", "&ReBoot", "&LogOff"};
    for (int i = 1; i <= 3; ++i) {
        QAction* action = tray.trayMenu().endSessionItem(i);
        QCOMPARE(action->objectName(), QStringLiteral("mnuWinExitItem_%1").arg(i));
        QCOMPARE(action->text(), captions[i - 1]);
        // Triggered in both rows, so hidden items still pass their command to the host.
        action->trigger();
    }
    // Each submenu command reaches the host with its 1-based position, in the order triggered.
    QCOMPARE(host.calls, QStringList({"end session 1", "end session 2", "end session 3"}));
}

void TestTrayMenu::commandsGoToTheHost_data()
{
    QTest::addColumn<int>("index");
    QTest::addColumn<QStringList>("calls");
    QTest::newRow("preferences") << 5 << QStringList{"prefs"};
    QTest::newRow("alarm 1") << 14 << QStringList{"alarm 1"};
    QTest::newRow("alarm 2") << 17 << QStringList{"alarm 2"};
    QTest::newRow("alarm 3") << 20 << QStringList{"alarm 3"};
    QTest::newRow("alarm 4") << 23 << QStringList{"alarm 4"};
    QTest::newRow("alarm 5") << 26 << QStringList{"alarm 5"};
    // The fake host starts with every switch off, so choosing a switch turns it on.
    QTest::newRow("switch 1") << 15 << QStringList{"switch 1 on"};
    QTest::newRow("switch 5") << 27 << QStringList{"switch 5 on"};
    QTest::newRow("exit") << 91 << QStringList{"exit"};
    // Index 16 is a separator, 71 only opens its submenu, and 42 is no item at all; none of them
    // calls the host.
    QTest::newRow("separator") << 16 << QStringList{};
    QTest::newRow("submenu parent") << 71 << QStringList{};
    QTest::newRow("unused index") << 42 << QStringList{};
}

void TestTrayMenu::commandsGoToTheHost()
{
    QFETCH(int, index);
    QFETCH(QStringList, calls);
    FakeTrayHost host;
    FakeLauncher launcher;
    FakeSystemInfo system;
    RecordingTrayScreen screen;
    TrayController tray(host, launcher, system, &screen);
    tray.trayMenuItemChosen(index);
    QCOMPARE(host.calls, calls);
    // No command touches the clock.
    QCOMPARE(host.toggles, 0);
    // With no window open nothing is pulled back, so the screen sees nothing.
    QVERIFY(screen.log.isEmpty());
}

void TestTrayMenu::clickingAnActionRunsItsCommand()
{
    FakeTrayHost host;
    FakeLauncher launcher;
    FakeSystemInfo system;
    RecordingTrayScreen screen;
    TrayController tray(host, launcher, system, &screen);
    // Triggering the QAction takes the same route as trayMenuItemChosen, and the calls keep the
    // order of the triggers.
    tray.trayMenu().item(23)->trigger();
    tray.trayMenu().item(5)->trigger();
    tray.trayMenu().item(91)->trigger();
    QCOMPARE(host.calls, QStringList({"alarm 4", "prefs", "exit"}));
}

void TestTrayMenu::alarmSwitchToggledAndSavedEachTime()
{
    FakeTrayHost host;
    host.switches = {false, false, true, false, false};
    FakeLauncher launcher;
    FakeSystemInfo system;
    RecordingTrayScreen screen;
    TrayController tray(host, launcher, system, &screen);
    // Item 21 is switch 3, held at position 2 of the zero-based host array; its first check mark
    // comes from the host when the controller is built.
    QAction* item = tray.trayMenu().item(21);
    QVERIFY(item->isChecked());

    item->trigger();
    QVERIFY(!item->isChecked());
    QVERIFY(!host.switches[2]);
    item->trigger();
    QVERIFY(item->isChecked());
    QVERIFY(host.switches[2]);
    // Saved on each toggle, the other alarms untouched.
    QCOMPARE(host.calls, QStringList({"switch 3 off", "switch 3 on"}));
    // After the round trip the array matches its starting state.
    QCOMPARE(host.switches, (std::array<bool, 5>{false, false, true, false, false}));
}

namespace {
// The tray program's binding of the menu to the shared alarm switches, as the program does it.
class SwitchBackedHost final : public TrayMenuHost {
public:
    // Only the switch members do work, and the rest are left empty because these tests touch
    // nothing else; exitCommandsAvailable returning false hides End Session.
    explicit SwitchBackedHost(AlarmSwitches& switches) : switches_(switches) {}
    void toggleClock() override {}
    bool isCalendarAvailable() const override { return true; }
    const ClockSettings& clockSettings() const override { return settings_; }
    bool exitCommandsAvailable() override { return false; }
    bool alarmOn(int alarm) const override { return switches_.isOn(alarm); }
    // The menu route passes true as the third argument, while the test below sets switches from
    // elsewhere with false.
    void setAlarmOn(int alarm, bool on) override { switches_.setOn(alarm, on, true); }
    void openPreferences() override {}
    void openAlarmDialog(int) override {}
    void endSession(int) override {}
    void exitProgram() override {}

private:
    AlarmSwitches& switches_;
    ClockSettings settings_;
};
} // namespace

void TestTrayMenu::alarmSwitchWithRealSwitchesWritesTheStore()
{
    AlarmStateSettings alarmStore;
    AlarmSwitches switches(alarmStore);
    SwitchBackedHost host(switches);
    FakeLauncher launcher;
    FakeSystemInfo system;
    RecordingTrayScreen screen;
    TrayController tray(host, launcher, system, &screen);
    // Without this connection a switch changed outside the menu would not reach the check marks,
    // and the checks after setOn below would fail.
    QObject::connect(&switches, &AlarmSwitches::changed, &tray, &TrayController::refreshAlarmChecks);

    // The store key for alarm 3's switch field, which item 21 drives.
    const SettingKey key = AlarmKeys::Key(AlarmKeys::Field::Switch, 3);
    tray.trayMenu().item(21)->trigger();
    // The store holds the switch as the text True or False.
    QCOMPARE(ReadText(key), QStringLiteral("True"));
    QVERIFY(switches.isOn(3));
    tray.trayMenu().item(21)->trigger();
    QCOMPARE(ReadText(key), QStringLiteral("False"));
    QVERIFY(!switches.isOn(3));

    // A switch set elsewhere (the alarm dialog, the popup) shows in the menu.
    switches.setOn(2, true, false);
    QVERIFY(tray.trayMenu().item(18)->isChecked());
    switches.setOn(2, false, false);
    QVERIFY(!tray.trayMenu().item(18)->isChecked());
}

void TestTrayMenu::checkMarksFollowTheHost()
{
    FakeTrayHost host;
    host.switches = {true, false, false, false, true};
    FakeLauncher launcher;
    FakeSystemInfo system;
    RecordingTrayScreen screen;
    TrayController tray(host, launcher, system, &screen);
    QVERIFY(tray.trayMenu().item(15)->isChecked());
    QVERIFY(!tray.trayMenu().item(18)->isChecked());
    QVERIFY(tray.trayMenu().item(27)->isChecked());
    host.switches = {false, true, false, false, false};
    // Check marks are read from the host again on refreshAlarmChecks.
    tray.refreshAlarmChecks();
    QVERIFY(!tray.trayMenu().item(15)->isChecked());
    QVERIFY(tray.trayMenu().item(18)->isChecked());
    QVERIFY(!tray.trayMenu().item(27)->isChecked());
}

void TestTrayMenu::exportedMenuHeldWhileAWindowIsOpen_data()
{
    QTest::addColumn<bool>("exported");
    QTest::addColumn<bool>("aboutOpen");
    QTest::addColumn<int>("item");       // an item index; negative: End Session's item
    QTest::addColumn<QStringList>("calls");
    QTest::addColumn<bool>("pulledBack");
    QTest::newRow("exported, nothing open") << true << false << 5 << QStringList{"prefs"} << false;
    // With the menu exported and About open, the chosen item is swallowed: the host gets no call
    // and About is raised instead.
    QTest::newRow("exported, About open: Preferences") << true << true << 5 << QStringList{} << true;
    QTest::newRow("exported, About open: alarm line") << true << true << 14 << QStringList{} << true;
    QTest::newRow("exported, About open: alarm switch") << true << true << 15 << QStringList{} << true;
    QTest::newRow("exported, About open: Exit") << true << true << 91 << QStringList{} << true;
    QTest::newRow("exported, About open: ShutDown") << true << true << -1 << QStringList{} << true;
    // A popup menu is not held, so the command goes through even with About open.
    QTest::newRow("popup menu, About open") << false << true << 5 << QStringList{"prefs"} << false;
}

void TestTrayMenu::exportedMenuHeldWhileAWindowIsOpen()
{
    QFETCH(bool, exported);
    QFETCH(bool, aboutOpen);
    QFETCH(int, item);
    QFETCH(QStringList, calls);
    QFETCH(bool, pulledBack);
    FakeTrayHost host;
    FakeLauncher launcher;
    FakeSystemInfo system;
    RecordingTrayScreen screen;
    TrayController tray(host, launcher, system, &screen);
    tray.setMenuExported(exported);
    QWidget about;
    about.setObjectName("about");
    // The widget is never shown; its geometry only gives the pull-back a centre, here 100 + 150,
    // 200 + 50, that is 250,250.
    about.setGeometry(100, 200, 300, 100);
    if (aboutOpen)
        tray.openFlags().setOpen(WindowOpenFlags::frmAboutOpen, &about);
    // A negative value picks an End Session submenu item, so -1 is ShutDown.
    QAction* action = item > 0 ? tray.trayMenu().item(item) : tray.trayMenu().endSessionItem(-item);
    action->trigger();
    QCOMPARE(host.calls, calls);
    QCOMPARE(screen.log.contains("raise about"), pulledBack);
    // A switch the host clicked shows the switch as it is.
    QCOMPARE(tray.trayMenu().isAlarmChecked(1), host.alarmOn(1));
}

void TestTrayMenu::exportedMenuReadsMarksBeforeShowing()
{
    FakeTrayHost host;
    FakeLauncher launcher;
    FakeSystemInfo system;
    RecordingTrayScreen screen;
    TrayController tray(host, launcher, system, &screen);
    tray.setMenuExported(true);
    host.switches = {false, false, true, false, false};
    // Changing host.switches alone does not move the mark on an exported menu.
    QVERIFY(!tray.trayMenu().isAlarmChecked(3));
    // aboutToShow makes the controller read the marks again before the menu opens, without pulling
    // back a window or showing a menu.
    emit tray.menu()->aboutToShow();
    QVERIFY(tray.trayMenu().isAlarmChecked(3));
    QVERIFY(screen.log.isEmpty());
}

void TestTrayMenu::helpOpensThePageInTheProgramFolder()
{
    QTemporaryDir folder;
    // WriteHelpPage puts horlum.html in the temporary folder, which FakeSystemInfo reports as the
    // program folder.
    QVERIFY(WriteHelpPage(folder.path()));
    FakeTrayHost host;
    FakeLauncher launcher;
    FakeSystemInfo system;
    system.folder = folder.path();
    RecordingTrayScreen screen;
    TrayController tray(host, launcher, system, &screen);
    tray.trayMenuItemChosen(1);
    // Item 1 opens the page as a local document, with no host call and nothing on the screen.
    QCOMPARE(launcher.documents, QStringList{folder.path() + "/horlum.html"});
    QVERIFY(screen.log.isEmpty());
    QVERIFY(host.calls.isEmpty());
    // A topic is added to the page's file URL as a fragment after '#'.
    QCOMPARE(HelpTopicAddress(folder.path(), "Preferences"),
             QUrl::fromLocalFile(folder.path() + "/horlum.html").toString() + "#Preferences");
}

void TestTrayMenu::helpMissingSaysSo()
{
    QTemporaryDir folder;
    FakeTrayHost host;
    FakeLauncher launcher;
    FakeSystemInfo system;
    system.folder = folder.path();
    RecordingTrayScreen screen;
    TrayController tray(host, launcher, system, &screen);
    tray.trayMenuItemChosen(1);
    // With no page in the folder, nothing is launched and one message names the missing file using
    // native separators.
    QVERIFY(launcher.documents.isEmpty());
    QCOMPARE(screen.log.size(), 1);
    QVERIFY(screen.log[0].startsWith("message "));
    QVERIFY(screen.log[0].contains(QDir::toNativeSeparators(folder.path() + "/horlum.html")));
}

void TestTrayMenu::helpWithoutBrowserSaysSo_data()
{
    QTest::addColumn<QString>("topic");
    QTest::addColumn<bool>("late");
    // Refused at once (no opener at all), or the opener started and later found no browser.
    QTest::newRow("help topics, no opener") << QString() << false;
    QTest::newRow("alarm settings, no opener") << QStringLiteral("AlarmSettings") << false;
    QTest::newRow("help topics, no browser") << QString() << true;
    QTest::newRow("alarm settings, no browser") << QStringLiteral("AlarmSettings") << true;
}

void TestTrayMenu::helpWithoutBrowserSaysSo()
{
    QFETCH(QString, topic);
    QFETCH(bool, late);
    QTemporaryDir folder;
    QVERIFY(WriteHelpPage(folder.path()));
    FakeTrayHost host;
    FakeLauncher launcher;
    // With succeeds false the launcher refuses at once; with true it accepts the request and keeps
    // a pageFailed callback that reports the failure later.
    launcher.succeeds = late;
    FakeSystemInfo system;
    system.folder = folder.path();
    RecordingTrayScreen screen;
    const QStringList said{"message The help page " + QDir::toNativeSeparators(folder.path() + "/horlum.html")
                           + " could not be opened: no program to show it was found."};
    {
        TrayController tray(host, launcher, system, &screen);
        tray.openHelp(topic);
        // Exactly one open request is made, whether as a document or as an address.
        QCOMPARE(launcher.documents.size() + launcher.addresses.size(), 1);
        if (late) {
            QVERIFY(screen.log.isEmpty());
            QVERIFY(launcher.pageFailed);
            // Calling the stored callback delivers the late failure while the controller still
            // exists.
            launcher.pageFailed();
        }
        // Both routes end in the same message, which names the page with native separators.
        QCOMPARE(screen.log, said);
    }
    // A verdict that arrives after the tray has gone is dropped, not shown through a dangling screen.
    if (late)
        launcher.pageFailed();
    QCOMPARE(screen.log, said);
}

void TestTrayMenu::aboutOpensOnceAndRegisters()
{
    FakeTrayHost host;
    FakeLauncher launcher;
    FakeSystemInfo system;
    system.local = QDateTime(QDate(2031, 3, 4), QTime(8, 0));
    RecordingTrayScreen screen;
    TrayController tray(host, launcher, system, &screen);
    tray.trayMenuItemChosen(3);
    AboutWindow* about = tray.about();
    QVERIFY(about);
    QVERIFY(about->isVisible());
    QVERIFY(tray.openFlags().isOpen(WindowOpenFlags::frmAboutOpen));
    QCOMPARE(about->findChild<QLabel*>("LabelCopyright")->text(), NoticeText(QDate(2031, 3, 4)));
    // A second command shows the same box again.
    tray.trayMenuItemChosen(3);
    QCOMPARE(tray.about(), about);
    // The second command raises the open box without moving the cursor, so the log holds only the
    // raise.
    QCOMPARE(screen.log, QStringList{"raise frmAbout"});
    about->close();
    // Closing clears the open flag at once.
    QVERIFY(!tray.openFlags().isOpen(WindowOpenFlags::frmAboutOpen));
    // The window is deleted only when deferred deletes are processed, and tray.about() reads null
    // only after that.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(!tray.about());
}

QTEST_MAIN(TestTrayMenu)
#include "test_tray_menu.moc"
