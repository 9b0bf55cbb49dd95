/*
 * Drives a tray program built by TrayProgramFixture through start-up, toggling, quitting and
 * destruction. It checks the tray icon, tip and image, the stored status and the xterm's title.
 * Settings are written before a Fixture is made, so the program finds them when it starts. init
 * deletes the settings file before each test, so no stored key carries over. Stamping is seen
 * through the fake window's title, which gains a clock after "shell   " and goes back to plain
 * "shell" when the clock stops.
 */
#include "unit/app/TrayProgramFixture.h"
#include "core/SettingsSchema.h"
#include "core/SettingsStore.h"
#include "dialogs/AdditionalStringsDialog.h"
#include "app/TrayProgram.h"
#include "unit/FileBytes.h"

#include <QApplication>
#include <QFile>
#include <QLineEdit>
#include <QMessageBox>
#include <QTimer>
#include <QTemporaryDir>
#include <QSignalSpy>
#include <QtTest>

using namespace horalume;

using Fixture = TrayProgramFixture;

class TestTrayProgram : public QObject {
    Q_OBJECT
private slots:
    // QtTest runs init before every test function, so each test starts with no settings file.
    void init() { QFile::remove(SettingsFilePath(ApplicationName)); }
    void startsRunningWithIcon();
    void startSwitches_data();
    void startSwitches();
    void preferencesSwitch_data();
    void preferencesSwitch();
    void menuExportedOnlyToAStatusNotifierHost_data();
    void menuExportedOnlyToAStatusNotifierHost();
    void toggleGivesTitleBackAndStoresStatus();
    void addOnsStartOnlyWhenSwitchedOnAndPresent();
    void quitGivesTitleBackAndRemovesIcon();
    void destructionGivesTitleBack();
    void additionalStringsFromStartAndAfterASave();
    void dialogSaveReadsTheStringsAgain();
    void focusChangeIsStampedAtOnceWhileRunning();
    void noActiveWindowInTheTip_data();
    void noActiveWindowInTheTip();
    void waylandNoticeOnlyOnce();
    void tipNamesTheSecondClocksZone_data();
    void tipNamesTheSecondClocksZone();
    void clockKeepsTheAlarmTimersPace_data();
    void clockKeepsTheAlarmTimersPace();
};

void TestTrayProgram::startsRunningWithIcon()
{
    Fixture f;
    // An empty command line means no switches: the icon is shown and the clock runs.
    f.program->start(QString());
    QVERIFY(f.program->isClockRunning());
    QVERIFY(f.program->trayIcon().isShown());
    QCOMPARE(f.program->trayIcon().tip(), QStringLiteral("Horalume - LeftClick: Stop / RightClick: Menu"));
    QCOMPARE(f.program->waveDeviceCount(), 1);
    // One tick stamps the clock into the active window's title behind its own text.
    f.program->engine().tick();
    QVERIFY(f.windows.windows[7].title.startsWith(QStringLiteral("shell   ")));
}

void TestTrayProgram::startSwitches_data()
{
    QTest::addColumn<QString>("commandLine");
    QTest::addColumn<QString>("status");
    QTest::addColumn<bool>("icon");
    QTest::addColumn<bool>("running");
    // With /h the icon stays hidden yet the clock runs, although the stored status says disabled.
    // /s alone follows the stored status.
    QTest::newRow("/h") << "/h /s" << "disabled" << false << true;
    QTest::newRow("/s disabled") << "/s" << "disabled" << true << false;
    QTest::newRow("/s enabled") << "/s" << "enabled" << true << true;
}

void TestTrayProgram::startSwitches()
{
    QFETCH(QString, commandLine);
    QFETCH(QString, status);
    QFETCH(bool, icon);
    QFETCH(bool, running);
    WriteText(Keys::Status, status);
    Fixture f;
    f.program->start(commandLine);
    QCOMPARE(f.program->trayIcon().isShown(), icon);
    QCOMPARE(f.program->isClockRunning(), running);
    // Only a shown icon for a stopped clock has an image worth checking.
    if (icon && !running)
        QCOMPARE(f.program->trayIcon().image(), TrayIcon::Image::Stopped);
    QCOMPARE(ReadText(Keys::Status), status); // start-up never writes it
}

