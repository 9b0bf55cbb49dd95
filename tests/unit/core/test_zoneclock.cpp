// The second clock's time zone, against the system's zone database. What each zone's wall time and
// abbreviation are at a moment is asked of the C library (TZ set to the zone), which reads the same
// database by its own code: no offset is written down here.

#include "core/ClockText.h"
#include "core/ZoneClock.h"
#include "core/ZoneList.h"
#include "unit/LibcZoneReading.h"

#include <QtTest>


using namespace horalume;

namespace {

QDateTime Utc(int y, int mo, int d, int h, int mi, int s = 0)
{
    return QDateTime(QDate(y, mo, d), QTime(h, mi, s), Qt::UTC);
}

// A Berlin session: the local time is Berlin's, from the database as well.
ClockInstant BerlinSessionAt(const QDateTime& utc)
{
    return {utc.toTimeZone(QTimeZone("Europe/Berlin")), utc.time(), utc};
}

ClockSettings TimeWithZone(const QString& zone, qint16 label, const QString& shortName = {})
{
    ClockSettings s;
    s.DateTime = 2;
    s.TimeFormat = QStringLiteral("hh:mm:ss");
    s.AddSecClock = 1;
    s.SecClockDiff_ = QStringLiteral("+");
    s.SecClockDiffH = QStringLiteral("02");
    s.SecClockDiffM = QStringLiteral("00");
    s.SecClockZone = zone;
    s.SecClockZoneLabel = label;
    s.SecClockZoneText = shortName;
    return s;
}

// The moments where the zones' offsets matter: the weeks when only one of New York and Berlin has changed
// (March: New York on the second Sunday, Berlin on the last; autumn: Berlin on the last Sunday of October,
// New York on the first of November), the changes themselves to the second, and zones whose offsets are
// not whole hours.
void AddZoneMoments()
{
    QTest::addColumn<QString>("zone");
    QTest::addColumn<QDateTime>("utc");
    const QString ny = QStringLiteral("America/New_York");
    const QString berlin = QStringLiteral("Europe/Berlin");
    const auto row = [](const QString& zone, const QDateTime& utc) {
        QTest::addRow("%s %s", qPrintable(zone), qPrintable(utc.toString(Qt::ISODate))) << zone << utc;
    };
    for (const QString& zone : {ny, berlin}) {
        row(zone, Utc(2027, 3, 10, 12, 0));       // both on standard time
        row(zone, Utc(2027, 3, 14, 6, 59, 59));   // New York's last second of standard time
        row(zone, Utc(2027, 3, 14, 7, 0, 0));     // ... and its first of daylight saving time
        row(zone, Utc(2027, 3, 20, 12, 0));       // New York changed, Berlin not yet
        row(zone, Utc(2027, 3, 28, 0, 59, 59));   // Berlin's last second of standard time
        row(zone, Utc(2027, 3, 28, 1, 0, 0));     // ... and its first of daylight saving time
        row(zone, Utc(2027, 4, 2, 23, 30));       // both on daylight saving time, New York's date behind
        row(zone, Utc(2027, 10, 31, 0, 59, 59));  // Berlin's last second of daylight saving time
        row(zone, Utc(2027, 10, 31, 1, 0, 0));
        row(zone, Utc(2027, 11, 3, 12, 0));       // Berlin changed back, New York not yet
        row(zone, Utc(2027, 11, 7, 5, 59, 59));   // New York's last second of daylight saving time
        row(zone, Utc(2027, 11, 7, 6, 0, 0));
        row(zone, Utc(2027, 11, 10, 12, 0));      // both on standard time again
    }
    row(QStringLiteral("Asia/Kathmandu"), Utc(2027, 1, 15, 18, 20));
    row(QStringLiteral("Asia/Kathmandu"), Utc(2027, 7, 1, 0, 0));
    // Lord Howe Island moves by 30 minutes: back on the first Sunday of April, on again on the first of October.
    row(QStringLiteral("Australia/Lord_Howe"), Utc(2027, 4, 3, 14, 59, 59));
    row(QStringLiteral("Australia/Lord_Howe"), Utc(2027, 4, 3, 15, 0, 0));
    row(QStringLiteral("Australia/Lord_Howe"), Utc(2027, 10, 2, 15, 29, 59));
    row(QStringLiteral("Australia/Lord_Howe"), Utc(2027, 10, 2, 15, 30, 0));
    // The Chatham Islands are 45 minutes off the hour, with daylight saving time on top.
    row(QStringLiteral("Pacific/Chatham"), Utc(2027, 1, 10, 10, 0));
    row(QStringLiteral("Pacific/Chatham"), Utc(2027, 7, 10, 10, 0));
    row(QStringLiteral("Pacific/Chatham"), Utc(2027, 9, 25, 14, 0, 0));
    row(QStringLiteral("Pacific/Chatham"), Utc(2027, 9, 25, 13, 59, 59));
}

} // namespace

