// The pieces the clock text is made of: time formatting and reading back, number text, week numbers,
// dates and Internet time.

#include "core/ClockText.h"

#include <QtTest>

using namespace horalume;

namespace {

// Every combination of one- or two-digit hours, with or without seconds and with or without AMPM:
// eight formats that the round-trip test runs for each locale.
const QStringList TimeFormats = {
    QStringLiteral("h:mm"),         QStringLiteral("hh:mm"),         QStringLiteral("h:mm:ss"),
    QStringLiteral("hh:mm:ss"),     QStringLiteral("h:mm AMPM"),     QStringLiteral("hh:mm AMPM"),
    QStringLiteral("h:mm:ss AMPM"), QStringLiteral("hh:mm:ss AMPM"),
};

// The first day of the week that holds date, counted independently of the code under test.
QDate WeekStart(const QDate& date, int firstDay)
{
    // firstDay uses QDate's numbering, 1 for Monday to 7 for Sunday; at most six steps back are
    // needed, and a date already on firstDay is returned as it is.
    QDate d = date;
    while (d.dayOfWeek() != firstDay)
        d = d.addDays(-1);
    return d;
}

} // namespace

class TestClockTextPieces : public QObject {
    Q_OBJECT
private slots:
    void formatTime_data();
    void formatTime();
    void parseTime_data();
    void parseTime();
    void formatThenParseRoundTrips_data();
    void formatThenParseRoundTrips();
    void timeSeparator_data();
    void timeSeparator();
    void numberText_data();
    void numberText();
    void weekNumber_data();
    void weekNumber();
    void mondayRuleTwoIsIsoWeek();
    void weeksFollowTheirFirstWeekRule();
    void dates_data();
    void dates();
    void utcTimeText_data();
    void utcTimeText();
    void beatSeconds_data();
    void beatSeconds();
    void internetTime_data();
    void internetTime();
    void clockInstantIsOneMoment();
};

// Rows show that "h" drops the leading zero and "hh" keeps it, that ":" in the format becomes the
// locale's separator and that AMPM becomes the locale's designator.
void TestClockTextPieces::formatTime_data()
{
    QTest::addColumn<QLocale>("locale");
    QTest::addColumn<QTime>("time");
    QTest::addColumn<QString>("format");
    QTest::addColumn<QString>("expected");
    const QLocale en("en_US"), de("de_DE"), fi("fi_FI"), cs("cs_CZ");
    QTest::newRow("h:mm") << en << QTime(9, 5, 7) << "h:mm" << "9:05";
    QTest::newRow("hh:mm") << en << QTime(9, 5, 7) << "hh:mm" << "09:05";
    QTest::newRow("hh:mm:ss") << en << QTime(9, 5, 7) << "hh:mm:ss" << "09:05:07";
    QTest::newRow("24-hour evening") << en << QTime(21, 30, 0) << "h:mm:ss" << "21:30:00";
    // In 12-hour form, hour 0 is written as 12 with AM and hour 12 as 12 with PM.
    QTest::newRow("midnight AM is 12") << en << QTime(0, 5, 0) << "h:mm AMPM" << "12:05 AM";
    QTest::newRow("noon PM is 12") << en << QTime(12, 0, 0) << "h:mm:ss AMPM" << "12:00:00 PM";
    QTest::newRow("before midnight") << en << QTime(23, 59, 59) << "hh:mm:ss AMPM" << "11:59:59 PM";
    QTest::newRow("two-digit 12-hour") << en << QTime(13, 7, 9) << "hh:mm AMPM" << "01:07 PM";
    QTest::newRow("de 24-hour") << de << QTime(0, 0, 0) << "hh:mm:ss" << "00:00:00";
    QTest::newRow("de designator") << de << QTime(21, 30, 0) << "h:mm AMPM" << "9:30 PM";
    // fi_FI's separator is a point, so h:mm:ss gives 9.05.07.
    QTest::newRow("fi separator") << fi << QTime(9, 5, 7) << "h:mm:ss" << "9.05.07";
    QTest::newRow("fi designator") << fi << QTime(21, 5, 0) << "h:mm AMPM" << "9.05 ip.";
    QTest::newRow("cs designator") << cs << QTime(21, 5, 0) << "hh:mm AMPM" << "09:05 odp.";
    // An empty format or an invalid time gives an empty string.
    QTest::newRow("empty format") << en << QTime(9, 5, 7) << "" << "";
    QTest::newRow("seconds alone") << en << QTime(9, 5, 7) << ":ss" << ":07";
    // Text around the designator, here the leading blank, is kept as written in the format.
    QTest::newRow("designator alone") << en << QTime(9, 5, 7) << " AMPM" << " AM";
    QTest::newRow("invalid time") << en << QTime() << "hh:mm" << "";
}

