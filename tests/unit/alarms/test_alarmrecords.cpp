/*
 * Qt Test unit tests for how alarm records and their on/off switches are read from the settings
 * file, and how switches save and signal. Each test starts with no settings file, writes raw texts
 * with WriteText, then reads them through ReadAlarmSettings or ReadAlarmRecord. It checks the
 * parsed record fields, the switch states and the number of `changed` signals. Several tests also
 * check that reading, or ignored calls, leave the file uncreated.
 */
#include "alarms/model/AlarmRecord.h"
#include "alarms/store/AlarmStore.h"
#include "alarms/model/AlarmSwitches.h"
#include "core/SettingsSchema.h"
#include "core/SettingsStore.h"
#include "alarms/store/AlarmStateSettings.h"

#include <QFile>
#include <QSignalSpy>
#include <QtTest>

using namespace horalume;
using AlarmKeys::Field;

class TestAlarmRecords : public QObject {
    Q_OBJECT
private slots:
    void init();
    void emptyStoreGivesFirstRunAlarms();
    void storedValuesAreTakenAsStored();
    void unreadableNumbersGiveTheKeyDefault_data();
    void unreadableNumbersGiveTheKeyDefault();
    void switchTexts_data();
    void switchTexts();
    void flagTexts_data();
    void flagTexts();
    void switchesSaveAndSignal();
    void switchesIgnoreOtherNumbers();
};

// Qt runs this before every test function and every data row, so each one starts from an empty
// store and no value leaks from an earlier test.
void TestAlarmRecords::init()
{
    QFile::remove(SettingsFilePath(ApplicationName));
}

// With no file, each of the five alarms gets first-run defaults: time 00:00:00, all seven weekdays
// active, text "Alarm (n)", popup and execute on, empty file, picture and parameter, switch off.
void TestAlarmRecords::emptyStoreGivesFirstRunAlarms()
{
    AlarmTable table;
    AlarmStateSettings alarmStore;
    AlarmSwitches switches(alarmStore);
    ReadAlarmSettings(table, switches);
    // Alarm numbers run 1 to 5 and weekdays 1 to 7, both one-based.
    for (int n = 1; n <= 5; ++n) {
        const AlarmRecord& r = table.Record(n);
        QCOMPARE(switches.isOn(n), false);
        QCOMPARE(r.AlarmTimeText, QStringLiteral("00:00:00"));
        for (int d = 1; d <= 7; ++d)
            QVERIFY(r.ActiveOn(d));
        QCOMPARE(r.AlarmText, QStringLiteral("Alarm (%1)").arg(n));
        QVERIFY(r.PopupOn());
        QVERIFY(r.ExecuteOn());
        QCOMPARE(r.AlarmFile, QString());
        QCOMPARE(r.AlarmPicture, QString());
        QCOMPARE(r.AlarmParameter, QString());
    }
    QCOMPARE(table.EditedAlarm, qint16(0));
    // Reading writes nothing back.
    QVERIFY(!QFile::exists(SettingsFilePath(ApplicationName)));
}