class TestZoneClock : public QObject {
    Q_OBJECT
private slots:
    void readingIsTheDatabasesWallTime_data() { AddZoneMoments(); }
    void readingIsTheDatabasesWallTime();
    void secondClockShowsTheZonesTime_data() { AddZoneMoments(); }
    void secondClockShowsTheZonesTime();
    void oneClockFollowsEveryChange_data();
    void oneClockFollowsEveryChange();
    void clockSetBackReadsAgain();
    void labelChoices_data();
    void labelChoices();
    void unknownZoneFallsBackToTheOffset_data();
    void unknownZoneFallsBackToTheOffset();
    void anotherNameIsLookedUpAnew();
    void zoneNameShapes_data();
    void zoneNameShapes();
    void offsetTexts_data();
    void offsetTexts();
    void zoneListShowsTheZonesWithTheirOffsets();
    void zoneListFilter_data();
    void zoneListFilter();
};

void TestZoneClock::readingIsTheDatabasesWallTime()
{
    QFETCH(QString, zone);
    QFETCH(QDateTime, utc);
    const LibcReading expected = LibcAt(zone, utc);
    ZoneClock clock;
    const std::optional<ZoneReading> reading = clock.readingAt(zone, utc);
    QVERIFY(reading);
    QCOMPARE(reading->wall.time().toString(QStringLiteral("hh:mm:ss")), expected.time);
    QCOMPARE(reading->wall.date(), expected.date);
    QCOMPARE(reading->offsetSeconds, expected.offsetSeconds);
    QCOMPARE(reading->abbreviation, expected.abbreviation);
}

// The whole clock text of a Berlin session: the local time, then the zone's in brackets with its
// abbreviation.
void TestZoneClock::secondClockShowsTheZonesTime()
{
    QFETCH(QString, zone);
    QFETCH(QDateTime, utc);
    const LibcReading berlin = LibcAt(QStringLiteral("Europe/Berlin"), utc);
    const LibcReading there = LibcAt(zone, utc);
    ClockTextState state;
    ComposeClockText(TimeWithZone(zone, 1), {}, BerlinSessionAt(utc), QLocale("en_US"), state);
    QCOMPARE(state.ClockText, QStringLiteral("   %1 - [%2 %3]").arg(berlin.time, there.time, there.abbreviation));
}

void TestZoneClock::oneClockFollowsEveryChange_data()
{
    QTest::addColumn<QString>("zone");
    QTest::addColumn<QDateTime>("from");
    QTest::newRow("New York in March") << "America/New_York" << Utc(2027, 3, 14, 6, 59, 0);
    QTest::newRow("New York in November") << "America/New_York" << Utc(2027, 11, 7, 5, 59, 0);
    QTest::newRow("Berlin in October") << "Europe/Berlin" << Utc(2027, 10, 31, 0, 59, 0);
    QTest::newRow("Lord Howe in April") << "Australia/Lord_Howe" << Utc(2027, 4, 3, 14, 59, 0);
    QTest::newRow("Lord Howe in October") << "Australia/Lord_Howe" << Utc(2027, 10, 2, 15, 29, 0);
    QTest::newRow("Chatham in September") << "Pacific/Chatham" << Utc(2027, 9, 25, 13, 59, 0);
}

