/*
 * Checks the snooze rules through free functions and through the AlarmSnoozes and AlarmSwitches
 * objects, using the real settings file. Table-driven tests cover the pure functions.
 * SnoozeStateAt sorts a due moment against now, and SnoozeDueAfter computes the moment.
 * SnoozeDueText and SnoozeDueFromText turn it into the stored text and back, while
 * SnoozeMinutesFromText and SnoozeReplaysEntry judge a stored length and an entry. The stateful
 * tests all share one settings file, which init deletes before every test function, and they read
 * keys back with stored to see what was written.
 */
#include "alarms/model/AlarmSnoozes.h"
#include "alarms/model/AlarmSwitches.h"
#include "alarms/model/SnoozeRules.h"
#include "alarms/run/ExecuteEntry.h"
#include "core/SettingsSchema.h"
#include "core/SettingsStore.h"
#include "unit/FileBytes.h"
#include "fakes/UnwritableStore.h"
#include "alarms/store/AlarmStateSettings.h"
#include "alarms/store/AlarmStore.h"

#include <QFile>
#include <QSignalSpy>
#include <QtTest>

using namespace horalume;

namespace {
// Reference day for every moment built here; the following day is reached with addDays(1), so rows
// that cross midnight stay exact.
const QDate Monday(2024, 1, 8);

// Builds a local date-time on the given day, with seconds and milliseconds defaulting to zero, so
// at(Monday, 7, 35) is 07:35:00.000.
QDateTime at(const QDate& date, int h, int m, int s = 0, int ms = 0)
{
    return QDateTime(date, QTime(h, m, s, ms));
}

// Reads alarm N's snooze key straight from the settings file, bypassing AlarmSnoozes, and returns
// the marker <absent> when the key is missing, so tests can tell a never-written key from one
// written empty.
QString stored(int alarm)
{
    return ReadSetting(ApplicationName, Sections::Alarms, QStringLiteral("Snooze%1").arg(alarm),
                       QStringLiteral("<absent>"));
}
} // namespace

// When a snoozed popup comes back, how its moment is kept, and the snoozes the program holds.
class TestAlarmSnooze : public QObject {
    Q_OBJECT
private slots:
    void init();
    void dueState_data();
    void dueState();
    void dueAfter_data();
    void dueAfter();
    void storedForm_data();
    void storedForm();
    void minutesFromText_data();
    void minutesFromText();
    void replaysOnlySoundFiles_data();
    void replaysOnlySoundFiles();
    void restoredFromTheStore();
    void snoozeIsStoredAndComesOnce();
    void dropEmptiesTheKey();
    void noteLine();
    void refusedWritesAreReported_data();
    void refusedWritesAreReported();
};

// Removing the file gives each test function a store with no snoozes, switches or stored length.
void TestAlarmSnooze::init()
{
    QFile::remove(SettingsFilePath(ApplicationName));
}

