// Composition of the whole clock text of a tick, for fixed instants and named locales.

#include "core/ClockText.h"

#include <QtTest>

using namespace horalume;

namespace {

// Everything off: date and time only, with the given time format.
ClockSettings Plain(qint16 dateTime, qint16 formDate, const QString& timeFormat)
{
    ClockSettings s;
    s.DateTime = dateTime;
    s.FormDate = formDate;
    s.TimeFormat = timeFormat;
    // The four Add flags are zeroed here rather than left to ClockSettings' defaults, so each test
    // switches on only the pieces it checks and the rest cannot leak into ClockText.
    s.AddSecClock = 0;
    s.AddGMT = 0;
    s.AddSIT = 0;
    s.AddWeek = 0;
    return s;
}

// The local date-time and the UTC time are set independently, so a test can pick them to make each
// piece's expected text easy to read, with no real time zone needed to relate them.
ClockInstant At(const QDate& date, const QTime& local, const QTime& utc)
{
    return {QDateTime(date, local), utc};
}

// Monday 29 December 2003, 21:05:07 local and 09:05:07 UTC (the time zone does not matter here).
const QDate Monday(2003, 12, 29);
const ClockInstant Evening = At(Monday, QTime(21, 5, 7), QTime(9, 5, 7));

// The state is passed by reference and kept by the caller, so one test can compose several ticks
// on the same ClockTextState and see which pieces carry over from the previous call.
QString Compose(const ClockSettings& s, const ClockInstant& now, const QLocale& locale,
                ClockTextState& state, const PersonalStrings& strings = {})
{
    ComposeClockText(s, strings, now, locale, state);
    return state.ClockText;
}

// Fills all ten slots and marks them loaded, so the suffix a composed text ends with names the
// slot that was appended.
PersonalStrings NumberedStrings()
{
    PersonalStrings strings;
    for (int i = 0; i < 10; ++i)
        strings.PersStrings[std::size_t(i)] = QStringLiteral(" | s%1").arg(i + 1);
    strings.PersStringsLoaded = true;
    return strings;
}

} // namespace

// Each private slot is one QtTest test; a slot ending in _data supplies the rows that the slot of
// the same name without the suffix runs once each.
class TestClockText : public QObject {
    Q_OBJECT
private slots:
    void dateAndTimeModes_data();
    void dateAndTimeModes();
    void fullComposition_data();
    void fullComposition();
    void secondClock_data();
    void secondClock();
    void secondClockNotShown_data();
    void secondClockNotShown();
    void staleTimeTextGivesNoSecondClock();
    void utcTime_data();
    void utcTime();
    void beats_data();
    void beats();
    void formSit3NeverAppends();
    void week_data();
    void week();
    void weekIso4KeepsWeekTextButAppendsPrefix();
    void piecesNotRecomputedKeepTheirValues();
    void stringsCycleThroughTen();
    void stringsNotLoadedAppendNothing();
    void invalidInstantDoesNotCrash();
};