void TestTrayProgram::preferencesSwitch_data()
{
    QTest::addColumn<QString>("commandLine");
    QTest::addColumn<bool>("preferences");
    QTest::addColumn<bool>("icon");
    QTest::newRow("none") << "" << false << true;
    QTest::newRow("/p") << "/p" << true << true;
    // /p opens the preferences even with the icon hidden by /h.
    QTest::newRow("/h /p") << "/h /p" << true << false;
}

void TestTrayProgram::preferencesSwitch()
{
    QFETCH(QString, commandLine);
    QFETCH(bool, preferences);
    QFETCH(bool, icon);
    Fixture f;
    f.program->start(commandLine);
    QCOMPARE(f.program->preferences() != nullptr, preferences);
    QCOMPARE(f.program->trayIcon().isShown(), icon);
    // The preferences suspend the clock as they do from the menu.
    QCOMPARE(f.program->isClockRunning(), !preferences);
    // The tip is only checked where an icon is shown.
    if (icon)
        QCOMPARE(f.program->trayIcon().tip(), preferences ? SuspendedTip : RunningTip);
    f.program->quit();
}

void TestTrayProgram::menuExportedOnlyToAStatusNotifierHost_data()
{
    QTest::addColumn<TrayKind>("kind");
    QTest::addColumn<bool>("exported");
    QTest::newRow("XEmbed") << TrayKind::XEmbed << false;
    QTest::newRow("StatusNotifierItem") << TrayKind::StatusNotifier << true;
    QTest::newRow("no tray") << TrayKind::None << false;
}

// Set as the icon's context menu on the XEmbed tray, the menu would pop up by itself on every right click.
void TestTrayProgram::menuExportedOnlyToAStatusNotifierHost()
{
    QFETCH(TrayKind, kind);
    QFETCH(bool, exported);
    Fixture f;
    // The tray kind is set before start, which is when the icon's menu is wired.
    f.program->setTrayKind(kind);
    f.program->start(QString());
    QSystemTrayIcon* icon = f.program->trayIcon().systemTrayIcon();
    QVERIFY(icon);
    // Together the two checks say that the context menu is the controller's menu when exported and
    // null otherwise.
    QCOMPARE(icon->contextMenu() == f.program->trayController()->menu(), exported);
    QCOMPARE(icon->contextMenu() != nullptr, exported);
    QCOMPARE(f.program->trayController()->isMenuExported(), exported);
}

void TestTrayProgram::toggleGivesTitleBackAndStoresStatus()
{
    Fixture f;
    f.program->start(QString());
    // A tick comes first so there is a stamped title for the toggle to give back.
    f.program->engine().tick();
    f.program->toggleClock();
    QVERIFY(!f.program->isClockRunning());
    QCOMPARE(f.windows.windows[7].title, QStringLiteral("shell"));
    // Each toggle stores the status: "disabled" on stopping, "enabled" on running again.
    QCOMPARE(ReadText(Keys::Status), QStringLiteral("disabled"));
    QCOMPARE(f.program->trayIcon().tip(), QStringLiteral("Horalume - LeftClick: Run / RightClick: Menu"));
    f.program->toggleClock();
    QVERIFY(f.program->isClockRunning());
    QCOMPARE(ReadText(Keys::Status), QStringLiteral("enabled"));
    QCOMPARE(f.program->trayIcon().image(), TrayIcon::Image::Running);
}

void TestTrayProgram::addOnsStartOnlyWhenSwitchedOnAndPresent()
{
    // All three add-ons are switched on, but only HorlumCF exists in the program folder, so
    // exactly one launch is expected.
    WriteInteger(Keys::AddOn_Horaface, 1);
    WriteInteger(Keys::AddOn_Calface, 1);
    WriteInteger(Keys::AddOn_Twinface, 1);
    Fixture f;
    QFile stand(f.programFolder.filePath(QStringLiteral("HorlumCF")));
    // Opening for writing creates the empty file; only its presence matters.
    QVERIFY(stand.open(QIODevice::WriteOnly));
    f.program->start(QString());
    QCOMPARE(f.launcher.programs.size(), 1);
    QCOMPARE(f.launcher.programs[0].path, f.programFolder.filePath(QStringLiteral("HorlumCF")));
    QVERIFY(f.launcher.programs[0].arguments.isEmpty());
}