void TestClockTextPieces::formatTime()
{
    QFETCH(QLocale, locale);
    QFETCH(QTime, time);
    QFETCH(QString, format);
    QFETCH(QString, expected);
    QCOMPARE(FormatTimeOfDay(time, format, locale), expected);
    // A second call uses the compiled format and locale kept from the first: same answer.
    QCOMPARE(FormatTimeOfDay(time, format, locale), expected);
}

// Accepted texts may drop leading zeros, use the locale's separator or a colon, and put the
// designator in any case or, as in ko_KR, before the time; all others must give no value.
void TestClockTextPieces::parseTime_data()
{
    QTest::addColumn<QLocale>("locale");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QTime>("expected"); // invalid: the text is not a time of day
    const QLocale en("en_US"), de("de_DE"), fi("fi_FI"), es("es_ES"), ko("ko_KR"), frCa("fr_CA");
    QTest::newRow("no leading zeros") << en << "9:5:7" << QTime(9, 5, 7);
    QTest::newRow("hours and minutes") << en << "23:59" << QTime(23, 59, 0);
    QTest::newRow("midnight") << en << "0:0:0" << QTime(0, 0, 0);
    QTest::newRow("12 AM is midnight") << en << "12:05 AM" << QTime(0, 5, 0);
    QTest::newRow("12 PM is noon") << en << "12:00:00 PM" << QTime(12, 0, 0);
    QTest::newRow("PM afternoon") << en << "1:30:15 PM" << QTime(13, 30, 15);
    QTest::newRow("designator any case") << en << "1:30:15 pm" << QTime(13, 30, 15);
    QTest::newRow("surrounding blanks") << en << "  7:45  " << QTime(7, 45, 0);
    // A lone hour is accepted only with a designator: "9 PM" reads as 21:00, while the bare "9"
    // further down is rejected.
    QTest::newRow("hour with designator only") << en << "9 PM" << QTime(21, 0, 0);
    QTest::newRow("de colon") << de << "9:5:7" << QTime(9, 5, 7);
    QTest::newRow("de designator") << de << "11:15 PM" << QTime(23, 15, 0);
    QTest::newRow("fi separator") << fi << "9.05.07" << QTime(9, 5, 7);
    // A colon is read in every locale, in addition to the locale's own separator.
    QTest::newRow("fi colon still read") << fi << "9:5:7" << QTime(9, 5, 7);
    QTest::newRow("fi designator with point") << fi << "9.05 ip." << QTime(21, 5, 0);
    QTest::newRow("fi English designator") << fi << "9.05 PM" << QTime(21, 5, 0);
    // es_ES writes its designator with a no-break space; typing an ordinary blank instead must
    // still be read.
    QTest::newRow("es designator typed with plain blanks") << es << "9:05 p. m." << QTime(21, 5, 0);
    QTest::newRow("es designator as the locale writes it") << es << QStringLiteral("9:05 p.\u00a0m.")
                                                           << QTime(21, 5, 0);
    QTest::newRow("ko designator first") << ko << "오후 3:07" << QTime(15, 7, 0);
    // The row's text puts " h " between the parts, and it must read back as 09:05:07.
    QTest::newRow("fr_CA worded separator") << frCa << "9 h 05 h 07" << QTime(9, 5, 7);
    QTest::newRow("empty") << en << "" << QTime();
    QTest::newRow("words") << en << "abc" << QTime();
    // Without a separator or a designator a number alone is not a time.
    QTest::newRow("bare number") << en << "9" << QTime();
    QTest::newRow("designator alone") << en << "PM" << QTime();
    QTest::newRow("hour 24") << en << "24:00" << QTime();
    QTest::newRow("minute 60") << en << "10:60" << QTime();
    QTest::newRow("second 60") << en << "10:30:60" << QTime();
    QTest::newRow("trailing separator") << en << "10:30:" << QTime();
    QTest::newRow("leading separator") << en << ":05" << QTime();
    // With a designator the hour 13 is rejected.
    QTest::newRow("13 PM") << en << "13:00 PM" << QTime();
    QTest::newRow("four parts") << en << "1:2:3:4" << QTime();
    // en_US accepts only its own separator and the colon, so "-" and, further down, "." fail.
    QTest::newRow("foreign separator") << en << "10-30" << QTime();
    QTest::newRow("three-digit hour") << en << "100:00" << QTime();
    QTest::newRow("point in en_US") << en << "10.30" << QTime();
}