// Rows pair DateTime (which pieces, in which order) with FormDate (1 short date, 2 long date, 3 no
// date text) and expect the composed text plus the DateText and TimeText left in a fresh state.
void TestClockText::dateAndTimeModes_data()
{
    QTest::addColumn<QLocale>("locale");
    QTest::addColumn<int>("dateTime");
    QTest::addColumn<int>("formDate");
    QTest::addColumn<QString>("timeFormat");
    QTest::addColumn<QString>("clockText");
    QTest::addColumn<QString>("dateText");
    QTest::addColumn<QString>("timeText");
    const QLocale en("en_US"), de("de_DE");
    // DateTime 1 is the date alone, 2 the time alone, 3 date then time and 4 time then date,
    // joined by " - "; every row with any text starts with three blanks.
    QTest::newRow("1 date") << en << 1 << 1 << "hh:mm:ss" << "   12/29/03" << "12/29/03" << "";
    // AMPM in the time format becomes the locale's designator: 21:05 in h:mm AMPM gives 9:05 PM.
    QTest::newRow("2 time") << en << 2 << 1 << "h:mm AMPM" << "   9:05 PM" << "" << "9:05 PM";
    QTest::newRow("3 date and time") << en << 3 << 1 << "hh:mm:ss" << "   12/29/03 - 21:05:07" << "12/29/03"
                                     << "21:05:07";
    QTest::newRow("4 time and long date")
        << en << 4 << 2 << "hh:mm:ss" << "   21:05:07 - Monday, December 29, 2003"
        << "Monday, December 29, 2003" << "21:05:07";
    QTest::newRow("de 3 long date") << de << 3 << 2 << "h:mm" << "   Montag, 29. Dezember 2003 - 21:05"
                                    << "Montag, 29. Dezember 2003" << "21:05";
    QTest::newRow("de 4 short date") << de << 4 << 1 << "hh:mm:ss" << "   21:05:07 - 29.12.03" << "29.12.03"
                                     << "21:05:07";
    // The expected fr_FR long date starts with a capital "Lundi"; the DateText state field holds
    // the same text.
    QTest::newRow("fr long date raised") << QLocale("fr_FR") << 1 << 2 << "hh:mm" << "   Lundi 29 décembre 2003"
                                         << "Lundi 29 décembre 2003" << "";
    // DateTime outside 1 to 4 gives an empty ClockText without even the three blanks, and neither
    // DateText nor TimeText is set.
    QTest::newRow("DateTime 5 empty") << en << 5 << 1 << "hh:mm" << "" << "" << "";
    QTest::newRow("DateTime 0 empty") << en << 0 << 1 << "hh:mm" << "" << "" << "";
    // FormDate 3 gives an empty date piece but not an empty clock text: "    - 21:05:07" is the
    // three blanks, an empty date, then " - 21:05:07".
    QTest::newRow("FormDate 3, date only: blanks alone") << en << 1 << 3 << "hh:mm" << "   " << "" << "";
    QTest::newRow("FormDate 3, date and time") << en << 3 << 3 << "hh:mm:ss" << "    - 21:05:07" << ""
                                               << "21:05:07";
    // An empty time format yields an empty time piece; with DateTime 2 only the three blanks
    // remain.
    QTest::newRow("empty time format") << en << 2 << 1 << "" << "   " << "" << "";
}

// A fresh state per row means DateText and TimeText can only come from this one composition.
void TestClockText::dateAndTimeModes()
{
    QFETCH(QLocale, locale);
    QFETCH(int, dateTime);
    QFETCH(int, formDate);
    QFETCH(QString, timeFormat);
    QFETCH(QString, clockText);
    QFETCH(QString, dateText);
    QFETCH(QString, timeText);
    ClockTextState state;
    QCOMPARE(Compose(Plain(qint16(dateTime), qint16(formDate), timeFormat), Evening, locale, state), clockText);
    QCOMPARE(state.DateText, dateText);
    QCOMPARE(state.TimeText, timeText);
}

// Every piece is on; the expected text shows their order: date and time, the second clock in
// brackets, the UTC time with its suffix, the beat, then the week with its prefix.
void TestClockText::fullComposition_data()
{
    QTest::addColumn<QLocale>("locale");
    QTest::addColumn<int>("dateTime");
    QTest::addColumn<int>("formDate");
    QTest::addColumn<int>("formSIT");
    QTest::addColumn<int>("suffix");
    QTest::addColumn<int>("weekPre");
    QTest::addColumn<QString>("expected");
    QTest::addColumn<QString>("weekText");
    // Sunday-first weeks put Monday 29 Dec 2003 in week 53 of 2003, Monday-first weeks in week 1 of 2004.
    QTest::newRow("en_US") << QLocale("en_US") << 3 << 1 << 1 << 1 << 1
                           << "   12/29/03 - 23:30:15 - [00:30:15] - 22:30:15 GMT - @979 - KW 53" << "53";
    // WeekText holds only the number; the "KW " or "Week " prefix chosen by WeekPre appears only
    // in ClockText.
    QTest::newRow("de_DE") << QLocale("de_DE") << 3 << 1 << 1 << 1 << 1
                           << "   29.12.03 - 23:30:15 - [00:30:15] - 22:30:15 GMT - @979 - KW 1" << "1";
    // Form value 2 switches every choice at once: long date, " UTC" suffix, one beat decimal with
    // the locale's decimal sign, and the "Week " prefix.
    QTest::newRow("de_DE other forms")
        << QLocale("de_DE") << 4 << 2 << 2 << 2 << 2
        << "   23:30:15 - Montag, 29. Dezember 2003 - [00:30:15] - 22:30:15 UTC - @979,3 - Week 1" << "1";
    QTest::newRow("en_US other forms")
        << QLocale("en_US") << 4 << 2 << 2 << 2 << 2
        << "   23:30:15 - Monday, December 29, 2003 - [00:30:15] - 22:30:15 UTC - @979.3 - Week 53" << "53";
}