void TestTrayProgram::quitGivesTitleBackAndRemovesIcon()
{
    Fixture f;
    f.program->start(QString());
    f.program->engine().tick();
    // The spy is attached before quit so the single ended signal is caught.
    QSignalSpy spy(f.program.get(), &TrayProgram::ended);
    f.program->quit();
    QCOMPARE(spy.count(), 1);
    QVERIFY(!f.program->trayIcon().isShown());
    QVERIFY(!f.program->isClockRunning());
    QCOMPARE(f.windows.windows[7].title, QStringLiteral("shell"));
}

void TestTrayProgram::destructionGivesTitleBack()
{
    Fixture f;
    f.program->start(QString());
    f.program->engine().tick();
    // Resetting the pointer destroys the program with no quit first; the destructor alone must
    // restore the title.
    f.program.reset();
    QCOMPARE(f.windows.windows[7].title, QStringLiteral("shell"));
}

void TestTrayProgram::additionalStringsFromStartAndAfterASave()
{
    Fixture f;
    QTemporaryDir settingsFolder;
    // The config is changed after the fixture built its program, so remake builds a new one that
    // uses this path.
    f.config.stringsFilePath = settingsFolder.filePath(QStringLiteral("_strings.txt"));
    f.remake();
    // Ten lines, of which only the first, third and tenth carry text after the prefix.
    QVERIFY(WriteBytes(f.config.stringsFilePath,
                       " - one\r\n - \r\n - three\r\n - \r\n - \r\n - \r\n - \r\n - \r\n - \r\n - ten\r\n"));
    WriteInteger(Keys::PersStrgLength, 5);
    f.program->start(QString());
    QVERIFY(f.program->personalStrings().PersStringsLoaded);

    // One string a tick, empty ones included, each padded to eight characters, then round again.
    const QStringList shown{" - one  ", " -      ", " - three", " -      ", " -      ", " -      ",
                            " -      ", " -      ", " -      ", " - ten  ", " - one  "};
    // Eleven ticks for ten strings: the last shows that the cycle wraps back to the first.
    for (const QString& expected : shown) {
        f.program->engine().tick();
        QVERIFY2(f.windows.windows[7].title.endsWith(expected), qPrintable(f.windows.windows[7].title));
    }

    // A save that empties the file: read again, the next tick shows the clock alone.
    QVERIFY(QFile::remove(f.config.stringsFilePath));
    // The file is gone and the stored length is zero, and readPersonalStrings reads both again as
    // a save would.
    WriteInteger(Keys::PersStrgLength, 0);
    f.program->readPersonalStrings();
    QVERIFY(!f.program->personalStrings().PersStringsLoaded);
    f.program->engine().tick();
    // No padded string follows the clock any more.
    QVERIFY2(!f.windows.windows[7].title.endsWith(QStringLiteral("  ")), qPrintable(f.windows.windows[7].title));
    QVERIFY(!f.windows.windows[7].title.contains(QStringLiteral(" - one")));
}

void TestTrayProgram::dialogSaveReadsTheStringsAgain()
{
    Fixture f;
    QTemporaryDir settingsFolder;
    f.config.stringsFilePath = settingsFolder.filePath(QStringLiteral("_strings.txt"));
    f.remake();
    f.program->start(QString());
    // No strings file exists yet, so nothing is loaded at start.
    QVERIFY(!f.program->personalStrings().PersStringsLoaded);

    bool flagWhileOpen = false;
    // openAdditionalStrings does not return while its dialog is open. This zero timer therefore
    // runs inside that wait, finds the modal dialog and fills it in.
    QTimer::singleShot(0, [&] {
        auto* dialog = qobject_cast<AdditionalStringsDialog*>(QApplication::activeModalWidget());
        if (!dialog)
            return;
        // The open flag must name this very dialog while it is shown, and be cleared once it
        // closes.
        flagWhileOpen = f.program->trayController()->openFlags().window(WindowOpenFlags::frmPersOpen) == dialog;
        // Field 2 lands at index 1 of PersStrings; the untouched field 1 is saved as its prefix
        // padded with blanks.
        dialog->TxtString(2)->setText(QStringLiteral("news"));
        dialog->okClicked();
    });
    QVERIFY(f.program->openAdditionalStrings(nullptr));
    QVERIFY(flagWhileOpen);
    QVERIFY(!f.program->trayController()->openFlags().isOpen(WindowOpenFlags::frmPersOpen));
    QVERIFY(f.program->personalStrings().PersStringsLoaded);
    QCOMPARE(f.program->personalStrings().PersStrings[1], QStringLiteral(" - news"));
    QCOMPARE(f.program->personalStrings().PersStrings[0], QStringLiteral(" -     "));
}