// One clock, ticking second by second across a change as the running program does, shows each second as
// the database has it: the kept offset is given up at the change itself.
void TestZoneClock::oneClockFollowsEveryChange()
{
    QFETCH(QString, zone);
    QFETCH(QDateTime, from);
    ZoneClock clock;
    for (int second = 0; second < 120; ++second) {
        const QDateTime utc = from.addSecs(second);
        const LibcReading expected = LibcAt(zone, utc);
        const std::optional<ZoneReading> reading = clock.readingAt(zone, utc);
        QVERIFY(reading);
        QVERIFY2(reading->wall.time().toString(QStringLiteral("hh:mm:ss")) == expected.time
                     && reading->abbreviation == expected.abbreviation,
                 qPrintable(QStringLiteral("%1: %2 %3, the database says %4 %5")
                                .arg(utc.toString(Qt::ISODate), reading->wall.time().toString(), reading->abbreviation,
                                     expected.time, expected.abbreviation)));
    }
}

// A clock set back before the change reads the offset of that time again.
void TestZoneClock::clockSetBackReadsAgain()
{
    const QString zone = QStringLiteral("America/New_York");
    ZoneClock clock;
    const QDateTime after = Utc(2027, 3, 14, 7, 0, 10);
    const QDateTime before = Utc(2027, 3, 14, 6, 59, 50);
    QCOMPARE(clock.readingAt(zone, after)->abbreviation, LibcAt(zone, after).abbreviation);
    QCOMPARE(clock.readingAt(zone, before)->abbreviation, LibcAt(zone, before).abbreviation);
    QCOMPARE(clock.readingAt(zone, before)->wall.time().toString(QStringLiteral("hh:mm:ss")), LibcAt(zone, before).time);
    QVERIFY(LibcAt(zone, after).abbreviation != LibcAt(zone, before).abbreviation);
}

void TestZoneClock::labelChoices_data()
{
    QTest::addColumn<int>("label");
    QTest::addColumn<QString>("shortName");
    QTest::addColumn<QString>("after"); // what follows the time: "abbreviation" stands for the database's
    QTest::newRow("0: nothing") << 0 << "NYC" << "";
    QTest::newRow("1: the abbreviation") << 1 << "NYC" << "abbreviation";
    QTest::newRow("2: the short name") << 2 << "NYC" << " NYC";
    QTest::newRow("2 without a short name") << 2 << "" << "";
    QTest::newRow("2, blanks trimmed") << 2 << "  NYC " << " NYC";
    QTest::newRow("an unknown choice: nothing") << 7 << "NYC" << "";
}

void TestZoneClock::labelChoices()
{
    QFETCH(int, label);
    QFETCH(QString, shortName);
    QFETCH(QString, after);
    const QString zone = QStringLiteral("America/New_York");
    const QDateTime utc = Utc(2027, 3, 20, 12, 0);
    const LibcReading there = LibcAt(zone, utc);
    if (after == QLatin1String("abbreviation"))
        after = QLatin1Char(' ') + there.abbreviation;
    ClockTextState state;
    ComposeClockText(TimeWithZone(zone, qint16(label), shortName), {}, BerlinSessionAt(utc), QLocale("en_US"), state);
    QCOMPARE(state.ClockText, QStringLiteral("   %1 - [%2%3]").arg(LibcAt("Europe/Berlin", utc).time, there.time, after));
    QCOMPARE(state.SecondClockText, there.time);
}