void TestClockText::fullComposition()
{
    QFETCH(QLocale, locale);
    QFETCH(int, dateTime);
    QFETCH(int, formDate);
    QFETCH(int, formSIT);
    QFETCH(int, suffix);
    QFETCH(int, weekPre);
    QFETCH(QString, expected);
    QFETCH(QString, weekText);
    ClockSettings s = Plain(qint16(dateTime), qint16(formDate), QStringLiteral("hh:mm:ss"));
    s.AddSecClock = 1;
    // The second clock's offset is three strings, sign, hours and minutes, here +01:00.
    s.SecClockDiff_ = QStringLiteral("+");
    s.SecClockDiffH = QStringLiteral("01");
    s.SecClockDiffM = QStringLiteral("00");
    s.AddGMT = 1;
    s.GMTSuf = qint16(suffix);
    s.AddSIT = 1;
    s.FormSIT = qint16(formSIT);
    s.AddWeek = 1;
    // WeekIso 2 is the four-day first-week rule; the first day of the week comes from the locale,
    // which is why en_US and de_DE give different weeks for the same date.
    s.WeekIso = 2;
    s.WeekPre = qint16(weekPre);
    ClockTextState state;
    // Local 23:30:15 plus one hour wraps past midnight to 00:30:15; UTC 22:30:15 is 84615 seconds
    // after 23:00 UTC of the day before, and 84615 / 86.4 = 979.34 beats, shown as @979 or, cut to
    // one decimal, @979.3.
    QCOMPARE(Compose(s, At(Monday, QTime(23, 30, 15), QTime(22, 30, 15)), locale, state), expected);
    QCOMPARE(state.SecondClockText, QStringLiteral("00:30:15"));
    QCOMPARE(state.UtcText, QStringLiteral("22:30:15"));
    QCOMPARE(state.BeatSeconds, 84615);
    QCOMPARE(state.WeekText, weekText);
    // With the default PersonalStrings nothing is appended and the index is expected to stay at 0.
    QCOMPARE(state.PersIndex, qint16(0));
}

