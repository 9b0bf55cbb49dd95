/*
 * Checks TrayProgramControl, which scripts use, against a started tray program. The control's
 * answers must match what the tray shows: the tip's alarm line, the clock switch and image, and
 * the menu's switch items. It also enforces the tray's rule that no window opens while another is
 * open, and stops and snoozes ringing popups. init deletes the settings file and sets the en_US
 * locale, so alarms stored by one test do not reach another.
 */
#include "unit/app/TrayProgramFixture.h"
#include "app/TrayProgramControl.h"
#include "core/SettingsSchema.h"
#include "core/SettingsStore.h"
#include "tray/AlarmCaptions.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QFile>
#include <QtTest>

using namespace horalume;

// What scripts reach through the control interface, carried out on the tray program against the fakes:
// the same actions as the tray's, its rule for open windows included.
class TestTrayProgramControl : public QObject {
    Q_OBJECT
private slots:
    void init()
    {
        QFile::remove(SettingsFilePath(ApplicationName));
        QLocale::setDefault(QLocale(QStringLiteral("en_US")));
    }
    void nextAlarmIsTheTipsAlarm_data();
    void nextAlarmIsTheTipsAlarm();
    void clockSwitchFollowsTheTray();
    void alarmSwitchIsTheMenusSwitch();
    void windowsOpenOnlyWhenNoneIs();
    void popupsStopAndSnooze();
};

namespace {
// Unlike the tray alarms test's helper, this one also stores the alarm's text and turns every day
// on.
void storeAlarm(int n, const char* h, const char* m, bool on, const QString& text = QString())
{
    using AlarmKeys::Field;
    WriteText(AlarmKeys::Key(Field::TimeH, n), QString::fromLatin1(h));
    WriteText(AlarmKeys::Key(Field::TimeM, n), QString::fromLatin1(m));
    WriteBoolean(AlarmKeys::Key(Field::Switch, n), on);
    WriteText(AlarmKeys::Key(Field::Text, n), text);
    for (int d = 1; d <= 7; ++d)
        WriteText(AlarmKeys::DayOn(n, d), QStringLiteral("1"));
}

// The tip's text after its first newline; empty when the tip has a single line.
QString TipLine(TrayProgram& program)
{
    return program.trayIcon().tip().section(QLatin1Char('\n'), 1);
}
} // namespace

void TestTrayProgramControl::nextAlarmIsTheTipsAlarm_data()
{
    // The fixture's clock: Monday 2024-03-04 09:15:30.
    QTest::addColumn<bool>("secondOn");
    QTest::addColumn<int>("alarm");
    QTest::addColumn<QString>("moment");
    QTest::addColumn<QString>("text");
    QTest::newRow("later today") << false << 2 << "2024-03-04T10:00:00" << "Coffee";
    QTest::newRow("an earlier one switched on") << true << 4 << "2024-03-04T09:45:00" << "Stretch";
    QTest::newRow("none") << false << 0 << "" << "";
}

void TestTrayProgramControl::nextAlarmIsTheTipsAlarm()
{
    QFETCH(bool, secondOn);
    QFETCH(int, alarm);
    QFETCH(QString, moment);
    QFETCH(QString, text);
    // At 09:15:30 alarm 1's 09:00 has passed, so its next moment falls after the others due today.
    storeAlarm(1, "09", "00", true, QStringLiteral("Gone by: next on Tuesday"));
    // Alarm 2 is on in every row but "none".
    storeAlarm(2, "10", "00", alarm != 0, QStringLiteral("Coffee"));
    storeAlarm(4, "09", "45", secondOn, QStringLiteral("Stretch"));
    // For "none", alarm 1 is stored again as off with no text, leaving no alarm on.
    if (alarm == 0)
        storeAlarm(1, "09", "00", false);
    TrayProgramFixture f;
    f.program->start(QString());
    TrayProgramControl control(*f.program);
    const ProgramControl::NextAlarm next = control.nextAlarm();
    QCOMPARE(next.alarm, alarm);
    // An invalid moment is compared as an empty string to match the "none" row.
    QCOMPARE(next.moment.isValid() ? next.moment.toString(Qt::ISODate) : QString(), moment);
    QCOMPARE(next.text, text);
    // The control reports the tip's own line, so both are empty when no alarm is due.
    QCOMPARE(next.line, TipLine(*f.program));
    QCOMPARE(next.line.isEmpty(), alarm == 0);
}

void TestTrayProgramControl::clockSwitchFollowsTheTray()
{
    TrayProgramFixture f;
    f.program->start(QString());
    TrayProgramControl control(*f.program);
    QSignalSpy changes(f.program.get(), &TrayProgram::clockRunningChanged);
    QVERIFY(control.clockRunning());
    control.toggleClock();
    QVERIFY(!control.clockRunning());
    QCOMPARE(f.program->trayIcon().image(), TrayIcon::Image::Stopped);
    QCOMPARE(ReadText(Keys::Status), StatusDisabled);
    control.toggleClock();
    QVERIFY(control.clockRunning());
    // Two toggles, two change signals.
    QCOMPARE(changes.count(), 2);

    // The preferences suspend the clock: no switch starts it behind their back.
    f.program->openPreferences();
    QVERIFY(control.clockSuspended());
    QVERIFY(!control.clockRunning());
    control.toggleClock();
    QVERIFY(!control.clockRunning());
    QCOMPARE(changes.count(), 3);
}

