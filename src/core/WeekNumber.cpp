// Week numbers by the three first-week rules, for any first day of the week.

#include "core/ClockText.h"

namespace horalume {

namespace {

// The first day of the week that holds date.
QDate StartOfWeek(const QDate& date, int firstDay)
{
    return date.addDays(-((date.dayOfWeek() - firstDay + 7) % 7));
}

// The first day of week 1 of year.
QDate StartOfWeekOne(int year, int firstDay, int rule)
{
    const QDate january1(year, 1, 1);
    const QDate start = StartOfWeek(january1, firstDay);
    switch (rule) {
    case 1: // the week of January 1
        return start;
    case 2: { // the first week with at least four days in the year
        const qint64 daysInYear = 7 - start.daysTo(january1);
        return daysInYear >= 4 ? start : start.addDays(7);
    }
    default: // the first full week
        return start == january1 ? start : start.addDays(7);
    }
}

} // namespace

int RawWeekNumber(const QDate& date, Qt::DayOfWeek firstDay, int rule)
{
    if (!date.isValid() || rule < 1 || rule > 3)
        return 0;
    const int first = firstDay >= Qt::Monday && firstDay <= Qt::Sunday ? int(firstDay) : int(Qt::Monday);
    QDate weekOne = StartOfWeekOne(date.year(), first, rule);
    if (date < weekOne)
        weekOne = StartOfWeekOne(date.year() - 1, first, rule);
    return int(weekOne.daysTo(date) / 7) + 1;
}

int WeekNumber(const QDate& date, Qt::DayOfWeek firstDay, int rule)
{
    const int week = RawWeekNumber(date, firstDay, rule);
    // Counting from week 1 of the date's own year gives 53 (or 54) to the last days of December that
    // already belong to week 1 of the next year; a week later those days would be in week 2.
    if (week > 52 && RawWeekNumber(date.addDays(7), firstDay, rule) == 2)
        return 1;
    return week;
}

} // namespace horalume