// The offset is added to the local time and the result wraps within one day; the second clock uses
// the same time format and locale as the main time.
void TestClockText::secondClock_data()
{
    QTest::addColumn<QLocale>("locale");
    QTest::addColumn<QString>("timeFormat");
    QTest::addColumn<QTime>("local");
    QTest::addColumn<QString>("sign");
    QTest::addColumn<QString>("hours");
    QTest::addColumn<QString>("minutes");
    QTest::addColumn<QString>("expected");
    const QLocale en("en_US"), de("de_DE"), fi("fi_FI");
    QTest::newRow("wraps forward") << en << "hh:mm" << QTime(23, 30) << "+" << "01" << "00" << "   23:30 - [00:30]";
    // 00:10 minus 30 minutes is -20 minutes, which wraps back to 23:40 of the previous day.
    QTest::newRow("wraps back") << en << "hh:mm" << QTime(0, 10) << "-" << "00" << "30" << "   00:10 - [23:40]";
    QTest::newRow("wraps back with seconds") << en << "hh:mm:ss" << QTime(0, 10, 20) << "-" << "00" << "30"
                                             << "   00:10:20 - [23:40:20]";
    // 11:45:30 plus 1:30 is 13:15:30, written in the 12-hour form of the format as 1:15:30 PM.
    QTest::newRow("hours and minutes") << en << "h:mm:ss AMPM" << QTime(11, 45, 30) << "+" << "01" << "30"
                                       << "   11:45:30 AM - [1:15:30 PM]";
    QTest::newRow("12-hour past midnight") << en << "h:mm AMPM" << QTime(23, 30) << "+" << "01" << "00"
                                           << "   11:30 PM - [12:30 AM]";
    QTest::newRow("de 12-hour") << de << "hh:mm AMPM" << QTime(23, 30) << "+" << "01" << "00"
                                << "   11:30 PM - [12:30 AM]";
    // 00:00 minus 23:59 is -1439 minutes, which wraps to 00:01.
    QTest::newRow("largest negative") << en << "hh:mm" << QTime(0, 0) << "-" << "23" << "59" << "   00:00 - [00:01]";
    // 22:00 plus 23:59 is 45:59, which wraps to 21:59.
    QTest::newRow("largest positive") << en << "hh:mm" << QTime(22, 0) << "+" << "23" << "59" << "   22:00 - [21:59]";
    QTest::newRow("fi separator") << fi << "hh:mm:ss" << QTime(23, 30, 15) << "+" << "01" << "00"
                                  << "   23.30.15 - [00.30.15]";
    QTest::newRow("no offset") << de << "h:mm" << QTime(7, 5) << "+" << "00" << "00" << "   7:05 - [7:05]";
    // Values the preferences never store.
    QTest::newRow("unreadable hours count as 0") << en << "hh:mm" << QTime(12, 0) << "+" << "5x" << "30"
                                                 << "   12:00 - [12:30]";
    // An empty hours and minutes pair is an offset of zero, so the second clock repeats the time.
    QTest::newRow("sign alone counts as 0") << en << "hh:mm" << QTime(12, 0) << "-" << "" << "" << "   12:00 - [12:00]";
    // With no sign the offset is added: 12:00 plus 5 hours gives 17:00.
    QTest::newRow("missing sign is positive") << en << "hh:mm" << QTime(12, 0) << "" << "05" << "00"
                                              << "   12:00 - [17:00]";
    // 12:00 plus 99 hours is 111 hours, and 111 mod 24 = 15, so 15:00.
    QTest::newRow("over a day of hours") << en << "hh:mm" << QTime(12, 0) << "+" << "99" << "00"
                                         << "   12:00 - [15:00]";
    // 90 minutes is read as an hour and a half: 12:00 minus 1:30 gives 10:30.
    QTest::newRow("over an hour of minutes") << en << "hh:mm" << QTime(12, 0) << "-" << "00" << "90"
                                             << "   12:00 - [10:30]";
}

// DateTime 2 keeps only the time and its bracketed second clock in the text; the UTC time of 12:00
// plays no part because AddGMT is off.
void TestClockText::secondClock()
{
    QFETCH(QLocale, locale);
    QFETCH(QString, timeFormat);
    QFETCH(QTime, local);
    QFETCH(QString, sign);
    QFETCH(QString, hours);
    QFETCH(QString, minutes);
    QFETCH(QString, expected);
    ClockSettings s = Plain(2, 1, timeFormat);
    s.AddSecClock = 1;
    s.SecClockDiff_ = sign;
    s.SecClockDiffH = hours;
    s.SecClockDiffM = minutes;
    ClockTextState state;
    QCOMPARE(Compose(s, At(Monday, local, QTime(12, 0)), locale, state), expected);
}

// Each row lacks a current time that holds hours, so no second clock can be derived even though
// AddSecClock is on.
void TestClockText::secondClockNotShown_data()
{
    QTest::addColumn<int>("dateTime");
    QTest::addColumn<QString>("timeFormat");
    QTest::addColumn<QString>("expected");
    QTest::newRow("date only") << 1 << "hh:mm" << "   12/29/03";
    QTest::newRow("DateTime outside 1 to 4") << 7 << "hh:mm" << "";
    QTest::newRow("empty time format") << 2 << "" << "   ";
    // ":ss" formats to ":07", which has no hour part; ParseTimeOfDay rejects a text with a leading
    // separator, so nothing is bracketed.
    QTest::newRow("format without hours") << 3 << ":ss" << "   12/29/03 - :07";
}

void TestClockText::secondClockNotShown()
{
    QFETCH(int, dateTime);
    QFETCH(QString, timeFormat);
    QFETCH(QString, expected);
    ClockSettings s = Plain(qint16(dateTime), 1, timeFormat);
    s.AddSecClock = 1;
    s.SecClockDiffH = QStringLiteral("01");
    ClockTextState state;
    QCOMPARE(Compose(s, Evening, QLocale("en_US"), state), expected);
    // The second clock text stays a null QString, not just an empty one, when it is never
    // produced.
    QCOMPARE(state.SecondClockText, QString());
}