// SnoozeStateAt's windows are Waiting before due, OnTime from due to one minute after inclusive,
// Late up to twelve hours inclusive, and Expired beyond; for example 60000 ms after is OnTime but
// 60001 ms is Late.
void TestAlarmSnooze::dueState_data()
{
    QTest::addColumn<QDateTime>("due");
    QTest::addColumn<QDateTime>("now");
    QTest::addColumn<int>("state");
    const QDateTime due = at(Monday, 7, 35);
    const QDate tuesday = Monday.addDays(1);
    // Adds one row, converting the state to int so the column type is plain.
    const auto row = [](const char* name, const QDateTime& d, const QDateTime& n, SnoozeState s) {
        QTest::newRow(name) << d << n << int(s);
    };
    row("a millisecond before", due, due.addMSecs(-1), SnoozeState::Waiting);
    row("at its second", due, due, SnoozeState::OnTime);
    row("the program held by a sound", due, due.addSecs(40), SnoozeState::OnTime);
    row("a minute after", due, due.addSecs(60), SnoozeState::OnTime);
    row("later than a minute", due, due.addMSecs(60001), SnoozeState::Late);
    row("clock set back before it", due, at(Monday, 7, 0), SnoozeState::Waiting);
    // Whole date-times are compared, so a now a full day before due still counts as Waiting rather
    // than Late.
    row("clock set back a day", at(tuesday, 7, 35), due, SnoozeState::Waiting);
    // Snoozed at 23:58 for 5 minutes: the time of day 00:03 is "earlier" than 23:59, the moment is not.
    row("over midnight, the evening before", at(tuesday, 0, 3), at(Monday, 23, 59, 59), SnoozeState::Waiting);
    row("over midnight, come", at(tuesday, 0, 3), at(tuesday, 0, 3, 0, 200), SnoozeState::OnTime);
    // Due 23:58 and seen at 00:10 the next day is twelve minutes after, past the one-minute
    // window, so Late.
    row("over midnight, seen after a sleep", at(Monday, 23, 58), at(tuesday, 0, 10), SnoozeState::Late);
    row("asleep for hours", due, at(Monday, 11, 0), SnoozeState::Late);
    row("twelve hours late", due, due.addSecs(12 * 3600), SnoozeState::Late);
    // Twelve hours is the last Late moment; one second more turns it into Expired.
    row("longer ago than twelve hours", due, due.addSecs(12 * 3600 + 1), SnoozeState::Expired);
}

void TestAlarmSnooze::dueState()
{
    QFETCH(QDateTime, due);
    QFETCH(QDateTime, now);
    QFETCH(int, state);
    QCOMPARE(int(SnoozeStateAt(due, now)), state);
}

// SnoozeDueAfter adds the minutes and rounds any fraction up to the next whole second:
// 07:30:03.400 plus 10 gives 07:40:04, and 23:58:30.500 plus 5 gives 00:03:31 the next day.
void TestAlarmSnooze::dueAfter_data()
{
    QTest::addColumn<QDateTime>("now");
    QTest::addColumn<int>("minutes");
    QTest::addColumn<QDateTime>("due");
    QTest::newRow("on a whole second") << at(Monday, 7, 30, 3) << 5 << at(Monday, 7, 35, 3);
    QTest::newRow("a fraction is rounded up") << at(Monday, 7, 30, 3, 400) << 10 << at(Monday, 7, 40, 4);
    QTest::newRow("over midnight") << at(Monday, 23, 58, 30, 500) << 5 << at(Monday.addDays(1), 0, 3, 31);
    QTest::newRow("over the year's end") << at(QDate(2024, 12, 31), 23, 30) << 60 << at(QDate(2025, 1, 1), 0, 30);
}

void TestAlarmSnooze::dueAfter()
{
    QFETCH(QDateTime, now);
    QFETCH(int, minutes);
    QFETCH(QDateTime, due);
    const QDateTime got = SnoozeDueAfter(now, minutes);
    QCOMPARE(got, due);
    // Rounding up rather than to nearest is what keeps the result at least minutes times 60000 ms
    // after now.
    QVERIFY(now.msecsTo(got) >= qint64(minutes) * 60000); // never early
    // What is stored comes back the same.
    QCOMPARE(SnoozeDueFromText(SnoozeDueText(got)), std::optional<QDateTime>(due));
}

// Only the exact layout of the two valid rows is accepted, with two-digit fields and one space.
// Every broken string must give no value, including impossible dates and hours, fractions, a
// leading blank, another separator or field order, and unpadded fields.
void TestAlarmSnooze::storedForm_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QDateTime>("due"); // invalid: no snooze
    QTest::newRow("as written") << "2024-01-08 07:35:04" << at(Monday, 7, 35, 4);
    QTest::newRow("midnight") << "2024-01-09 00:00:00" << at(Monday.addDays(1), 0, 0);
    for (const char* broken : {"", "garbage", "2024-01-08", "2024-01-08 07:35", "2024-01-08T07:35:04",
                               " 2024-01-08 07:35:04", "2024-02-30 07:35:04", "2024-01-08 24:00:00",
                               "2024-01-08 07:35:04.5", "08.01.2024 07:35:04", "2024-1-8 7:35:4"})
        QTest::newRow(broken) << QString::fromLatin1(broken) << QDateTime();
}