void TestTrayProgram::focusChangeIsStampedAtOnceWhileRunning()
{
    Fixture f;
    f.windows.reportsChanges = true; // a window manager that names the active window
    f.windows.windows[8] = {QStringLiteral("XTerm"), QStringLiteral("editor"), false};
    f.program->start(QString());
    f.program->engine().tick();
    f.windows.moveFocus(8); // no tick of the clock in between
    QVERIFY(f.windows.windows[8].title.startsWith(QStringLiteral("editor   ")));
    // Moving the focus gives the old window its title back.
    QCOMPARE(f.windows.windows[7].title, QStringLiteral("shell"));
    f.program->toggleClock();
    QCOMPARE(f.windows.windows[8].title, QStringLiteral("editor"));
    // The log is cleared so that only writes made after the stop are checked.
    f.windows.log.clear();
    f.windows.moveFocus(7);
    QVERIFY(f.windows.log.isEmpty()); // a stopped clock writes nothing
}

void TestTrayProgram::noActiveWindowInTheTip_data()
{
    QTest::addColumn<bool>("wayland");
    QTest::addColumn<bool>("named");
    // In a Wayland session no active X window means a Wayland window has the focus; on X11, the desktop.
    QTest::newRow("wayland session") << true << true;
    QTest::newRow("x11 session") << false << false;
}

void TestTrayProgram::noActiveWindowInTheTip()
{
    QFETCH(bool, wayland);
    QFETCH(bool, named);
    // The notice is marked as already shown so no message box opens during this test.
    WriteInteger(Keys::_WaylandNoticeShown, 1);
    Fixture f;
    f.windows.reportsChanges = true;
    f.config.waylandSession = wayland;
    f.remake();
    f.program->start(QString());
    f.program->engine().tick();
    // Focus 0 means no active window: the last stamped window is restored. In a Wayland session
    // only, the tip gains a "cannot show the clock" line.
    f.windows.moveFocus(0);
    QCOMPARE(f.windows.windows[7].title, QStringLiteral("shell"));
    const QString running = QStringLiteral("Horalume - LeftClick: Stop / RightClick: Menu");
    QVERIFY(f.program->trayIcon().tip().startsWith(running));
    QCOMPARE(f.program->trayIcon().tip().contains(QStringLiteral("cannot show the clock")), named);
    // Focus back on window 7: the tip returns to the plain running text and the title is stamped
    // at once.
    f.windows.moveFocus(7);
    QCOMPARE(f.program->trayIcon().tip(), running);
    QVERIFY(f.windows.windows[7].title.startsWith(QStringLiteral("shell   ")));
}

void TestTrayProgram::tipNamesTheSecondClocksZone_data()
{
    QTest::addColumn<QString>("dateTime");
    QTest::addColumn<QString>("addSecClock");
    QTest::addColumn<QString>("zone");
    QTest::addColumn<QString>("label");
    QTest::addColumn<QString>("shortName");
    QTest::addColumn<QString>("line"); // the tip's line below the state's; empty for none
    // Each later row differs from this one in a single stored value: the zone label, the
    // second-clock switch, the date-time choice, an empty zone, or a zone name the time zone
    // database does not know.
    QTest::newRow("a zone") << "3" << "1" << "America/New_York" << "1" << "NYC" << "Second clock: America/New_York";
    QTest::newRow("a zone and the short name shown") << "2" << "1" << "Asia/Kathmandu" << "2" << "KTM"
                                                     << "Second clock: Asia/Kathmandu (KTM)";
    QTest::newRow("the second clock off") << "3" << "0" << "America/New_York" << "1" << "" << "";
    QTest::newRow("the date alone: no second clock") << "1" << "1" << "America/New_York" << "1" << "" << "";
    QTest::newRow("the offset") << "3" << "1" << "" << "0" << "" << "";
    QTest::newRow("a zone the database lacks") << "3" << "1" << "US/Pacific-New" << "1" << "" << "";
}

