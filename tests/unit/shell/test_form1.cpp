#include "Fakes.h"
#include "OpenWindows.h"
#include "core/SettingsSchema.h"
#include "core/SettingsStore.h"
#include "shell/AlarmCaptions.h"
#include "shell/Form1.h"

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QMessageBox>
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
    void init()
    {
        QFile::remove(SettingsFilePath(ApplicationName));
        QLocale::setDefault(QLocale(QStringLiteral("en_US")));
    }
    void startsRunningWithIcon();
    void startSwitches_data();
    void startSwitches();
    void toggleGivesTitleBackAndStoresStatus();
    void addOnsStartOnlyWhenSwitchedOnAndPresent();
    void unloadGivesTitleBackAndRemovesIcon();
    void destructionGivesTitleBack();
    void alarmCaptionsAndChecksReachTheTrayMenu();
    void tipShowsTheNextAlarm();
    void exitWindowsWaitsForTheSessionManager_data();
    void exitWindowsWaitsForTheSessionManager();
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
    QVERIFY(f.windows.windows[7].title.startsWith(QStringLiteral("shell   ")));
}

void TestForm1::startSwitches_data()
{
    QTest::addColumn<QString>("commandLine");
    QTest::addColumn<QString>("status");
    QTest::addColumn<bool>("icon");
    QTest::addColumn<bool>("running");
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
    WriteText(Keys::Status, status);
    Fixture f;
    f.form->Load(commandLine);
    QCOMPARE(f.form->trayIcon().isShown(), icon);
    QCOMPARE(f.form->isClockRunning(), running);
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
    f.form.reset();
    QCOMPARE(f.windows.windows[7].title, QStringLiteral("shell"));
}

namespace {
void storeAlarm(int n, const char* h, const char* m, bool on, const QString& days = QStringLiteral("1111111"))
{
    using AlarmKeys::Field;
    WriteText(AlarmKeys::Key(Field::TimeH, n), QString::fromLatin1(h));
    WriteText(AlarmKeys::Key(Field::TimeM, n), QString::fromLatin1(m));
    WriteBoolean(AlarmKeys::Key(Field::Switch, n), on);
    for (int d = 1; d <= 7; ++d)
        WriteText(AlarmKeys::DayOn(n, d), days.mid(d - 1, 1));
}
} // namespace

void TestForm1::alarmCaptionsAndChecksReachTheTrayMenu()
{
    storeAlarm(1, "07", "30", true, QStringLiteral("0111110"));
    storeAlarm(4, "18", "05", false);
    Fixture f;
    f.form->Load(QString());
    TrayMenu& menu = f.form->trayShell()->trayMenu();
    const std::array<qint16, 7> weekdays{0, 1, 1, 1, 1, 1, 0};
    const std::array<qint16, 7> everyDay{1, 1, 1, 1, 1, 1, 1};
    QCOMPARE(menu.item(AlarmCaptionItem(1))->text(), AlarmCaption(QStringLiteral("07"), QStringLiteral("30"), weekdays));
    QCOMPARE(menu.item(AlarmCaptionItem(4))->text(), AlarmCaption(QStringLiteral("18"), QStringLiteral("05"), everyDay));
    QVERIFY(menu.item(AlarmCaptionItem(1))->text().startsWith(QLatin1String("07:30:00   ")));
    QVERIFY(menu.item(AlarmCaptionItem(2))->text().startsWith(QLatin1String("00:00:00   ")));
    QVERIFY(menu.item(AlarmSwitchItem(1))->isChecked());
    QVERIFY(!menu.item(AlarmSwitchItem(4))->isChecked());

    // A switch changed anywhere (the popup's OK, the alarm dialog) shows in the menu, and the menu's
    // own item changes the switch.
    f.form->alarms().switches().setOn(1, false, true);
    QVERIFY(!menu.item(AlarmSwitchItem(1))->isChecked());
    menu.item(AlarmSwitchItem(4))->trigger();
    QVERIFY(f.form->alarms().switches().isOn(4));
    QVERIFY(menu.item(AlarmSwitchItem(4))->isChecked());
    QCOMPARE(ReadText(AlarmKeys::Key(AlarmKeys::Field::Switch, 4)), QStringLiteral("True"));
}

void TestForm1::tipShowsTheNextAlarm()
{
    storeAlarm(2, "10", "00", true); // the fixture's clock: Monday 09:15:30
    storeAlarm(3, "09", "45", false);
    Fixture f;
    f.form->Load(QString());
    QCOMPARE(f.form->trayIcon().tip(), RunningTip + QStringLiteral("\nNext alarm: Mon 10:00"));
    QCOMPARE(f.form->trayIcon().systemTrayIcon()->toolTip(), f.form->trayIcon().tip());
    f.form->ToggleRunStop();
    QCOMPARE(f.form->trayIcon().tip(), StoppedTip + QStringLiteral("\nNext alarm: Mon 10:00"));
    f.form->alarms().switches().setOn(3, true, true);
    QCOMPARE(f.form->trayIcon().tip(), StoppedTip + QStringLiteral("\nNext alarm: Mon 09:45"));
    f.form->alarms().switches().setOn(2, false, true);
    f.form->alarms().switches().setOn(3, false, true);
    QCOMPARE(f.form->trayIcon().tip(), StoppedTip);
}

void TestForm1::exitWindowsWaitsForTheSessionManager_data()
{
    QTest::addColumn<bool>("accepted");
    QTest::newRow("accepted") << true;
    QTest::newRow("refused") << false;
}

void TestForm1::exitWindowsWaitsForTheSessionManager()
{
    QFETCH(bool, accepted);
    Fixture f;
    f.form->Load(QString());
    f.form->engine().Tick();
    QSignalSpy unloaded(f.form.get(), &Form1::unloaded);
    // The tray menu's "&ReBoot", through the tray shell.
    QAction* reboot = f.form->trayShell()->trayMenu().winExitItem(2);
    QVERIFY(reboot && reboot->isVisible());
    reboot->trigger();
    QCOMPARE(f.session.calls, QStringList{"reboot"});
    QCoreApplication::processEvents();
    QVERIFY(!f.form->isUnloaded());
    QVERIFY(f.session.answer(accepted, QStringLiteral("Access denied")));
    if (accepted) {
        QTRY_COMPARE(unloaded.count(), 1);
        QCOMPARE(f.windows.windows[7].title, QStringLiteral("shell"));
        return;
    }
    QMessageBox* box = VisibleWindowOf<QMessageBox>();
    QVERIFY(box);
    QCOMPARE(box->windowTitle(), QStringLiteral("Horalume"));
    QCOMPARE(box->text(), QStringLiteral("Horalume could not restart the computer: Access denied."));
    box->close();
    QCoreApplication::processEvents();
    QCOMPARE(unloaded.count(), 0);
    QVERIFY(f.form->isClockRunning());
    QVERIFY(f.form->trayIcon().isShown());
}

QTEST_MAIN(TestForm1)
#include "test_form1.moc"
