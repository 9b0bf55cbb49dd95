#include "alarms/AlarmService.h"
#include "core/ClockSettings.h"
#include "core/SettingsSchema.h"
#include "core/SettingsStore.h"
#include "fakes/Fakes.h"

#include <QFile>
#include <QLabel>
#include <QSignalSpy>
#include <QtTest>

using namespace horalume;
using AlarmKeys::Field;

namespace {
const QDate Monday(2024, 1, 8);

void storeAlarm(int n, const char* h, const char* m, const QString& file = {})
{
    WriteText(AlarmKeys::Key(Field::TimeH, n), QString::fromLatin1(h));
    WriteText(AlarmKeys::Key(Field::TimeM, n), QString::fromLatin1(m));
    WriteText(AlarmKeys::Key(Field::File, n), file);
    WriteText(AlarmKeys::Key(Field::Switch, n), QStringLiteral("True"));
}
} // namespace

// The service as the main form uses it: loaded from the store, driven by its timer or by tick().
class TestAlarmService : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void loadsFromTheStore();
    void tickShowsPopupsAndRefreshesTheTray();
    void realPopupsShowTheirAlarm();
    void exitCommandEndsTheService();
    void testButtonExitCommand();
    void nestedTickIsDropped();
    void timerTicks();

private:
    FakeSound sound_;
    FakeShell shell_;
    FakeSessionControl session_;
    FakeSystemInfo system_;
    ClockSettings settings_;
};

void TestAlarmService::init()
{
    QFile::remove(SettingsFilePath(ApplicationName));
    sound_ = FakeSound();
    shell_ = FakeShell();
    session_ = FakeSessionControl();
    system_ = FakeSystemInfo();
    settings_ = ClockSettings();
    QLocale::setDefault(QLocale(QStringLiteral("en_US")));
}