void TestClockText::staleTimeTextGivesNoSecondClock()
{
    // A time left over from a tick with another setting is not the time now: no second clock from it.
    const QLocale en("en_US");
    // The first call sets TimeText to 21:05 and the second clock to 22:05, one hour later.
    ClockSettings s = Plain(2, 1, QStringLiteral("hh:mm"));
    s.AddSecClock = 1;
    s.SecClockDiffH = QStringLiteral("01");
    ClockTextState state;
    QCOMPARE(Compose(s, Evening, en, state), QStringLiteral("   21:05 - [22:05]"));
    // DateTime 6 formats no time, so TimeText still holds 21:05 from the first call, yet the
    // expected text is empty and has no bracketed clock.
    s.DateTime = 6;
    QCOMPARE(Compose(s, At(Monday, QTime(8, 0), QTime(7, 0)), en, state), QString());
    // Both texts keep the first call's values: the second clock is neither rebuilt from the
    // leftover 21:05 nor appended.
    QCOMPARE(state.TimeText, QStringLiteral("21:05"));
    QCOMPARE(state.SecondClockText, QStringLiteral("22:05"));
}

// The UTC piece uses the clock's time format and locale even when the date alone is shown; suffix
// 1 appends " GMT", 2 " UTC" and 3 nothing.
void TestClockText::utcTime_data()
{
    QTest::addColumn<QLocale>("locale");
    QTest::addColumn<int>("dateTime");
    QTest::addColumn<QString>("timeFormat");
    QTest::addColumn<int>("suffix");
    QTest::addColumn<QTime>("utc");
    QTest::addColumn<QString>("expected");
    QTest::addColumn<QString>("utcText");
    const QLocale en("en_US"), de("de_DE");
    QTest::newRow("date only still formats UTC") << en << 1 << "h:mm:ss AMPM" << 1 << QTime(22, 30, 15)
                                                 << "   12/29/03 - 10:30:15 PM GMT" << "10:30:15 PM";
    QTest::newRow("de suffix 2") << de << 1 << "hh:mm" << 2 << QTime(9, 5, 7) << "   29.12.03 - 09:05 UTC" << "09:05";
    QTest::newRow("suffix 3 appends nothing") << en << 2 << "hh:mm:ss" << 3 << QTime(9, 5, 7) << "   21:05:07"
                                              << "09:05:07";
    QTest::newRow("fi separator") << QLocale("fi_FI") << 2 << "h:mm:ss" << 1 << QTime(9, 5, 7)
                                  << "   21.05.07 - 9.05.07 GMT" << "9.05.07";
    // With DateTime outside 1 to 4 the three blanks are missing, but the UTC piece is still
    // appended, so the text starts with " - ".
    QTest::newRow("without date and time") << en << 7 << "hh:mm:ss" << 1 << QTime(0, 0, 0) << " - 00:00:00 GMT"
                                           << "00:00:00";
}

// The local time is fixed at 21:05:07 so only the UTC part changes between rows; UtcText is
// compared without its suffix.
void TestClockText::utcTime()
{
    QFETCH(QLocale, locale);
    QFETCH(int, dateTime);
    QFETCH(QString, timeFormat);
    QFETCH(int, suffix);
    QFETCH(QTime, utc);
    QFETCH(QString, expected);
    QFETCH(QString, utcText);
    ClockSettings s = Plain(qint16(dateTime), 1, timeFormat);
    s.AddGMT = 1;
    s.GMTSuf = qint16(suffix);
    ClockTextState state;
    QCOMPARE(Compose(s, At(Monday, QTime(21, 5, 7), utc), locale, state), expected);
    QCOMPARE(state.UtcText, utcText);
}

