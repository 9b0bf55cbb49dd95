#pragma once
#include "core/ClockSettings.h"
#include "core/ZoneClock.h"

#include <QDate>
#include <QDateTime>
#include <QLocale>
#include <QString>
#include <QTime>
#include <array>
#include <optional>

namespace horalume {

// The ten additional strings and whether their file was read (owned by the additional-strings feature).
struct PersonalStrings {
    std::array<QString, 10> PersStrings;
    bool PersStringsLoaded = false;
};

// What one composition leaves behind. A piece that a tick does not recompute keeps its earlier value,
// so the state lives as long as the program.
struct ClockTextState {
    QString DateText;
    QString TimeText;
    QString SecondClockText;
    QString UtcText;
    qint32 BeatSeconds = 0;
    QString BeatText;
    QString WeekText;
    QString ClockText;
    qint16 PersIndex = 0;
    // The second clock's zone, looked up once per name and kept between ticks.
    ZoneClock SecondClockZone;
};

// The instant being composed: every part of one clock text is composed for one and the same moment.
struct ClockInstant {
    QDateTime local; // local date and time
    QTime utc;       // UTC time of day
    QDateTime moment = {}; // the instant itself (for another zone's time); when invalid, taken from local
};

// Composes the clock text of one tick into state.ClockText (three blanks, date and/or time, then the
// optional pieces in their fixed order) and updates the other pieces of state.
// The second clock is shown only when this tick formatted the local time ("DateTime" 2 to 4). With a zone
// the database knows ("SecClockZone") it is that zone's time with its daylight saving time, followed by the
// label "SecClockZoneLabel" chooses; otherwise it is the local time plus the offset, when that text reads
// back as a time (a time format without hours and minutes does not); an offset that does not read as a
// whole number counts as 0. The user's regional settings are QLocale().
void ComposeClockText(const ClockSettings& settings, const PersonalStrings& strings, const ClockInstant& now,
                      const QLocale& locale, ClockTextState& state);

// The locale's long date with a capital first letter when it starts with an unaccented a-z.
QString LongDateText(const QDate& date, const QLocale& locale);
// The locale's short date.
QString ShortDateText(const QDate& date, const QLocale& locale);
// "9:5:7": UTC hour, minute and second without leading zeros.
QString UtcTimeText(const QTime& utc);
// Formats a time of day with a TimeFormat ("h", "hh", "mm", "ss", " AMPM"), with the locale's time
// separator and AM/PM designators.
QString FormatTimeOfDay(const QTime& time, const QString& timeFormat, const QLocale& locale);
// Reads a time text back as a time of day in the locale's conventions (also "9:5:7" and AM/PM texts).
std::optional<QTime> ParseTimeOfDay(const QString& text, const QLocale& locale);
// A number rounded to 15 significant digits, no trailing zeros, no thousands separators, the locale's
// decimal separator (1/3 gives "0.333333333333333").
QString NumberText(double value, const QLocale& locale);
// The week number of date with weeks starting on firstDay and week 1 chosen by rule (1: the week of
// January 1; 2: the first week with four days in the year; 3: the first full week), with the correction
// that turns a false week 53 into 1.
int WeekNumber(const QDate& date, Qt::DayOfWeek firstDay, int rule);

// The same count without the correction: the last days of December that already belong to week 1 of the
// next year come out as 53 (or 54). 0 for an invalid date or a rule other than 1 to 3.
int RawWeekNumber(const QDate& date, Qt::DayOfWeek firstDay, int rule);

// Seconds since midnight of UTC+1 (0 to 86399) for a UTC time of day: the start of the beat day.
qint32 BeatSecondsOf(const QTime& utc);
// The Internet time text for beatSeconds in form formSIT (1 "@760", 2 "@760.4" with the locale's decimal
// separator). Digits are cut, never rounded. Returns nothing when the text is to stay as it was (the first
// ten seconds of the beat day in a form other than 1 or 2).
std::optional<QString> InternetTimeText(qint32 beatSeconds, int formSIT, const QLocale& locale);

// The locale's time separator (":" in most locales, "." in Finnish), taken from its short time format.
QString TimeSeparator(const QLocale& locale);

// Whether the second clock shows a zone's time: its zone is named and the zone database knows it. An empty
// or unknown name leaves the second clock on its offset.
bool SecondClockFollowsZone(const ClockSettings& settings);

// The instant a tick composes: the local date and time and the UTC time of day of one and the same moment.
ClockInstant ClockInstantAt(const QDateTime& moment);
ClockInstant CurrentClockInstant();

} // namespace horalume