void TestClockTextPieces::parseTime()
{
    QFETCH(QLocale, locale);
    QFETCH(QString, text);
    QFETCH(QTime, expected);
    const std::optional<QTime> parsed = ParseTimeOfDay(text, locale);
    // No value must match an invalid expected time; only when both exist is the time itself
    // compared.
    QCOMPARE(parsed.has_value(), expected.isValid());
    if (parsed)
        QCOMPARE(*parsed, expected);
}

void TestClockTextPieces::formatThenParseRoundTrips_data()
{
    QTest::addColumn<QLocale>("locale");
    // The locales cover colon and point separators, designators after or before the time, and
    // worded separators.
    for (const char* name : {"en_US", "de_DE", "fi_FI", "cs_CZ", "es_ES", "ko_KR", "fr_CA", "da_DK"})
        QTest::newRow(name) << QLocale(name);
}

void TestClockTextPieces::formatThenParseRoundTrips()
{
    // The second clock reads its own formatted text back: every form of every locale must survive that.
    QFETCH(QLocale, locale);
    for (const QString& format : TimeFormats) {
        const bool seconds = format.contains(QLatin1String("ss"));
        // Stepping by 433 seconds gives 200 samples a day, and since 433 mod 60 = 13, the minutes
        // and seconds differ from one sample to the next.
        for (int s = 0; s < 86400; s += 7 * 60 + 13) {
            const QTime time = QTime(0, 0).addSecs(s);
            const QString text = FormatTimeOfDay(time, format, locale);
            const std::optional<QTime> back = ParseTimeOfDay(text, locale);
            QVERIFY2(back.has_value(), qPrintable(format + QLatin1String(" -> ") + text));
            // Formats without "ss" lose the seconds, so the time read back is expected with
            // seconds set to 0.
            QCOMPARE(*back, QTime(time.hour(), time.minute(), seconds ? time.second() : 0));
        }
    }
}

void TestClockTextPieces::timeSeparator_data()
{
    QTest::addColumn<QLocale>("locale");
    QTest::addColumn<QString>("expected");
    QTest::newRow("en_US") << QLocale("en_US") << ":";
    QTest::newRow("de_DE") << QLocale("de_DE") << ":";
    QTest::newRow("fi_FI") << QLocale("fi_FI") << ".";
    // ko_KR puts its designator first, yet the separator found is still the colon.
    QTest::newRow("ko_KR designator first") << QLocale("ko_KR") << ":";
}

void TestClockTextPieces::timeSeparator()
{
    QFETCH(QLocale, locale);
    QFETCH(QString, expected);
    QCOMPARE(TimeSeparator(locale), expected);
}