void TestClockText::beats_data()
{
    QTest::addColumn<QLocale>("locale");
    QTest::addColumn<QTime>("utc");
    QTest::addColumn<int>("form");
    QTest::addColumn<QString>("expected");
    QTest::addColumn<int>("seconds");
    const QLocale en("en_US"), de("de_DE");
    // The beat day starts at 23:00 UTC.
    QTest::newRow("S=9 form 1") << en << QTime(23, 0, 9) << 1 << " - @000" << 9;
    // Under ten seconds into the beat day, form 2 expects "@000,0" with a comma even for en_US;
    // from ten seconds on, the decimal sign follows the locale.
    QTest::newRow("S=9 form 2") << en << QTime(23, 0, 9) << 2 << " - @000,0" << 9;
    QTest::newRow("S=10 form 2") << en << QTime(23, 0, 10) << 2 << " - @000.1" << 10;
    QTest::newRow("S=10 form 2 de") << de << QTime(23, 0, 10) << 2 << " - @000,1" << 10;
    QTest::newRow("S=86 form 1") << en << QTime(23, 1, 26) << 1 << " - @000" << 86;
    QTest::newRow("S=87 form 1") << en << QTime(23, 1, 27) << 1 << " - @001" << 87;
    QTest::newRow("S=864 form 1") << en << QTime(23, 14, 24) << 1 << " - @010" << 864;
    QTest::newRow("S=864 form 2") << en << QTime(23, 14, 24) << 2 << " - @010.0" << 864;
    QTest::newRow("S=864 form 2 de") << de << QTime(23, 14, 24) << 2 << " - @010,0" << 864;
    // 22:59:59 is second 86399 of the beat day; 86399 / 86.4 = 999.99, which form 1 cuts to 999
    // rather than rounding to 1000.
    QTest::newRow("S=86399 form 1") << en << QTime(22, 59, 59) << 1 << " - @999" << 86399;
    QTest::newRow("S=86399 form 2") << en << QTime(22, 59, 59) << 2 << " - @999.9" << 86399;
    QTest::newRow("S=86399 form 2 de") << de << QTime(22, 59, 59) << 2 << " - @999,9" << 86399;
    // UTC midnight is 3600 seconds after 23:00 UTC, and 3600 / 86.4 = 41.67 beats, cut to @041.
    QTest::newRow("UTC midnight") << en << QTime(0, 0, 0) << 1 << " - @041" << 3600;
}

// DateTime 7 leaves the beat as the only piece; BeatText is the expected text without its leading
// " - ", hence mid(3).
void TestClockText::beats()
{
    QFETCH(QLocale, locale);
    QFETCH(QTime, utc);
    QFETCH(int, form);
    QFETCH(QString, expected);
    QFETCH(int, seconds);
    ClockSettings s = Plain(7, 1, QStringLiteral("hh:mm"));
    s.AddSIT = 1;
    s.FormSIT = qint16(form);
    ClockTextState state;
    QCOMPARE(Compose(s, At(Monday, QTime(12, 0), utc), locale, state), expected);
    QCOMPARE(state.BeatSeconds, seconds);
    QCOMPARE(state.BeatText, expected.mid(3));
}

void TestClockText::formSit3NeverAppends()
{
    ClockSettings s = Plain(2, 1, QStringLiteral("hh:mm"));
    s.AddSIT = 1;
    s.FormSIT = 3;
    ClockTextState state;
    // The ticks include 23:00:05, five seconds into the beat day, and later instants; none of them
    // may add a beat to the text.
    const QTime ticks[] = {QTime(23, 0, 5), QTime(23, 0, 50), QTime(23, 14, 24), QTime(12, 0), QTime(22, 59, 59)};
    for (const QTime& utc : ticks) {
        QCOMPARE(Compose(s, At(Monday, QTime(12, 0), utc), QLocale("de_DE"), state), QStringLiteral("   12:00"));
        // BeatSeconds is still recomputed on every tick, even though nothing is appended.
        QCOMPARE(state.BeatSeconds, BeatSecondsOf(utc));
    }
    // The last tick, 22:59:59, is second 86399, and 86399 / 86.4 in de_DE's NumberText gives this
    // comma-separated value without any "@".
    QCOMPARE(state.BeatText, QStringLiteral("999,988425925926"));
}

