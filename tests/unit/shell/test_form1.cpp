/*
 * Tests Form1 against fake platform services: each test builds a fresh Fixture, calls Load with a
 * command line, then checks the tray icon, whether the clock runs, the stored Status setting, the
 * add-on programs launched and the window titles. An engine Tick is what stamps the clock onto the
 * active window's title, so tests tick before checking that stopping, unloading or destruction
 * gives the title back. Settings are stored outside the fixture, so any test needing a stored
 * value writes it before building the Fixture.
 */
#include "Fakes.h"
#include "core/SettingsSchema.h"
#include "core/SettingsStore.h"
#include "shell/Form1.h"

#include <QApplication>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

using namespace horalume;

namespace {

struct Fixture {
    FakeWindowSystem windows;
    FakeSound sound;
    FakeShell shell;
    FakeSessionControl session;
    FakeSystemInfo system;
    QTemporaryDir programFolder;
    std::unique_ptr<Form1> form;

    // Fills the fakes before Form1 is constructed: a temporary program folder, a fixed local time,
    // and window 7 active with the title "shell", which tests expect back once the clock is off.
    Fixture()
    {
        system.folder = programFolder.path();
        system.local = QDateTime(QDate(2024, 3, 4), QTime(9, 15, 30, 20));
        windows.windows[7] = {QStringLiteral("XTerm"), QStringLiteral("shell"), false};
        windows.active = 7;
        form = std::make_unique<Form1>(PlatformServices{windows, sound, shell, session, system});
    }
};

} // namespace

class TestForm1 : public QObject {
    Q_OBJECT
private slots:
    // QtTest runs init before every test function; removing the settings file stops one test's
    // stored values from leaking into the next.
    void init() { QFile::remove(SettingsFilePath(ApplicationName)); }
    void startsRunningWithIcon();
    void startSwitches_data();
    void startSwitches();
    void toggleGivesTitleBackAndStoresStatus();
    void addOnsStartOnlyWhenSwitchedOnAndPresent();
    void unloadGivesTitleBackAndRemovesIcon();
    void destructionGivesTitleBack();
    void focusChangeIsStampedAtOnceWhileRunning();
};

void TestForm1::startsRunningWithIcon()
{
    Fixture f;
    f.form->Load(QString());
    QVERIFY(f.form->isClockRunning());
    QVERIFY(f.form->trayIcon().isShown());
    QCOMPARE(f.form->trayIcon().tip(), QStringLiteral("Horalume - LeftClick: Stop / RightClick: Menu"));
    QCOMPARE(f.form->WaveDeviceCount, 1);
    QCOMPARE(f.form->OSName, QStringLiteral("Failed"));
    f.form->engine().Tick();
    // One tick appends the clock to the active window's title after three spaces, so only the
    // prefix is compared.
    QVERIFY(f.windows.windows[7].title.startsWith(QStringLiteral("shell   ")));
}

void TestForm1::startSwitches_data()
{
    QTest::addColumn<QString>("commandLine");
    QTest::addColumn<QString>("status");
    QTest::addColumn<bool>("icon");
    QTest::addColumn<bool>("running");
    // With /h the icon stays hidden and the clock runs even though "disabled" is stored; with /s
    // alone the stored status decides whether it runs.
    QTest::newRow("/h") << "/h /s" << "disabled" << false << true;
    QTest::newRow("/s disabled") << "/s" << "disabled" << true << false;
    QTest::newRow("/s enabled") << "/s" << "enabled" << true << true;
}

void TestForm1::startSwitches()
{
    QFETCH(QString, commandLine);
    QFETCH(QString, status);
    QFETCH(bool, icon);
    QFETCH(bool, running);
    // Written before the Fixture exists so that Load finds it.
    WriteText(Keys::Status, status);
    Fixture f;
    f.form->Load(commandLine);
    QCOMPARE(f.form->trayIcon().isShown(), icon);
    QCOMPARE(f.form->isClockRunning(), running);
    // The Stopped image is checked only for a shown icon on a stopped clock.
    if (icon && !running)
        QCOMPARE(f.form->trayIcon().image(), TrayIcon::Image::Stopped);
    QCOMPARE(ReadText(Keys::Status), status); // start-up never writes it
}