// Stored texts are kept verbatim: hour and minute texts are joined with ":" and ":00" added, and
// the alarm text keeps its blanks and quotes.
void TestAlarmRecords::storedValuesAreTakenAsStored()
{
    WriteText(AlarmKeys::Key(Field::TimeH, 2), QStringLiteral("7"));
    WriteText(AlarmKeys::Key(Field::TimeM, 2), QStringLiteral("30"));
    WriteText(AlarmKeys::Key(Field::TimeH, 3), QStringLiteral(" 07"));
    WriteText(AlarmKeys::Key(Field::TimeM, 3), QStringLiteral("05"));
    WriteText(AlarmKeys::DayOn(2, 1), QStringLiteral("0"));
    WriteText(AlarmKeys::DayOn(2, 2), QStringLiteral("2"));
    WriteText(AlarmKeys::Key(Field::Text, 2), QStringLiteral("  Tea, then  \"meeting\" "));
    WriteText(AlarmKeys::Key(Field::TextOn, 2), QStringLiteral("0"));
    WriteText(AlarmKeys::Key(Field::Picture, 2), QStringLiteral("/pics/a b.png"));
    WriteText(AlarmKeys::Key(Field::File, 2), QStringLiteral("http://example.org/?a=1,b=2"));
    WriteText(AlarmKeys::Key(Field::FileOn, 2), QStringLiteral("0"));
    WriteText(AlarmKeys::Key(Field::Parameter, 2), QStringLiteral("-x \"y z\""));
    WriteText(AlarmKeys::Key(Field::Switch, 2), QStringLiteral("True"));
    WriteText(AlarmKeys::Key(Field::Switch, 4), QStringLiteral("True"));
    for (int d = 1; d <= 7; ++d)
        WriteText(AlarmKeys::DayOn(4, d), QStringLiteral("0"));

    AlarmTable table;
    AlarmStateSettings alarmStore;
    AlarmSwitches switches(alarmStore);
    // The spy is made before reading so that switch changes raised by ReadAlarmSettings itself are
    // counted.
    QSignalSpy changed(&switches, &AlarmSwitches::changed);
    ReadAlarmSettings(table, switches);

    const AlarmRecord& r = table.Record(2);
    QCOMPARE(r.AlarmTimeText, QStringLiteral("7:30:00")); // not padded: this alarm can never fire
    QCOMPARE(table.Record(3).AlarmTimeText, QStringLiteral(" 07:05:00")); // not trimmed either
    // DayOn is zero-based, so DayOn[0] is weekday 1; raw values are kept as read, but ActiveOn
    // treats only 1 as active.
    QCOMPARE(r.DayOn[0], qint16(0));
    QCOMPARE(r.DayOn[1], qint16(2));
    QVERIFY(!r.ActiveOn(1));
    QVERIFY(!r.ActiveOn(2)); // 2 is not 1
    QVERIFY(r.ActiveOn(3));
    QCOMPARE(r.AlarmText, QStringLiteral("  Tea, then  \"meeting\" "));
    QVERIFY(!r.PopupOn());
    QCOMPARE(r.AlarmPicture, QStringLiteral("/pics/a b.png"));
    QCOMPARE(r.AlarmFile, QStringLiteral("http://example.org/?a=1,b=2"));
    QVERIFY(!r.ExecuteOn());
    QCOMPARE(r.AlarmParameter, QStringLiteral("-x \"y z\""));
    QVERIFY(switches.isOn(2));
    // Switched on with no active weekday: the switch stays on (the alarm simply never fires).
    QVERIFY(switches.isOn(4));
    for (int d = 1; d <= 7; ++d)
        QVERIFY(!table.Record(4).ActiveOn(d));
    QVERIFY(!switches.isOn(1));
    QCOMPARE(changed.count(), 2); // the tray menu learns of both switches set on
}

// Each stored text goes into weekday 3, the popup key and the execute key of alarm 5. Text that is
// not a number gives the key default, which is on, while "0" and "-1" are read as numbers and
// count as off.
void TestAlarmRecords::unreadableNumbersGiveTheKeyDefault_data()
{
    QTest::addColumn<QString>("stored");
    QTest::addColumn<bool>("dayActive");
    QTest::addColumn<bool>("flagSet");
    QTest::newRow("letters") << "abc" << true << true;
    QTest::newRow("empty") << "" << true << true;
    // 70000 does not fit 16 bits, so the read fails and the default applies rather than a wrapped
    // value.
    QTest::newRow("out of 16-bit range") << "70000" << true << true;
    QTest::newRow("zero") << "0" << false << false;
    QTest::newRow("minus one") << "-1" << false << false;
    QTest::newRow("one with blanks") << " 1 " << true << true;
    // A weekday flag is a 16-bit number and rounds; the popup and Execute switches take exactly 1.
    QTest::newRow("0.6") << "0.6" << true << false;
    QTest::newRow("1.4") << "1.4" << true << false;
}

// ReadAlarmRecord reads a single record by number, with no table or switches involved.
void TestAlarmRecords::unreadableNumbersGiveTheKeyDefault()
{
    QFETCH(QString, stored);
    QFETCH(bool, dayActive);
    QFETCH(bool, flagSet);
    WriteText(AlarmKeys::DayOn(5, 3), stored);
    WriteText(AlarmKeys::Key(Field::TextOn, 5), stored);
    WriteText(AlarmKeys::Key(Field::FileOn, 5), stored);
    const AlarmRecord r = ReadAlarmRecord(5);
    QCOMPARE(r.ActiveOn(3), dayActive);
    QCOMPARE(r.PopupOn(), flagSet);
    QCOMPARE(r.ExecuteOn(), flagSet);
}