void TestClockText::week_data()
{
    QTest::addColumn<QLocale>("locale");
    QTest::addColumn<QDate>("date");
    QTest::addColumn<int>("rule");
    QTest::addColumn<QString>("expected");
    const QLocale en("en_US"), de("de_DE");
    // With Monday first, 29 Dec 2003 lies in a week with four days in 2004, so it is reported as
    // week 1, not 53.
    QTest::newRow("de false 53 becomes 1") << de << QDate(2003, 12, 29) << 2 << " - KW 1";
    QTest::newRow("de true 53 stays") << de << QDate(2004, 12, 31) << 2 << " - KW 53";
    QTest::newRow("en Sunday first 53") << en << QDate(2003, 12, 29) << 2 << " - KW 53";
    // 31 Dec 2023 is a Sunday; with Sunday first, its week also holds 1 Jan 2024, so rule 1 calls
    // it week 1.
    QTest::newRow("en rule 1 week of Jan 1") << en << QDate(2023, 12, 31) << 1 << " - KW 1";
    // Rule 3 starts week 1 at the first full Monday-first week, 2 Jan 2023, so Sunday 1 Jan still
    // belongs to 2022's week 52.
    QTest::newRow("de rule 3") << de << QDate(2023, 1, 1) << 3 << " - KW 52";
    QTest::newRow("de rule 1 mid-year") << de << QDate(2024, 6, 14) << 1 << " - KW 24";
}

void TestClockText::week()
{
    QFETCH(QLocale, locale);
    QFETCH(QDate, date);
    QFETCH(int, rule);
    QFETCH(QString, expected);
    ClockSettings s = Plain(7, 1, QStringLiteral("hh:mm"));
    s.AddWeek = 1;
    s.WeekIso = qint16(rule);
    s.WeekPre = 1;
    ClockTextState state;
    QCOMPARE(Compose(s, At(date, QTime(12, 0), QTime(11, 0)), locale, state), expected);
    // WeekPre 2 only swaps the prefix: the expected text is the same with "KW" replaced by "Week".
    s.WeekPre = 2;
    QCOMPARE(Compose(s, At(date, QTime(12, 0), QTime(11, 0)), locale, state),
             QString(expected).replace(QLatin1String("KW"), QLatin1String("Week")));
    s.WeekPre = 3;
    QCOMPARE(Compose(s, At(date, QTime(12, 0), QTime(11, 0)), locale, state), QString());
    // expected.mid(6) strips " - KW " and leaves the number, so WeekText is still set when WeekPre
    // 3 appends nothing.
    QCOMPARE(state.WeekText, expected.mid(6));
}

void TestClockText::weekIso4KeepsWeekTextButAppendsPrefix()
{
    ClockSettings s = Plain(1, 1, QStringLiteral("hh:mm"));
    s.AddWeek = 1;
    // Rule 4 matches none of rules 1 to 3, and WeekNumber returns 0 for it in the pieces tests.
    s.WeekIso = 4;
    s.WeekPre = 1;
    ClockTextState state;
    QCOMPARE(Compose(s, Evening, QLocale("de_DE"), state), QStringLiteral("   29.12.03 - KW "));
    // The week text is left as it was, which for a fresh state is empty, so only "KW " ends the
    // clock text.
    QCOMPARE(state.WeekText, QString());
}

void TestClockText::piecesNotRecomputedKeepTheirValues()
{
    const QLocale de("de_DE");
    ClockSettings s = Plain(3, 1, QStringLiteral("hh:mm"));
    s.AddWeek = 1;
    s.WeekIso = 2;
    s.AddSIT = 1;
    s.FormSIT = 1;
    ClockTextState state;
    // UTC 09:05:07 is 36307 seconds after 23:00, and 36307 / 86.4 = 420.2 beats, shown as @420;
    // de_DE's Monday-first weeks put the date in week 1.
    QCOMPARE(Compose(s, Evening, de, state), QStringLiteral("   29.12.03 - 21:05 - @420 - KW 1"));

    // A week later: date and week are not recomputed, the time is; the beat text stays as it was in the
    // first ten seconds of the beat day when its form is neither 1 nor 2.
    s.FormDate = 3;
    s.WeekIso = 4;
    s.FormSIT = 3;
    // UTC 23:00:05 is five seconds into the beat day, the case in which a beat form other than 1
    // or 2 keeps the old text.
    const ClockInstant later = At(Monday.addDays(7), QTime(0, 0, 5), QTime(23, 0, 5));
    QCOMPARE(Compose(s, later, de, state), QStringLiteral("   29.12.03 - 00:00 - @420 - KW 1"));
    // The beat seconds are still recomputed even though the beat text is kept.
    QCOMPARE(state.BeatSeconds, 5);

    // Date only: the time piece keeps the earlier time.
    s.DateTime = 1;
    s.AddWeek = 0;
    s.AddSIT = 0;
    // FormDate is still 3, so the date shown is the one kept from the first call.
    QCOMPARE(Compose(s, Evening, de, state), QStringLiteral("   29.12.03"));
    // No time is formatted with DateTime 1, so TimeText keeps 00:00 from the previous tick, not
    // the 21:05 of Evening.
    QCOMPARE(state.TimeText, QStringLiteral("00:00"));
}