// Rows expect 15 significant digits, no trailing zeros, no group separator and the locale's
// decimal sign.
void TestClockTextPieces::numberText_data()
{
    QTest::addColumn<QLocale>("locale");
    QTest::addColumn<double>("value");
    QTest::addColumn<QString>("expected");
    const QLocale en("en_US"), de("de_DE");
    // One third shows 15 threes after "0.", the fifteen significant digits.
    QTest::newRow("one third") << en << 1.0 / 3.0 << "0.333333333333333";
    QTest::newRow("one third de") << de << 1.0 / 3.0 << "0,333333333333333";
    // Two thirds gives ...6667 in the fifteenth digit, rounded rather than cut.
    QTest::newRow("two thirds rounds last digit") << en << 2.0 / 3.0 << "0.666666666666667";
    QTest::newRow("whole number") << en << 10.0 << "10";
    QTest::newRow("no trailing zeros") << en << 10.001 << "10.001";
    QTest::newRow("no trailing zeros de") << de << 10.001 << "10,001";
    QTest::newRow("ten seconds of beats") << en << 10 / 86.4 << "0.115740740740741";
    // 86399 / 86.4 = 999.988425925926: three digits before the point and twelve after make
    // fifteen.
    QTest::newRow("last second of beats") << en << 86399 / 86.4 << "999.988425925926";
    QTest::newRow("no group separator") << en << 1234567.5 << "1234567.5";
    QTest::newRow("no group separator de") << de << 1234567.5 << "1234567,5";
    QTest::newRow("zero") << en << 0.0 << "0";
    // Negative zero is written as "0" without a minus sign.
    QTest::newRow("negative zero") << en << -0.0 << "0";
    QTest::newRow("negative") << de << -2.5 << "-2,5";
    QTest::newRow("week") << de << 53.0 << "53";
}

void TestClockTextPieces::numberText()
{
    QFETCH(QLocale, locale);
    QFETCH(double, value);
    QFETCH(QString, expected);
    QCOMPARE(NumberText(value, locale), expected);
}

// Rule 1 takes the week holding 1 January as week 1, rule 2 the first week with four days in
// January, rule 3 the first full week; raw is the count before a week that belongs to the next
// year is renumbered.
void TestClockTextPieces::weekNumber_data()
{
    QTest::addColumn<QDate>("date");
    QTest::addColumn<int>("firstDay");
    QTest::addColumn<int>("rule");
    QTest::addColumn<int>("raw");
    QTest::addColumn<int>("expected");
    // Monday 29 Dec 2003 belongs to the week that has four days in 2004.
    QTest::newRow("false 53, Monday, rule 2") << QDate(2003, 12, 29) << int(Qt::Monday) << 2 << 53 << 1;
    // Friday 31 Dec 2004 lies in a Monday-first week with four days in 2004, so it keeps raw 53.
    QTest::newRow("true 53, Monday, rule 2") << QDate(2004, 12, 31) << int(Qt::Monday) << 2 << 53 << 53;
    // With Sunday first the same Monday is in a week with four days in 2003.
    QTest::newRow("same date, Sunday first") << QDate(2003, 12, 29) << int(Qt::Sunday) << 2 << 53 << 53;
    // 1 Jan 2022 is a Saturday, the last day of the Sunday-first week that rule 1 calls week 1.
    QTest::newRow("rule 1, Jan 1 on Saturday") << QDate(2022, 1, 1) << int(Qt::Sunday) << 1 << 1 << 1;
    QTest::newRow("rule 1, next day week 2") << QDate(2022, 1, 2) << int(Qt::Sunday) << 1 << 2 << 2;
    QTest::newRow("rule 1, true 53") << QDate(2022, 12, 31) << int(Qt::Sunday) << 1 << 53 << 53;
    // The Sunday-first week starting Sunday 31 Dec 2023 holds 1 Jan 2024, so raw 53 becomes 1.
    QTest::newRow("rule 1, week of next Jan 1") << QDate(2023, 12, 31) << int(Qt::Sunday) << 1 << 53 << 1;
    // Wednesday 31 Dec 2008 shares its week, 28 Dec to 3 Jan, with 1 Jan 2009, so it is week 1.
    QTest::newRow("rule 1, mid-week year end") << QDate(2008, 12, 31) << int(Qt::Sunday) << 1 << 53 << 1;
    // 1 Jan 2000 was a Saturday, so week 2 starts on Sunday 2 Jan, and Sunday 31 Dec is 52 weeks
    // later, raw week 54, which becomes 1 because its week holds 1 Jan 2001.
    QTest::newRow("rule 1, raw 54") << QDate(2000, 12, 31) << int(Qt::Sunday) << 1 << 54 << 1;
    QTest::newRow("rule 3, before first full week") << QDate(2023, 1, 1) << int(Qt::Monday) << 3 << 52 << 52;
    QTest::newRow("rule 3, Jan 1 on Monday") << QDate(2024, 1, 1) << int(Qt::Monday) << 3 << 1 << 1;
    QTest::newRow("rule 3, true 53") << QDate(2024, 12, 31) << int(Qt::Monday) << 3 << 53 << 53;
    QTest::newRow("rule 2, Jan 1 in last year's week") << QDate(2021, 1, 1) << int(Qt::Monday) << 2 << 53 << 53;
    QTest::newRow("Saturday first") << QDate(2024, 1, 6) << int(Qt::Saturday) << 1 << 2 << 2;
    // Rule 4 and an invalid date both give 0, raw or not.
    QTest::newRow("unknown rule") << QDate(2024, 1, 6) << int(Qt::Monday) << 4 << 0 << 0;
    QTest::newRow("invalid date") << QDate() << int(Qt::Monday) << 2 << 0 << 0;
}