void TestZoneClock::unknownZoneFallsBackToTheOffset_data()
{
    QTest::addColumn<QString>("zone");
    QTest::newRow("empty") << "";
    QTest::newRow("blanks") << "   ";
    // In the database until 2020; a store written then may still name it.
    QTest::newRow("removed from the database") << "US/Pacific-New";
    QTest::newRow("mistyped") << "America/New_Yrok";
    QTest::newRow("not a zone at all") << "../../etc/passwd";
    // Each would lead the zone file's path to a real zone file by a way around: not a name of the database.
    QTest::newRow("a way around through ..") << "America/../Asia/Kathmandu";
    QTest::newRow("an empty part") << "Asia//Kathmandu";
    QTest::newRow("a leading slash") << "/Asia/Kathmandu";
}

// The second clock then is the local time plus the offset, exactly as without a zone.
void TestZoneClock::unknownZoneFallsBackToTheOffset()
{
    QFETCH(QString, zone);
    QVERIFY(!ZoneNamed(zone));
    const QDateTime utc = Utc(2027, 3, 20, 12, 0, 5);
    ClockSettings withZone = TimeWithZone(zone, 1, QStringLiteral("NYC"));
    ClockSettings plain = withZone;
    plain.SecClockZone.clear();
    ClockTextState zoned;
    ClockTextState offset;
    ComposeClockText(withZone, {}, BerlinSessionAt(utc), QLocale("en_US"), zoned);
    ComposeClockText(plain, {}, BerlinSessionAt(utc), QLocale("en_US"), offset);
    QCOMPARE(zoned.ClockText, offset.ClockText);
    const QTime berlin = QTime::fromString(LibcAt("Europe/Berlin", utc).time, QStringLiteral("hh:mm:ss"));
    QCOMPARE(zoned.ClockText, QStringLiteral("   %1 - [%2]").arg(berlin.toString(QStringLiteral("hh:mm:ss")),
                                                                  berlin.addSecs(2 * 3600).toString(QStringLiteral("hh:mm:ss"))));
    QVERIFY(!SecondClockFollowsZone(withZone));
}

// The preferences may name another zone while the clock runs: the next tick shows that one.
void TestZoneClock::anotherNameIsLookedUpAnew()
{
    ClockTextState state;
    const QDateTime utc = Utc(2027, 7, 1, 12, 0);
    ComposeClockText(TimeWithZone("Asia/Kathmandu", 1), {}, BerlinSessionAt(utc), QLocale("en_US"), state);
    QVERIFY(state.ClockText.endsWith(LibcAt("Asia/Kathmandu", utc).abbreviation + QLatin1Char(']')));
    ComposeClockText(TimeWithZone("Pacific/Chatham", 1), {}, BerlinSessionAt(utc), QLocale("en_US"), state);
    const LibcReading chatham = LibcAt("Pacific/Chatham", utc);
    QVERIFY2(state.ClockText.endsWith(QStringLiteral("[%1 %2]").arg(chatham.time, chatham.abbreviation)),
             qPrintable(state.ClockText));
    ComposeClockText(TimeWithZone("", 1), {}, BerlinSessionAt(utc), QLocale("en_US"), state);
    QVERIFY2(!state.ClockText.contains(chatham.abbreviation), qPrintable(state.ClockText));
}

void TestZoneClock::zoneNameShapes_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("shaped");
    QTest::newRow("a region and a city") << "America/New_York" << true;
    QTest::newRow("three parts") << "America/Argentina/Buenos_Aires" << true;
    QTest::newRow("a sign and a digit") << "Etc/GMT+5" << true;
    QTest::newRow("a hyphen") << "America/Port-au-Prince" << true;
    QTest::newRow("one part") << "UTC" << true;
    QTest::newRow("a dot inside a part") << "Foo/a.b" << true;
    QTest::newRow("empty") << "" << false;
    QTest::newRow("up") << "../zoneinfo/UTC" << false;
    QTest::newRow("here") << "./UTC" << false;
    QTest::newRow("a blank") << "America/New York" << false;
    QTest::newRow("a colon") << "UTC+05:45" << false;
    QTest::newRow("a backslash") << "Asia\\Kathmandu" << false;
    QTest::newRow("a trailing slash") << "Asia/" << false;
}