void TestClockText::stringsCycleThroughTen()
{
    const PersonalStrings strings = NumberedStrings();
    ClockSettings s = Plain(2, 1, QStringLiteral("hh:mm"));
    s.AddWeek = 1;
    s.WeekIso = 2;
    ClockTextState state;
    for (int tick = 1; tick <= 11; ++tick) {
        // Tick 11 follows tick 10, and after s10 the cycle is expected to return to s1.
        const int shown = tick <= 10 ? tick : 1;
        QCOMPARE(Compose(s, Evening, QLocale("de_DE"), state, strings),
                 QStringLiteral("   21:05 - KW 1 | s%1").arg(shown));
        // After showing string n the index is n + 1, and after s10 it goes back to 1; the starting
        // index of 0 shows s1, as index 1 would.
        QCOMPARE(state.PersIndex, qint16(shown == 10 ? 1 : shown + 1));
    }
}

void TestClockText::stringsNotLoadedAppendNothing()
{
    PersonalStrings strings = NumberedStrings();
    // The ten strings stay filled; only the loaded flag is cleared.
    strings.PersStringsLoaded = false;
    const ClockSettings s = Plain(2, 1, QStringLiteral("hh:mm"));
    ClockTextState state;
    QCOMPARE(Compose(s, Evening, QLocale("en_US"), state, strings), QStringLiteral("   21:05"));
    QCOMPARE(state.PersIndex, qint16(0));

    // The index carries on where it stood when the strings come back.
    state.PersIndex = 4;
    // While unloaded, the index set by hand is left at 4 and nothing is appended.
    QCOMPARE(Compose(s, Evening, QLocale("en_US"), state, strings), QStringLiteral("   21:05"));
    strings.PersStringsLoaded = true;
    // Index 4 appends " | s4", from slot 3, and moves to 5.
    QCOMPARE(Compose(s, Evening, QLocale("en_US"), state, strings), QStringLiteral("   21:05 | s4"));
    QCOMPARE(state.PersIndex, qint16(5));
}

void TestClockText::invalidInstantDoesNotCrash()
{
    ClockSettings s = Plain(3, 2, QStringLiteral("hh:mm:ss AMPM"));
    s.AddSecClock = 1;
    s.AddGMT = 1;
    s.AddSIT = 1;
    s.AddWeek = 1;
    ClockTextState state;
    // These preset values show whether the beat and week pieces overwrite the state when the
    // instant is invalid.
    state.BeatText = QStringLiteral("@500");
    state.WeekText = QStringLiteral("7");
    // A default ClockInstant has neither a valid local date-time nor a valid UTC time, while every
    // piece and loaded strings are switched on.
    ComposeClockText(s, NumberedStrings(), ClockInstant{}, QLocale("en_US"), state);
    QCOMPARE(state.BeatText, QStringLiteral("@500"));
    QCOMPARE(state.WeekText, QStringLiteral("7"));
    // Only the three leading blanks are checked; the rest of the text is not pinned down for an
    // invalid instant.
    QVERIFY(state.ClockText.startsWith(QLatin1String("   ")));
}

// QTEST_GUILESS_MAIN runs the tests without a GUI application, and the .moc include is needed
// because the Q_OBJECT class is declared in this .cpp file.
QTEST_GUILESS_MAIN(TestClockText)
#include "test_clocktext.moc"