void TestClockTextPieces::weekNumber()
{
    QFETCH(QDate, date);
    QFETCH(int, firstDay);
    QFETCH(int, rule);
    QFETCH(int, raw);
    QFETCH(int, expected);
    // The int from the row is cast to Qt::DayOfWeek, whose values run from 1 for Monday to 7 for
    // Sunday.
    QCOMPARE(RawWeekNumber(date, Qt::DayOfWeek(firstDay), rule), raw);
    QCOMPARE(WeekNumber(date, Qt::DayOfWeek(firstDay), rule), expected);
}

void TestClockTextPieces::mondayRuleTwoIsIsoWeek()
{
    // Monday first with the four-day rule is ISO 8601, which QDate counts on its own.
    for (QDate d(1990, 1, 1); d <= QDate(2040, 12, 31); d = d.addDays(1)) {
        // QDate::weekNumber gives the ISO week; the first date where the two differ fails the test
        // with that date.
        if (WeekNumber(d, Qt::Monday, 2) != d.weekNumber())
            QFAIL(qPrintable(d.toString(Qt::ISODate)));
    }
}

void TestClockTextPieces::weeksFollowTheirFirstWeekRule()
{
    // Every first day of the week adds one, except that the week whose last day falls on January 1-7
    // (rule 1), 4-10 (rule 2) or 7-13 (rule 3) is week 1; other days keep their week's number.
    const int firstLastDay[] = {0, 1, 4, 7};
    for (int firstDay = 1; firstDay <= 7; ++firstDay) {
        for (int rule = 1; rule <= 3; ++rule) {
            // Seeding previous with 31 Dec 1994 lets 1 Jan 1995 be checked against the day before
            // it.
            int previous = WeekNumber(QDate(1994, 12, 31), Qt::DayOfWeek(firstDay), rule);
            for (QDate d(1995, 1, 1); d <= QDate(2035, 12, 31); d = d.addDays(1)) {
                const int week = WeekNumber(d, Qt::DayOfWeek(firstDay), rule);
                int expected = previous;
                if (d.dayOfWeek() == firstDay) {
                    const QDate last = WeekStart(d, firstDay).addDays(6);
                    // For example, with Monday first and rule 2, the week starting Monday 29 Dec
                    // 2003 ends on Sunday 4 Jan 2004, which lies within 4 to 10, so it is week 1.
                    const bool weekOne = last.month() == 1 && last.day() >= firstLastDay[rule]
                                         && last.day() <= firstLastDay[rule] + 6;
                    expected = weekOne ? 1 : previous + 1;
                }
                // Besides the step rule, every week must lie between 1 and 53, for all 21 pairs of
                // first day and rule.
                if (week != expected || week < 1 || week > 53)
                    QFAIL(qPrintable(QStringLiteral("%1 first day %2 rule %3: %4, expected %5")
                                         .arg(d.toString(Qt::ISODate))
                                         .arg(firstDay)
                                         .arg(rule)
                                         .arg(week)
                                         .arg(expected)));
                previous = week;
            }
        }
    }
}