// A switch is on for "True" in any letter case or for "-1"; any other text, including an empty
// one, is off.
void TestAlarmRecords::switchTexts_data()
{
    QTest::addColumn<QString>("stored");
    QTest::addColumn<bool>("on");
    QTest::newRow("True") << "True" << true;
    QTest::newRow("False") << "False" << false;
    QTest::newRow("lower case true") << "true" << true;
    QTest::newRow("minus one") << "-1" << true;
    QTest::newRow("zero") << "0" << false;
    QTest::newRow("garbage is off") << "yes please" << false;
    QTest::newRow("empty is off") << "" << false;
}

void TestAlarmRecords::switchTexts()
{
    QFETCH(QString, stored);
    QFETCH(bool, on);
    WriteText(AlarmKeys::Key(Field::Switch, 3), stored);
    AlarmTable table;
    AlarmStateSettings alarmStore;
    AlarmSwitches switches(alarmStore);
    ReadAlarmSettings(table, switches);
    QCOMPARE(switches.isOn(3), on);
}

// FlagTextIsSet is true only when the text reads as a number exactly equal to 1: "1.0" passes,
// while 0.6, 1.4, 1.5, 2, -1 and letters fail.
void TestAlarmRecords::flagTexts_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("set");
    QTest::newRow("1") << "1" << true;
    QTest::newRow("0") << "0" << false;
    QTest::newRow("2") << "2" << false;
    QTest::newRow("-1") << "-1" << false;
    QTest::newRow("1.0") << "1.0" << true;
    QTest::newRow("0.6 does not round up") << "0.6" << false;
    QTest::newRow("1.4 does not round down") << "1.4" << false;
    QTest::newRow("1.5") << "1.5" << false;
    QTest::newRow("letters") << "x" << false;
}

void TestAlarmRecords::flagTexts()
{
    QFETCH(QString, text);
    QFETCH(bool, set);
    QCOMPARE(FlagTextIsSet(text), set);
}

// The third argument of setOn chooses whether to save. With false, the state changes only in
// memory, yet `changed` still carries the alarm number and new state.
void TestAlarmRecords::switchesSaveAndSignal()
{
    const SettingKey key = AlarmKeys::Key(Field::Switch, 3);
    AlarmStateSettings alarmStore;
    AlarmSwitches switches(alarmStore);
    QSignalSpy changed(&switches, &AlarmSwitches::changed);

    switches.setOn(3, true, false); // as the start-up read does: nothing written
    QVERIFY(switches.isOn(3));
    QVERIFY(!QFile::exists(SettingsFilePath(ApplicationName)));
    QCOMPARE(changed.count(), 1);
    QCOMPARE(changed.at(0).at(0).toInt(), 3);
    QCOMPARE(changed.at(0).at(1).toBool(), true);

    // Each toggle saves "False" or "True" under the switch key. The "absent" fallback would show
    // up if no write had happened, so the test can tell a missing write from a wrong one.
    switches.toggle(3);
    QVERIFY(!switches.isOn(3));
    QCOMPARE(ReadSetting(ApplicationName, key.section, key.name, QStringLiteral("absent")), QStringLiteral("False"));
    switches.toggle(3);
    QVERIFY(switches.isOn(3));
    QCOMPARE(ReadSetting(ApplicationName, key.section, key.name, QStringLiteral("absent")), QStringLiteral("True"));
    QCOMPARE(changed.count(), 3);

    // Setting the value it already has still saves, but is no change for the menu.
    WriteText(key, QStringLiteral("stale"));
    switches.setOn(3, true, true);
    // The key goes from "stale" back to "True", while the signal count stays at 3.
    QCOMPARE(ReadText(key), QStringLiteral("True"));
    QCOMPARE(changed.count(), 3);
    // Setting alarm 3 leaves every other switch off.
    for (int n : {1, 2, 4, 5})
        QVERIFY(!switches.isOn(n));
}

// For numbers outside 1 to 5, such as 0, 6 and -1, setOn and toggle change nothing: no state, no
// signal, no file.
void TestAlarmRecords::switchesIgnoreOtherNumbers()
{
    AlarmStateSettings alarmStore;
    AlarmSwitches switches(alarmStore);
    QSignalSpy changed(&switches, &AlarmSwitches::changed);
    for (int n : {0, 6, -1}) {
        switches.setOn(n, true, true);
        switches.toggle(n);
        QVERIFY(!switches.isOn(n));
    }
    QCOMPARE(changed.count(), 0);
    QVERIFY(!QFile::exists(SettingsFilePath(ApplicationName)));
}

// Runs the tests under a QCoreApplication without a GUI; the moc include supplies the meta-object
// for the slots declared in this file.
QTEST_GUILESS_MAIN(TestAlarmRecords)
#include "test_alarmrecords.moc"