void TestAlarmSnooze::storedForm()
{
    QFETCH(QString, text);
    QFETCH(QDateTime, due);
    const std::optional<QDateTime> read = SnoozeDueFromText(text);
    // A valid due in the row means the text must parse, and an invalid one means it must be
    // refused.
    QCOMPARE(read.has_value(), due.isValid());
    if (read) {
        QCOMPARE(*read, due);
        // Accepted text must come back unchanged from SnoozeDueText, so reading and writing
        // round-trip.
        QCOMPARE(SnoozeDueText(due), text);
    }
}

// Blanks are trimmed and 10, 15 and 60 are accepted; 7, a negative number, non-numeric text and
// absent text all fall back to 5.
void TestAlarmSnooze::minutesFromText_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("minutes");
    QTest::newRow("10") << "10" << 10;
    QTest::newRow("60") << "60" << 60;
    QTest::newRow("blanks around") << " 15 " << 15;
    QTest::newRow("absent") << "" << 5;
    QTest::newRow("no choice") << "7" << 5;
    QTest::newRow("negative") << "-5" << 5;
    QTest::newRow("not a number") << "ten" << 5;
}

void TestAlarmSnooze::minutesFromText()
{
    QFETCH(QString, text);
    QFETCH(int, minutes);
    QCOMPARE(SnoozeMinutesFromText(text), minutes);
}

void TestAlarmSnooze::replaysOnlySoundFiles_data()
{
    // soundFile: what the sound backend says of the entry's content.
    QTest::addColumn<QString>("entry");
    QTest::addColumn<bool>("soundFile");
    // Replay needs both a local path and a yes from the backend: addresses stay false even when
    // soundFile is true, and a .wav name without sound content stays false.
    QTest::addColumn<bool>("replays");
    QTest::newRow("wave file") << "/home/u/ring.wav" << true << true;
    QTest::newRow("wave file in capitals") << "/home/u/RING.WAV" << true << true;
    QTest::newRow("FLAC file") << "/home/u/bell.flac" << true << true;
    QTest::newRow("named .wav but no sound (opened, not played)") << "/home/u/notes.wav" << false << false;
    QTest::newRow("program") << "/usr/bin/backup" << false << false;
    QTest::newRow("document") << "/home/u/notes.txt" << false << false;
    QTest::newRow("address ending in .wav") << "http://example.org/ring.wav" << true << false;
    QTest::newRow("secure address ending in .wav") << "https://example.org/ring.wav" << true << false;
    QTest::newRow("mail address") << "mailto:me@example.org?subject=a.wav" << true << false;
    QTest::newRow("exit command") << "@ShutDown" << false << false;
    QTest::newRow("nothing") << "" << false << false;
}

void TestAlarmSnooze::replaysOnlySoundFiles()
{
    QFETCH(QString, entry);
    QFETCH(bool, soundFile);
    QFETCH(bool, replays);
    // The predicate ignores the path it is given and returns the row's soundFile, so the row alone
    // decides what the backend reports.
    QCOMPARE(SnoozeReplaysEntry(entry, [&](const QString&) { return soundFile; }), replays);
}