void TestClockTextPieces::dates_data()
{
    QTest::addColumn<QLocale>("locale");
    QTest::addColumn<QDate>("date");
    QTest::addColumn<QString>("longDate");
    QTest::addColumn<QString>("shortDate");
    const QDate monday(2003, 12, 29), thursday(2003, 12, 25);
    QTest::newRow("en_US") << QLocale("en_US") << monday << "Monday, December 29, 2003" << "12/29/03";
    QTest::newRow("de_DE") << QLocale("de_DE") << monday << "Montag, 29. Dezember 2003" << "29.12.03";
    // fr_FR and es_ES expect a capital first letter in the long date, cs_CZ keeps its lowercase
    // accented weekday, and ko_KR starts with a digit.
    QTest::newRow("fr_FR raised") << QLocale("fr_FR") << monday << "Lundi 29 décembre 2003" << "29/12/2003";
    QTest::newRow("es_ES raised") << QLocale("es_ES") << monday << "Lunes, 29 de diciembre de 2003"
                                  << "29/12/03";
    QTest::newRow("cs_CZ accented stays") << QLocale("cs_CZ") << thursday << "čtvrtek 25. prosince 2003"
                                          << "25.12.03";
    QTest::newRow("ko_KR digit first") << QLocale("ko_KR") << monday << "2003년 12월 29일 월요일"
                                       << "03. 12. 29.";
}

void TestClockTextPieces::dates()
{
    QFETCH(QLocale, locale);
    QFETCH(QDate, date);
    QFETCH(QString, longDate);
    QFETCH(QString, shortDate);
    QCOMPARE(LongDateText(date, locale), longDate);
    QCOMPARE(ShortDateText(date, locale), shortDate);
}

// UtcTimeText takes no locale: hours, minutes and seconds without leading zeros, always joined by
// colons.
void TestClockTextPieces::utcTimeText_data()
{
    QTest::addColumn<QTime>("utc");
    QTest::addColumn<QString>("expected");
    QTest::newRow("no leading zeros") << QTime(9, 5, 7) << "9:5:7";
    QTest::newRow("midnight") << QTime(0, 0, 0) << "0:0:0";
    QTest::newRow("two digits kept") << QTime(23, 59, 59) << "23:59:59";
    // 999 milliseconds are dropped, not rounded up to the next second.
    QTest::newRow("milliseconds dropped") << QTime(10, 0, 0, 999) << "10:0:0";
}

void TestClockTextPieces::utcTimeText()
{
    QFETCH(QTime, utc);
    QFETCH(QString, expected);
    QCOMPARE(UtcTimeText(utc), expected);
}

// Beat seconds count from 23:00 UTC and wrap at 86400, so UTC noon is 13 hours in, 46800.
void TestClockTextPieces::beatSeconds_data()
{
    QTest::addColumn<QTime>("utc");
    QTest::addColumn<int>("expected");
    QTest::newRow("beat midnight") << QTime(23, 0, 0) << 0;
    QTest::newRow("ninth second") << QTime(23, 0, 9) << 9;
    QTest::newRow("last second") << QTime(22, 59, 59) << 86399;
    QTest::newRow("UTC midnight") << QTime(0, 0, 0) << 3600;
    QTest::newRow("noon") << QTime(12, 0, 0) << 46800;
}

void TestClockTextPieces::beatSeconds()
{
    QFETCH(QTime, utc);
    QFETCH(int, expected);
    QCOMPARE(BeatSecondsOf(utc), expected);
}