void TestZoneClock::zoneNameShapes()
{
    QFETCH(QString, name);
    QFETCH(bool, shaped);
    QCOMPARE(LooksLikeZoneName(name), shaped);
}

void TestZoneClock::offsetTexts_data()
{
    QTest::addColumn<int>("seconds");
    QTest::addColumn<QString>("text");
    QTest::newRow("Kathmandu") << (5 * 3600 + 45 * 60) << "UTC+05:45";
    QTest::newRow("Newfoundland") << -(3 * 3600 + 30 * 60) << "UTC-03:30";
    QTest::newRow("UTC") << 0 << "UTC+00:00";
    QTest::newRow("Kiritimati") << 14 * 3600 << "UTC+14:00";
}

void TestZoneClock::offsetTexts()
{
    QFETCH(int, seconds);
    QFETCH(QString, text);
    QCOMPARE(UtcOffsetText(seconds), text);
}

void TestZoneClock::zoneListShowsTheZonesWithTheirOffsets()
{
    const QDateTime utc = Utc(2027, 1, 15, 12, 0);
    const std::vector<ZoneEntry> entries = ZoneEntries(utc);
    QVERIFY(entries.size() > 300);
    QVERIFY(std::is_sorted(entries.begin(), entries.end(),
                           [](const ZoneEntry& a, const ZoneEntry& b) { return a.name < b.name; }));
    int found = 0;
    for (const ZoneEntry& entry : entries) {
        if (entry.name == QLatin1String("Asia/Kathmandu") || entry.name == QLatin1String("America/New_York")
            || entry.name == QLatin1String("Pacific/Chatham")) {
            QCOMPARE(entry.offsetSeconds, LibcAt(entry.name, utc).offsetSeconds);
            QVERIFY(ZoneEntryText(entry).startsWith(entry.name));
            QVERIFY(ZoneEntryText(entry).endsWith(UtcOffsetText(entry.offsetSeconds)));
            ++found;
        }
        QVERIFY2(entry.name != QLatin1String("US/Pacific-New"), "a zone the database no longer has");
    }
    QCOMPARE(found, 3);
}

void TestZoneClock::zoneListFilter_data()
{
    QTest::addColumn<QString>("filter");
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("offset");
    QTest::addColumn<bool>("kept");
    QTest::newRow("nothing typed") << "" << "Asia/Kathmandu" << 20700 << true;
    QTest::newRow("part of the city") << "kathm" << "Asia/Kathmandu" << 20700 << true;
    QTest::newRow("a blank for the underscore") << "new york" << "America/New_York" << -18000 << true;
    QTest::newRow("words in any order") << "york america" << "America/New_York" << -18000 << true;
    QTest::newRow("the underscore itself") << "New_Y" << "America/New_York" << -18000 << true;
    QTest::newRow("the offset") << "+05:45" << "Asia/Kathmandu" << 20700 << true;
    QTest::newRow("another offset") << "+05:45" << "Asia/Kolkata" << 19800 << false;
    QTest::newRow("a region") << "pacific" << "Pacific/Chatham" << 45900 << true;
    QTest::newRow("another city") << "berlin" << "America/New_York" << -18000 << false;
    QTest::newRow("one word missing") << "new jersey" << "America/New_York" << -18000 << false;
}

void TestZoneClock::zoneListFilter()
{
    QFETCH(QString, filter);
    QFETCH(QString, name);
    QFETCH(int, offset);
    QFETCH(bool, kept);
    QCOMPARE(ZoneMatchesFilter({name, offset}, filter), kept);
}

QTEST_APPLESS_MAIN(TestZoneClock)
#include "test_zoneclock.moc"