// Of the four keys written directly, only key 1 has the strict text form and an alarm that is on.
// Key 2 fails the form, key 3's alarm is off, key 4 is empty, and alarm 5 is on but has no key, so
// none of these gets a due moment.
void TestAlarmSnooze::restoredFromTheStore()
{
    const auto store = [](int n, const char* text) {
        WriteText(AlarmKeys::Key(AlarmKeys::Field::Snooze, n), QString::fromLatin1(text));
    };
    store(1, "2024-01-08 07:35:04");
    store(2, "2024-01-08 7:35");          // hand-edited
    store(3, "2024-01-08 07:40:00");      // its alarm is off
    store(4, "");                         // dropped earlier
    WriteText(AlarmKeys::SnoozeMinutes, QStringLiteral("15"));
    AlarmStateSettings alarmStore;
    AlarmSwitches switches(alarmStore);
    for (int n : {1, 2, 4, 5})
        switches.setOn(n, true, false);
    AlarmSnoozes snoozes(alarmStore);
    snoozes.restore(ReadSnoozeSettings(), switches);
    QCOMPARE(snoozes.dueOf(1), std::optional<QDateTime>(at(Monday, 7, 35, 4)));
    for (int n : {2, 3, 4, 5})
        QVERIFY2(!snoozes.dueOf(n), qPrintable(QString::number(n)));
    // dueMoments lists the restored snoozes only, which here is a single moment.
    QCOMPARE(snoozes.dueMoments(), QList<QDateTime>{at(Monday, 7, 35, 4)});
    QCOMPARE(snoozes.minutes(), 15);
    // What could not be read is left as it is: nothing is written at start-up.
    QCOMPARE(stored(2), QStringLiteral("2024-01-08 7:35"));
    QCOMPARE(stored(3), QStringLiteral("2024-01-08 07:40:00"));

    // 45 is not an accepted length, so a second AlarmSnoozes restored from the same store falls
    // back to DefaultSnoozeMinutes.
    WriteText(AlarmKeys::SnoozeMinutes, QStringLiteral("45"));
    AlarmSnoozes other(alarmStore);
    other.restore(ReadSnoozeSettings(), switches);
    QCOMPARE(other.minutes(), DefaultSnoozeMinutes);
}

// Snoozing two real alarms and alarm 9 emits changed only twice and writes only two keys. The last
// accepted length, 5, is stored in SnoozeMinutes and returned by minutes().
void TestAlarmSnooze::snoozeIsStoredAndComesOnce()
{
    AlarmStateSettings alarmStore;
    AlarmSnoozes snoozes(alarmStore);
    QSignalSpy changed(&snoozes, &AlarmSnoozes::changed);
    snoozes.snooze(2, 10, at(Monday, 7, 30, 1, 300));
    snoozes.snooze(4, 5, at(Monday, 7, 31));
    snoozes.snooze(9, 5, at(Monday, 7, 31)); // no such alarm
    QCOMPARE(changed.count(), 2);
    // 07:30:01.300 plus ten minutes rounds up to 07:40:02.
    QCOMPARE(stored(2), QStringLiteral("2024-01-08 07:40:02"));
    QCOMPARE(stored(4), QStringLiteral("2024-01-08 07:36:00"));
    QCOMPARE(ReadText(AlarmKeys::SnoozeMinutes), QStringLiteral("5"));
    QCOMPARE(snoozes.minutes(), 5);

    // One millisecond before alarm 4's 07:36:00 it is still Waiting, so nothing is taken and its
    // key stays.
    QVERIFY(snoozes.takeCome(at(Monday, 7, 35, 59, 999)).empty());
    QCOMPARE(stored(4), QStringLiteral("2024-01-08 07:36:00"));
    // Alarm 2's moment passed 28 s ago, alarm 4's four and a half minutes ago.
    const auto come = snoozes.takeCome(at(Monday, 7, 40, 30));
    QCOMPARE(int(come.size()), 2);
    // Alarm 2 comes first although alarm 4 was due earlier, so the list is not sorted by due
    // moment.
    QCOMPARE(come[0].alarm, 2);
    QCOMPARE(come[0].due, at(Monday, 7, 40, 2));
    QCOMPARE(int(come[0].state), int(SnoozeState::OnTime));
    QCOMPARE(come[1].alarm, 4);
    QCOMPARE(int(come[1].state), int(SnoozeState::Late));
    // Taken snoozes leave their keys present but empty, not absent, and a second takeCome finds
    // nothing, so each snooze comes once.
    QCOMPARE(stored(2), QString());
    QCOMPARE(stored(4), QString());
    QVERIFY(!snoozes.any());
    QVERIFY(snoozes.takeCome(at(Monday, 7, 50)).empty());
}