// Form 1 is whole beats cut to three digits, form 2 adds one decimal, also cut, and form 3 gives
// the beat value through NumberText without "@".
void TestClockTextPieces::internetTime_data()
{
    QTest::addColumn<QLocale>("locale");
    QTest::addColumn<int>("seconds");
    QTest::addColumn<int>("form");
    QTest::addColumn<QString>("expected"); // "<unchanged>": the beat text stays as it was
    const QLocale en("en_US"), de("de_DE");
    QTest::newRow("S=0 form 1") << en << 0 << 1 << "@000";
    QTest::newRow("S=9 form 1") << en << 9 << 1 << "@000";
    // Under ten seconds, form 2 expects "@000,0" with a comma in en_US too, and form 3 gives no
    // value.
    QTest::newRow("S=9 form 2 comma everywhere") << en << 9 << 2 << "@000,0";
    QTest::newRow("S=9 form 2 de") << de << 9 << 2 << "@000,0";
    QTest::newRow("S=9 form 3") << en << 9 << 3 << "<unchanged>";
    QTest::newRow("S=10 form 1") << en << 10 << 1 << "@000";
    QTest::newRow("S=10 form 2") << en << 10 << 2 << "@000.1";
    QTest::newRow("S=10 form 2 de") << de << 10 << 2 << "@000,1";
    QTest::newRow("S=86 form 1") << en << 86 << 1 << "@000";
    // 86 / 86.4 = 0.995 beats, cut to one decimal as 0.9 rather than rounded to 1.0.
    QTest::newRow("S=86 form 2") << en << 86 << 2 << "@000.9";
    QTest::newRow("S=87 form 1") << en << 87 << 1 << "@001";
    QTest::newRow("S=87 form 2") << en << 87 << 2 << "@001.0";
    QTest::newRow("S=864 form 1") << en << 864 << 1 << "@010";
    QTest::newRow("S=864 form 2") << en << 864 << 2 << "@010.0";
    QTest::newRow("S=864 form 2 de") << de << 864 << 2 << "@010,0";
    // 432 seconds are exactly 5 beats, padded to three digits as @005.
    QTest::newRow("S=432 one-digit whole beat") << en << 432 << 1 << "@005";
    QTest::newRow("S=432 one-digit whole beat form 2") << de << 432 << 2 << "@005,0";
    QTest::newRow("S=43200 half the day") << en << 43200 << 2 << "@500.0";
    QTest::newRow("S=8640 form 1") << en << 8640 << 1 << "@100";
    QTest::newRow("S=8640 form 2") << en << 8640 << 2 << "@100.0";
    // 65661 / 86.4 = 759.97, so form 1 shows @759 and form 2 @759,9.
    QTest::newRow("cut not rounded form 1") << en << 65661 << 1 << "@759";
    QTest::newRow("cut not rounded form 2") << de << 65661 << 2 << "@759,9";
    QTest::newRow("S=86399 form 1") << en << 86399 << 1 << "@999";
    QTest::newRow("S=86399 form 2") << en << 86399 << 2 << "@999.9";
    QTest::newRow("S=86399 form 2 de") << de << 86399 << 2 << "@999,9";
    QTest::newRow("form 3 gives the number") << en << 864 << 3 << "10.001";
    QTest::newRow("form 3 fraction") << de << 10 << 3 << "0,115740740740741";
}

void TestClockTextPieces::internetTime()
{
    QFETCH(QLocale, locale);
    QFETCH(int, seconds);
    QFETCH(int, form);
    QFETCH(QString, expected);
    const std::optional<QString> text = InternetTimeText(seconds, form, locale);
    QCOMPARE(text.value_or(QStringLiteral("<unchanged>")), expected);
}

// Both parts come from one QDateTime, so local and UTC describe the same moment.
void TestClockTextPieces::clockInstantIsOneMoment()
{
    const QDateTime moment(QDate(2003, 12, 29), QTime(22, 30, 15), Qt::UTC);
    const ClockInstant instant = ClockInstantAt(moment);
    QCOMPARE(instant.utc, QTime(22, 30, 15));
    // local is in Qt::LocalTime, and converting it back to UTC must give the original moment.
    QCOMPARE(instant.local.timeSpec(), Qt::LocalTime);
    QCOMPARE(instant.local.toUTC(), moment);
}

// Same harness as the composition tests: no GUI application, and the .moc include for the Q_OBJECT
// class declared in this file.
QTEST_GUILESS_MAIN(TestClockTextPieces)
#include "test_clocktext_pieces.moc"