void TestForm1::toggleGivesTitleBackAndStoresStatus()
{
    Fixture f;
    f.form->Load(QString());
    f.form->engine().Tick();
    f.form->ToggleRunStop();
    QVERIFY(!f.form->isClockRunning());
    QCOMPARE(f.windows.windows[7].title, QStringLiteral("shell"));
    QCOMPARE(ReadText(Keys::Status), QStringLiteral("disabled"));
    QCOMPARE(f.form->trayIcon().tip(), QStringLiteral("Horalume - LeftClick: Run / RightClick: Menu"));
    f.form->ToggleRunStop();
    QVERIFY(f.form->isClockRunning());
    QCOMPARE(ReadText(Keys::Status), QStringLiteral("enabled"));
    QCOMPARE(f.form->trayIcon().image(), TrayIcon::Image::Running);
}

void TestForm1::addOnsStartOnlyWhenSwitchedOnAndPresent()
{
    // All three add-ons are switched on but only one program file is created, so exactly one
    // launch, without arguments, is expected.
    WriteInteger(Keys::AddOn_Horaface, 1);
    WriteInteger(Keys::AddOn_Calface, 1);
    WriteInteger(Keys::AddOn_Twinface, 1);
    Fixture f;
    QFile stand(f.programFolder.filePath(QStringLiteral("HorlumCF")));
    QVERIFY(stand.open(QIODevice::WriteOnly));
    f.form->Load(QString());
    QCOMPARE(f.shell.programs.size(), 1);
    QCOMPARE(f.shell.programs[0].path, f.programFolder.filePath(QStringLiteral("HorlumCF")));
    QVERIFY(f.shell.programs[0].arguments.isEmpty());
}

void TestForm1::unloadGivesTitleBackAndRemovesIcon()
{
    Fixture f;
    f.form->Load(QString());
    f.form->engine().Tick();
    // The spy must exist before Unload to catch the unloaded signal.
    QSignalSpy spy(f.form.get(), &Form1::unloaded);
    f.form->Unload();
    QCOMPARE(spy.count(), 1);
    QVERIFY(!f.form->trayIcon().isShown());
    QVERIFY(!f.form->isClockRunning());
    QCOMPARE(f.windows.windows[7].title, QStringLiteral("shell"));
}

void TestForm1::destructionGivesTitleBack()
{
    Fixture f;
    f.form->Load(QString());
    f.form->engine().Tick();
    // Destroys Form1 without Unload, so the destructor alone has to restore the title.
    f.form.reset();
    QCOMPARE(f.windows.windows[7].title, QStringLiteral("shell"));
}

void TestForm1::focusChangeIsStampedAtOnceWhileRunning()
{
    Fixture f;
    f.windows.reportsChanges = true; // a window manager that names the active window
    f.windows.windows[8] = {QStringLiteral("XTerm"), QStringLiteral("editor"), false};
    f.form->Load(QString());
    f.form->engine().Tick();
    // The fake reports this focus change, and Form1 must stamp window 8 and restore window 7
    // without waiting for a tick.
    f.windows.moveFocus(8); // no tick of Timer1 in between
    QVERIFY(f.windows.windows[8].title.startsWith(QStringLiteral("editor   ")));
    QCOMPARE(f.windows.windows[7].title, QStringLiteral("shell"));
    f.form->ToggleRunStop();
    QCOMPARE(f.windows.windows[8].title, QStringLiteral("editor"));
    // Clearing the log first makes the following check see only writes made after the clock
    // stopped.
    f.windows.log.clear();
    f.windows.moveFocus(7);
    QVERIFY(f.windows.log.isEmpty()); // a stopped clock writes nothing
}

QTEST_MAIN(TestForm1)
#include "test_form1.moc"