void TestAlarmSnooze::dropEmptiesTheKey()
{
    AlarmStateSettings alarmStore;
    AlarmSnoozes snoozes(alarmStore);
    snoozes.snooze(3, 30, at(Monday, 7, 30));
    // The spy is created after snooze, so only drop's signal is counted.
    QSignalSpy changed(&snoozes, &AlarmSnoozes::changed);
    snoozes.drop(3);
    QCOMPARE(changed.count(), 1);
    QVERIFY(!snoozes.dueOf(3));
    // drop writes the key as empty, as takeCome does, rather than removing it.
    QCOMPARE(stored(3), QString());
    // Nothing to drop: nothing written.
    const QByteArray before = ReadBytes(SettingsFilePath(ApplicationName));
    snoozes.drop(3);
    snoozes.drop(1);
    QCOMPARE(changed.count(), 1);
    // Dropping an alarm with no snooze emits nothing and leaves the file unchanged byte for byte.
    QCOMPARE(ReadBytes(SettingsFilePath(ApplicationName)), before);
}

void TestAlarmSnooze::noteLine()
{
    // With the flag false only the word is shown; with it true the due time follows as hours and
    // minutes, without seconds.
    QCOMPARE(SnoozedLineText(at(Monday, 7, 35, 4), false), QStringLiteral("Snoozed"));
    QCOMPARE(SnoozedLineText(at(Monday, 7, 35, 4), true), QStringLiteral("Snoozed until 07:35"));
}

void TestAlarmSnooze::refusedWritesAreReported_data()
{
    // Each row makes the store unwritable another way: the settings file read-only or its folder
    // read-only.
    QTest::addColumn<int>("way");
    QTest::newRow("read-only file") << int(UnwritableStore::Way::ReadOnlyFile);
    QTest::newRow("read-only folder") << int(UnwritableStore::Way::ReadOnlyFolder);
}

// A switch the file refuses stays as stored, so menu, checker and the next start agree; a snooze is held
// for this run. Both are reported.
void TestAlarmSnooze::refusedWritesAreReported()
{
    QFETCH(int, way);
    AlarmStateSettings alarmStore;
    AlarmSwitches switches(alarmStore);
    // Alarm 2 is switched off and stored while the file is still writable, so the refused toggle
    // below has a known value to keep.
    QVERIFY(switches.setOn(2, false, true));
    AlarmSnoozes snoozes(alarmStore);
    QSignalSpy switchChanged(&switches, &AlarmSwitches::changed);
    QSignalSpy switchFailed(&switches, &AlarmSwitches::writeFailed);
    QSignalSpy snoozeFailed(&snoozes, &AlarmSnoozes::writeFailed);
    {
        // Writes are refused only while this object lives; after the block the final toggle
        // succeeds again.
        UnwritableStore unwritable{UnwritableStore::Way(way)};
        QVERIFY(unwritable.isActive());
        switches.toggle(2);
        QVERIFY(!switches.isOn(2));
        QCOMPARE(switchChanged.count(), 0);
        // The refused toggle leaves the switch off and emits writeFailed instead of changed.
        QCOMPARE(switchFailed.count(), 1);
        snoozes.snooze(2, 5, at(Monday, 7, 0));
        QVERIFY(snoozes.dueOf(2).has_value());
        // The refused snooze is still held in memory and is reported once.
        QCOMPARE(snoozeFailed.count(), 1);
    }
    QCOMPARE(ReadSetting(ApplicationName, Sections::Alarms, QStringLiteral("Alarm2On"), {}), QStringLiteral("False"));
    // The file still records the switch as off and holds no snooze key at all.
    QCOMPARE(stored(2), QStringLiteral("<absent>"));
    switches.toggle(2);
    QVERIFY(switches.isOn(2));
    // With writing back, the toggle takes effect and no further failure is reported.
    QCOMPARE(switchFailed.count(), 1);
}

QTEST_MAIN(TestAlarmSnooze)
#include "test_alarmsnooze.moc"