void TestTrayProgram::tipNamesTheSecondClocksZone()
{
    QFETCH(QString, dateTime);
    QFETCH(QString, addSecClock);
    QFETCH(QString, zone);
    QFETCH(QString, label);
    QFETCH(QString, shortName);
    QFETCH(QString, line);
    WriteText(Keys::DateTime, dateTime);
    WriteText(Keys::AddSecClock, addSecClock);
    WriteText(Keys::SecClockZone, zone);
    WriteText(Keys::SecClockZoneLabel, label);
    WriteText(Keys::SecClockZoneText, shortName);
    Fixture f;
    f.program->start(QString());
    const QString running = QStringLiteral("Horalume - LeftClick: Stop / RightClick: Menu");
    // The zone line, when there is one, follows the running text after a newline.
    QCOMPARE(f.program->trayIcon().tip(), line.isEmpty() ? running : running + QLatin1Char('\n') + line);
    // Stopped, the line stays.
    f.program->toggleClock();
    // endsWith with an empty line always holds, so this check only has force in rows that expect a
    // line.
    QCOMPARE(f.program->trayIcon().tip().endsWith(line), true);
    // The tip the program keeps is the one the real QSystemTrayIcon shows.
    QCOMPARE(f.program->trayIcon().systemTrayIcon()->toolTip(), f.program->trayIcon().tip());
}

void TestTrayProgram::clockKeepsTheAlarmTimersPace_data()
{
    QTest::addColumn<int>("msec");   // of the wall clock at the alarm timer's tick
    QTest::addColumn<bool>("stamps"); // the title clock ticks with it
    // Per these rows, a tick in the first half of the second stamps and one in the second half
    // does not.
    QTest::newRow("just after the second") << 20 << true;
    QTest::newRow("held to just before the half second") << 499 << true;
    QTest::newRow("just after the half second") << 520 << false;
    QTest::newRow("held to just before the second") << 990 << false;
}

// The title clock has no timer of its own: it stamps on the alarm timer's ticks that come just after a
// full second, so one timer wakes the program for both and neither restarts the other.
void TestTrayProgram::clockKeepsTheAlarmTimersPace()
{
    QFETCH(int, msec);
    QFETCH(bool, stamps);
    Fixture f;
    // Starting at .990 keeps the title unstamped at start; it is checked right after.
    f.system.local = QDateTime(QDate(2024, 3, 4), QTime(9, 15, 30, 990));
    f.program->start(QString());
    const auto* alarms = f.program->alarms().findChild<QTimer*>(QStringLiteral("AlarmTimer"));
    QVERIFY(alarms && alarms->isActive());
    QCOMPARE(f.windows.windows[7].title, QStringLiteral("shell"));
    // The fake clock is moved before the timer fires, so the coming tick reads this millisecond.
    f.system.local = QDateTime(QDate(2024, 3, 4), QTime(9, 15, 31, msec));
    QSignalSpy ticked(&f.program->alarms(), &AlarmService::ticked);
    // Waits up to two real seconds for the alarm timer's next tick.
    QVERIFY(ticked.wait(2000));
    QCOMPARE(f.windows.windows[7].title.startsWith(QStringLiteral("shell   ")), stamps);
    // A stopped clock lets the ticks pass.
    f.program->toggleClock();
    QCOMPARE(f.windows.windows[7].title, QStringLiteral("shell"));
    // At .020 a running clock would stamp (see the first row), so a plain title here is owed to
    // the stop.
    f.system.local = QDateTime(QDate(2024, 3, 4), QTime(9, 15, 32, 20));
    QVERIFY(ticked.wait(2000));
    QCOMPARE(f.windows.windows[7].title, QStringLiteral("shell"));
}

void TestTrayProgram::waylandNoticeOnlyOnce()
{
    // Counts the visible Wayland notices and closes each, so a later count starts from none.
    const auto notices = [] {
        int count = 0;
        for (QWidget* w : QApplication::topLevelWidgets()) {
            auto* box = qobject_cast<QMessageBox*>(w);
            if (box && box->isVisible() && box->text() == TrayProgram::WaylandNotice()) {
                ++count;
                box->close();
            }
        }
        return count;
    };
    {
        Fixture f;
        f.config.waylandSession = true;
        f.remake();
        f.program->start(QString());
        QCOMPARE(notices(), 1);
        // The first program stores the flag. It is destroyed at the end of this block, the
        // settings file stays, and so the second program reads the flag and shows nothing.
        QCOMPARE(ReadInteger(Keys::_WaylandNoticeShown), 1);
    }
    Fixture again;
    again.config.waylandSession = true;
    again.remake();
    again.program->start(QString());
    QCOMPARE(notices(), 0);
}

QTEST_MAIN(TestTrayProgram)
#include "test_tray_program.moc"
