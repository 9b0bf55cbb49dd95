#pragma once
#include "alarms/model/AlarmRecord.h"

#include <QDateTime>
#include <QList>
#include <QLocale>
#include <QTime>
#include <optional>
#include <vector>

namespace horalume {

class AlarmSwitches;

// When alarms are due, as moments of local time: what the tray tip announces and what a sleep or a clock
// jump made the checker miss. An alarm's moment is second 00 of its minute on a day its weekday flags
// allow; when local time skips that minute on that day (the start of daylight saving time), it is the
// moment local time resumes at after the skipped span. Plain functions of their inputs; the clock is read
// by the caller, and a clock reading carrying a time zone of its own (Qt::TimeZone) makes the moments
// follow that zone, any other the system's local time.
//
// Both questions work on lists of due moments, so that anything else that falls due at a moment of its
// own (a snoozed alarm, say) joins by adding its moments to the list.

// The time of day an alarm can go off at (AlarmRecord::TimeOfDay): invalid for a time text that names
// none ("7:30:00", "24:00:00").
inline QTime AlarmTimeOfDay(const AlarmRecord& alarm) { return alarm.TimeOfDay; }

// 1 = Sunday, 2 = Monday ... 7 = Saturday, as the weekday flags count.
int WeekdayNumber(const QDate& date);

// A span of wall-clock readings that local time skips, as it does at the start of daylight saving time:
// every reading from `firstSkipped` up to, not including, the reading of `resumesAt` never shows.
struct SkippedSpan {
    // A date and time of day as the wall clock would have shown it, held as UTC only to be compared.
    QDateTime firstSkipped;
    // The moment local time goes on at, right after the span (03:00:00 when 02:00 jumps to 03:00).
    QDateTime resumesAt;
};

// The spans that local time, as `clock` runs it, skips and resumes after on `date`. Almost every date has
// none; the start of daylight saving time has one.
std::vector<SkippedSpan> SkippedSpansEndingOn(const QDate& date, const QDateTime& clock);

// The date on which the reading `time` fell into `span`, none when the span did not skip it. The span may
// reach back over midnight, so the date can be the day before the one local time resumes on.
std::optional<QDate> DateSkippedAt(const SkippedSpan& span, const QTime& time);

// The moment an alarm set for `time` is due on `date`, as `clock` runs local time: that local time (its
// first showing when local time shows it twice), or the moment local time resumes at when it skips that
// reading. Invalid when neither can be found.
QDateTime AlarmMomentOn(const QDate& date, const QTime& time, const QDateTime& clock);

// The first moment strictly after `after` at which the alarm is due by its time and weekday flags; none
// when it never is. The switch is the caller's business.
std::optional<QDateTime> NextAlarmMoment(const AlarmRecord& alarm, const QDateTime& after);

// The next due moment of every switched-on alarm, alarm 1 first; alarms that are never due are left out.
QList<QDateTime> AlarmDueMoments(const AlarmTable& alarms, const AlarmSwitches& switches, const QDateTime& now);

// The earliest of the moments that lies after `now`.
std::optional<QDateTime> NextDueMoment(const QList<QDateTime>& dueMoments, const QDateTime& now);

// The tray tip's second line for the earliest of the moments that lies after `now`:
// "Next alarm: Mon 07:30", with the locale's short weekday name and the 24-hour time; empty when none does.
QString NextAlarmLine(const QList<QDateTime>& dueMoments, const QDateTime& now, const QLocale& locale);
// The same line for a next alarm already found.
QString NextAlarmLineAt(const QDateTime& next, const QLocale& locale);

// How far back a sleep or a clock jump may reach for a due moment to be shown as missed. What lies further
// back is over for the user and is let go.
constexpr qint64 MissedReachSeconds = 12 * 3600;

// Whether a due moment fell into time the checker never saw: after `lastSeen` (its last reading of the
// clock before the gap), its whole second over by `now`, and within MissedReachSeconds before `now`. A
// moment whose second `now` still falls in is not missed: the checker sees it on time.
bool MomentSkipped(const QDateTime& moment, const QDateTime& lastSeen, const QDateTime& now);

struct MissedAlarm {
    int alarm = 0;
    QDateTime moment;
    // The date and time of day the alarm was due at; the moment lies later when local time skipped them.
    QDate dueDate;
    QTime dueTime;
};

// The switched-on alarms whose due moment was skipped between `lastSeen` and `now`, in alarm order, each
// once with its latest skipped moment.
std::vector<MissedAlarm> MissedAlarms(const AlarmTable& alarms, const AlarmSwitches& switches,
                                      const QDateTime& lastSeen, const QDateTime& now);

// The popup's line for a missed moment: "Missed at 07:30".
QString MissedLineText(const QDateTime& moment);

} // namespace horalume
