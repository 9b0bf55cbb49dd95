/*
 * Checks the alarm wiring of a started tray program: menu captions and switch checks, the tip's
 * next-alarm line, and End Session. Alarms are written to settings before the fixture is made, so
 * start reads them. init deletes the settings file and sets the en_US locale before each test, so
 * stored alarms do not leak and day names read in English, such as "Mon".
 */
#include "unit/app/TrayProgramFixture.h"
#include "fakes/OpenWindows.h"
#include "core/SettingsSchema.h"
#include "core/SettingsStore.h"
#include "tray/AlarmCaptions.h"

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QMessageBox>
#include <QtTest>

using namespace horalume;

// The alarms as the tray program wires them: the tray menu's captions and check marks, the tray tip's next
// alarm, and End Session waiting for the session manager's answer.
class TestTrayProgramAlarms : public QObject {
    Q_OBJECT
private slots:
    void init()
    {
        QFile::remove(SettingsFilePath(ApplicationName));
        QLocale::setDefault(QLocale(QStringLiteral("en_US")));
    }
    void alarmCaptionsAndChecksReachTheTrayMenu();
    void tipShowsTheNextAlarm();
    void endSessionWaitsForTheSessionManager_data();
    void endSessionWaitsForTheSessionManager();
};

namespace {
// Writes one alarm's time, switch and seven day flags. Character d-1 of days is stored for day d,
// and the default turns every day on.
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

void TestTrayProgramAlarms::alarmCaptionsAndChecksReachTheTrayMenu()
{
    storeAlarm(1, "07", "30", true, QStringLiteral("0111110"));
    storeAlarm(4, "18", "05", false);
    TrayProgramFixture f;
    f.program->start(QString());
    TrayMenu& menu = f.program->trayController()->trayMenu();
    // The stored "0111110" read back as one flag per day, first and last off.
    const std::array<qint16, 7> weekdays{0, 1, 1, 1, 1, 1, 0};
    const std::array<qint16, 7> everyDay{1, 1, 1, 1, 1, 1, 1};
    QCOMPARE(menu.item(AlarmCaptionItem(1))->text(), AlarmCaption(QStringLiteral("07"), QStringLiteral("30"), weekdays));
    QCOMPARE(menu.item(AlarmCaptionItem(4))->text(), AlarmCaption(QStringLiteral("18"), QStringLiteral("05"), everyDay));
    QVERIFY(menu.item(AlarmCaptionItem(1))->text().startsWith(QLatin1String("07:30:00   ")));
    // Alarm 2 was never stored but still has a caption, built from zero hour and minute.
    QVERIFY(menu.item(AlarmCaptionItem(2))->text().startsWith(QLatin1String("00:00:00   ")));
    QVERIFY(menu.item(AlarmSwitchItem(1))->isChecked());
    QVERIFY(!menu.item(AlarmSwitchItem(4))->isChecked());

    // A switch changed anywhere (the popup's OK, the alarm dialog) shows in the menu, and the menu's
    // own item changes the switch.
    f.program->alarms().switches().setOn(1, false, true);
    QVERIFY(!menu.item(AlarmSwitchItem(1))->isChecked());
    menu.item(AlarmSwitchItem(4))->trigger();
    QVERIFY(f.program->alarms().switches().isOn(4));
    QVERIFY(menu.item(AlarmSwitchItem(4))->isChecked());
    // The switch is stored as the text "True".
    QCOMPARE(ReadText(AlarmKeys::Key(AlarmKeys::Field::Switch, 4)), QStringLiteral("True"));
}

void TestTrayProgramAlarms::tipShowsTheNextAlarm()
{
    storeAlarm(2, "10", "00", true); // the fixture's clock: Monday 09:15:30
    storeAlarm(3, "09", "45", false);
    TrayProgramFixture f;
    f.program->start(QString());
    // Monday 09:15:30 with alarm 2 on at 10:00 gives "Mon 10:00"; alarm 3 is off and ignored.
    QCOMPARE(f.program->trayIcon().tip(), RunningTip + QStringLiteral("\nNext alarm: Mon 10:00"));
    QCOMPARE(f.program->trayIcon().systemTrayIcon()->toolTip(), f.program->trayIcon().tip());
    f.program->toggleClock();
    QCOMPARE(f.program->trayIcon().tip(), StoppedTip + QStringLiteral("\nNext alarm: Mon 10:00"));
    f.program->alarms().switches().setOn(3, true, true);
    // Alarm 3 at 09:45 is earlier, and the tip updates with no tick, even while the clock is
    // stopped.
    QCOMPARE(f.program->trayIcon().tip(), StoppedTip + QStringLiteral("\nNext alarm: Mon 09:45"));
    f.program->alarms().switches().setOn(2, false, true);
    f.program->alarms().switches().setOn(3, false, true);
    // With no alarm on, the tip has no next-alarm line at all.
    QCOMPARE(f.program->trayIcon().tip(), StoppedTip);
}

void TestTrayProgramAlarms::endSessionWaitsForTheSessionManager_data()
{
    QTest::addColumn<bool>("accepted");
    QTest::newRow("accepted") << true;
    QTest::newRow("refused") << false;
}

void TestTrayProgramAlarms::endSessionWaitsForTheSessionManager()
{
    QFETCH(bool, accepted);
    TrayProgramFixture f;
    f.program->start(QString());
    f.program->engine().tick();
    QSignalSpy ended(f.program.get(), &TrayProgram::ended);
    // The tray menu's "&ReBoot", through the tray shell.
    QAction* reboot = f.program->trayController()->trayMenu().endSessionItem(2);
    QVERIFY(reboot && reboot->isVisible());
    reboot->trigger();
    // The fake session records exactly one reboot request.
    QCOMPARE(f.session.calls, QStringList{"reboot"});
    QCoreApplication::processEvents();
    // After the event loop has run, the program is still alive: it waits for the session manager's
    // answer.
    QVERIFY(!f.program->hasEnded());
    // Delivers the answer; "Access denied" is the reason a refusal carries into the message box.
    QVERIFY(f.session.answer(accepted, QStringLiteral("Access denied")));
    if (accepted) {
        // QTRY keeps processing events until the end arrives; after it, the title is given back.
        QTRY_COMPARE(ended.count(), 1);
        QCOMPARE(f.windows.windows[7].title, QStringLiteral("shell"));
        return;
    }
    // On refusal the program shows the reason, does not end, and keeps its clock and icon.
    QMessageBox* box = VisibleWindowOf<QMessageBox>();
    QVERIFY(box);
    QCOMPARE(box->windowTitle(), QStringLiteral("Horalume"));
    QCOMPARE(box->text(), QStringLiteral("Horalume could not restart the computer: Access denied."));
    box->close();
    QCoreApplication::processEvents();
    QCOMPARE(ended.count(), 0);
    QVERIFY(f.program->isClockRunning());
    QVERIFY(f.program->trayIcon().isShown());
}

QTEST_MAIN(TestTrayProgramAlarms)
#include "test_tray_program_alarms.moc"