void TestTrayProgramControl::alarmSwitchIsTheMenusSwitch()
{
    storeAlarm(3, "10", "00", false);
    TrayProgramFixture f;
    f.program->start(QString());
    TrayProgramControl control(*f.program);
    QAction* item = f.program->trayController()->trayMenu().item(AlarmSwitchItem(3));
    QVERIFY(!item->isChecked());
    // One call moves the menu's check, the stored switch and the next alarm together.
    QVERIFY(control.setAlarmOn(3, true));
    QVERIFY(control.alarmOn(3));
    QVERIFY(item->isChecked());
    QCOMPARE(ReadText(AlarmKeys::Key(AlarmKeys::Field::Switch, 3)), QStringLiteral("True"));
    QCOMPARE(control.nextAlarm().alarm, 3);
    QVERIFY(control.setAlarmOn(3, false));
    QVERIFY(!item->isChecked());
    QCOMPARE(ReadText(AlarmKeys::Key(AlarmKeys::Field::Switch, 3)), QStringLiteral("False"));
}

void TestTrayProgramControl::windowsOpenOnlyWhenNoneIs()
{
    TrayProgramFixture f;
    f.program->start(QString());
    TrayProgramControl control(*f.program);
    const ProgramControl::WindowOutcome calendar = control.openCalendar();
    QVERIFY(calendar.opened);
    QCOMPARE(calendar.window, QStringLiteral("frmCalendar"));
    QVERIFY(f.program->trayController()->calendar());

    // The calendar is open: the preferences and an alarm's settings do not open, the calendar is in front.
    for (const ProgramControl::WindowOutcome& held : {control.openPreferences(), control.openAlarm(2)}) {
        QVERIFY(!held.opened);
        QCOMPARE(held.window, QStringLiteral("frmCalendar"));
    }
    QVERIFY(!f.program->preferences());
    QVERIFY(!f.program->alarmDialog());
    QVERIFY(control.clockRunning());

    f.program->trayController()->calendar()->close();
    // The close reaches the open flags through events, so QTRY waits until none is left.
    QTRY_VERIFY(!f.program->trayController()->openFlags().anyOpen());
    const ProgramControl::WindowOutcome alarm = control.openAlarm(2);
    QVERIFY(alarm.opened);
    QCOMPARE(alarm.window, QStringLiteral("frmAlarm"));
    // The alarm window is opened on alarm 2.
    QCOMPARE(int(f.program->alarms().editedAlarm()), 2);
}

void TestTrayProgramControl::popupsStopAndSnooze()
{
    storeAlarm(1, "10", "00", true, QStringLiteral("One"));
    storeAlarm(2, "10", "00", true, QStringLiteral("Two"));
    TrayProgramFixture f;
    f.program->start(QString());
    TrayProgramControl control(*f.program);
    AlarmPresenter& presenter = f.program->alarmPresenter();
    const auto ring = [&](int n) {
        // Rings alarm n at once as an on-time firing with its stored record.
        presenter.present({n, AlarmFiring::Kind::OnTime, {}, true, false}, f.program->alarms().record(n));
    };
    QCOMPARE(control.ringingAlarms(), QList<int>());
    ring(2);
    ring(1);
    // Ringing alarms are listed in the order their popups were presented.
    QCOMPARE(control.ringingAlarms(), (QList<int>{2, 1}));

    // A popup open holds the windows, as for the tray: the popup is named.
    const ProgramControl::WindowOutcome held = control.openCalendar();
    QVERIFY(!held.opened);
    QCOMPARE(held.window, QStringLiteral("frmNerv"));

    // OK on both; the box cleared in one of them switches that alarm off, as the user's OK would.
    presenter.newest()->findChild<QCheckBox*>(QStringLiteral("CheckAlarm"))->setChecked(false);
    QCOMPARE(control.stopAlarms(), 2);
    QCOMPARE(control.ringingAlarms(), QList<int>());
    QVERIFY(control.alarmOn(2));
    QVERIFY(!control.alarmOn(1));
    // Nothing is left ringing, so no popup is stopped.
    QCOMPARE(control.stopAlarms(), 0);

    // Snooze on both: each alarm comes back after the length offered; none is left open.
    control.setAlarmOn(1, true);
    ring(1);
    ring(2);
    QCOMPARE(control.snoozeAlarms(), 2);
    QCOMPARE(control.ringingAlarms(), QList<int>());
    const QDateTime now = f.system.currentLocalDateTime();
    for (int n : {1, 2}) {
        const std::optional<QDateTime> due = f.program->alarms().snoozes().dueOf(n);
        QVERIFY(due);
        // Each snooze is due the offered number of minutes after now.
        QCOMPARE(now.secsTo(*due) / 60, qint64(f.program->alarms().snoozes().minutes()));
    }
    // Both snoozes are due at the same moment, and the tie goes to the lower number, so the next
    // alarm is alarm 1's snooze.
    QCOMPARE(control.nextAlarm().moment, *f.program->alarms().snoozes().dueOf(1));
}

QTEST_MAIN(TestTrayProgramControl)
#include "test_tray_program_control.moc"