void TestAlarmService::cleanup()
{
    AlarmPopup::CloseAll();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

void TestAlarmService::loadsFromTheStore()
{
    storeAlarm(2, "07", "30");
    storeAlarm(5, "7", "30");
    WriteText(AlarmKeys::Key(Field::Text, 2), QStringLiteral("Wake up"));
    AlarmService service(sound_, shell_, session_, system_, 1, settings_);
    QSignalSpy changed(&service.switches(), &AlarmSwitches::changed);
    service.load();
    QCOMPARE(changed.count(), 2);
    QVERIFY(service.switches().isOn(2));
    QVERIFY(service.switches().isOn(5));
    QVERIFY(!service.switches().isOn(1));
    QCOMPARE(service.record(2).AlarmText, QStringLiteral("Wake up"));
    QCOMPARE(service.record(5).AlarmTimeText, QStringLiteral("7:30:00"));
    QVERIFY(!service.isRunning());
    service.setEditedAlarm(4);
    QCOMPARE(service.editedAlarm(), qint16(4));
    QCOMPARE(service.currentAlarm(), qint16(0));
}

void TestAlarmService::tickShowsPopupsAndRefreshesTheTray()
{
    storeAlarm(1, "07", "30");
    storeAlarm(3, "07", "30");
    storeAlarm(4, "7", "30"); // never fires
    AlarmService service(sound_, shell_, session_, system_, 1, settings_);
    service.load();
    QVector<int> popups;
    service.setPopupFactory([&](int n) {
        QCOMPARE(service.currentAlarm(), qint16(n));
        popups << n;
    });
    QSignalSpy refreshed(&service, &AlarmService::trayRefresh);
    system_.local = QDateTime(Monday, QTime(7, 30, 0, 400));
    service.tick();
    QCOMPARE(popups, (QVector<int>{1, 3}));
    QCOMPARE(system_.sleeps, (QVector<int>{1000, 1000}));
    QCOMPARE(service.currentAlarm(), qint16(3));
    QCOMPARE(service.currentTimeText(), QStringLiteral("07:30:00"));
    QCOMPARE(refreshed.count(), 1);
    service.tick(); // 07:30:02.4 now
    QCOMPARE(popups.size(), 2);
    QCOMPARE(refreshed.count(), 2);
}

void TestAlarmService::realPopupsShowTheirAlarm()
{
    storeAlarm(1, "07", "30");
    storeAlarm(2, "19", "45");
    WriteText(AlarmKeys::Key(Field::Text, 1), QStringLiteral("first"));
    WriteText(AlarmKeys::Key(Field::Text, 2), QStringLiteral("second"));
    settings_.TimeFormat = QStringLiteral("h:mm AMPM");
    AlarmService service(sound_, shell_, session_, system_, 1, settings_);
    service.load();
    system_.local = QDateTime(Monday, QTime(7, 30, 0));
    service.tick();
    QCOMPARE(AlarmPopup::OpenCount(), 1);
    AlarmPopup* first = AlarmPopup::Newest();
    QVERIFY(first && first->isVisible());
    QCOMPARE(first->alarm(), 1);
    QCOMPARE(first->findChild<QLabel*>(QStringLiteral("LabelTime"))->text(), QStringLiteral("7:30 AM"));

    settings_.TimeFormat = QStringLiteral("hh:mm"); // the preferences changed it meanwhile
    system_.local = QDateTime(Monday, QTime(19, 45, 0));
    service.tick();
    QCOMPARE(AlarmPopup::OpenCount(), 2);
    AlarmPopup* second = AlarmPopup::Newest();
    QVERIFY(second != first);
    QCOMPARE(second->findChild<QLabel*>(QStringLiteral("LabelTime"))->text(), QStringLiteral("19:45"));
    QCOMPARE(second->findChild<QLabel*>(QStringLiteral("LabelText"))->text(), QStringLiteral("second"));
    QCOMPARE(first->findChild<QLabel*>(QStringLiteral("LabelText"))->text(), QStringLiteral("first"));
}

void TestAlarmService::exitCommandEndsTheService()
{
    storeAlarm(1, "07", "30", QStringLiteral("@ReBoot"));
    storeAlarm(2, "07", "30");
    AlarmService service(sound_, shell_, session_, system_, 1, settings_);
    service.load();
    service.setPopupFactory([](int) {});
    service.start();
    QVERIFY(service.isRunning());
    QSignalSpy exits(&service, &AlarmService::exitRequested);
    QSignalSpy refreshed(&service, &AlarmService::trayRefresh);
    system_.local = QDateTime(Monday, QTime(7, 30, 0));
    service.tick();
    QCOMPARE(exits.count(), 1);
    QCOMPARE(session_.calls, QStringList{"reboot"});
    QVERIFY(!service.isRunning());
    QCOMPARE(refreshed.count(), 0);
    QVERIFY(system_.sleeps.isEmpty());
    // Nothing runs any more, even when asked.
    service.tick();
    service.start();
    QVERIFY(!service.isRunning());
    QCOMPARE(exits.count(), 1);
    QCOMPARE(refreshed.count(), 0);
}

void TestAlarmService::testButtonExitCommand()
{
    storeAlarm(3, "07", "30", QStringLiteral("@LogOff"));
    AlarmService service(sound_, shell_, session_, system_, 1, settings_);
    service.load();
    QSignalSpy exits(&service, &AlarmService::exitRequested);
    QCOMPARE(service.executeEntry(3), ExecuteOutcome::ExitCommandStarted);
    QCOMPARE(exits.count(), 1);
    QCOMPARE(session_.calls, QStringList{"logOff"});

    session_.available = false;
    AlarmService other(sound_, shell_, session_, system_, 1, settings_);
    other.load();
    QSignalSpy otherExits(&other, &AlarmService::exitRequested);
    QCOMPARE(other.executeEntry(3), ExecuteOutcome::Done);
    QCOMPARE(otherExits.count(), 0);
    QCOMPARE(other.executeEntry(0), ExecuteOutcome::Done); // no such alarm
}

void TestAlarmService::nestedTickIsDropped()
{
    storeAlarm(1, "07", "30");
    AlarmService service(sound_, shell_, session_, system_, 1, settings_);
    service.load();
    QSignalSpy refreshed(&service, &AlarmService::trayRefresh);
    int popups = 0;
    // As if the timer fired while the popup was being brought on screen.
    service.setPopupFactory([&](int) {
        ++popups;
        service.tick();
    });
    system_.local = QDateTime(Monday, QTime(7, 30, 0));
    service.tick();
    QCOMPARE(popups, 1);
    QCOMPARE(refreshed.count(), 1);
}

void TestAlarmService::timerTicks()
{
    AlarmService service(sound_, shell_, session_, system_, 1, settings_);
    service.load();
    QSignalSpy refreshed(&service, &AlarmService::trayRefresh);
    service.start();
    QVERIFY(service.isRunning());
    QTRY_VERIFY_WITH_TIMEOUT(refreshed.count() >= 2, 3000);
}

QTEST_MAIN(TestAlarmService)
#include "test_alarmservice.moc"
