#include "alarms/model/AlarmMoments.h"

#include "alarms/model/AlarmSwitches.h"

#include <QCoreApplication>
#include <QTimeZone>

#include <algorithm>

namespace horalume {

namespace {
const QString HourMinute = QStringLiteral("hh:mm");
// One week and the same weekday again: every weekday flag has had its turn.
constexpr int DaysSearched = 8;

// The clock's own zone when its reading carries one, otherwise the system's local time. The program's
// clock reads as a fixed offset from UTC that is correct for its own instant only, so a fixed offset
// stands for local time as well.
bool HasOwnZone(const QDateTime& clock)
{
    return clock.timeSpec() == Qt::TimeZone;
}

QTimeZone ZoneOf(const QDateTime& clock)
{
    return HasOwnZone(clock) ? clock.timeZone() : QTimeZone::systemTimeZone();
}

// A wall-clock reading, held as UTC so that it is compared and counted without any zone.
QDateTime Reading(const QDate& date, const QTime& time)
{
    return QDateTime(date, time, Qt::UTC);
}

QDateTime LocalMoment(const QDate& date, const QTime& time, const QDateTime& clock)
{
    return HasOwnZone(clock) ? QDateTime(date, time, clock.timeZone()) : QDateTime(date, time);
}

QDateTime InClockOf(const QDateTime& instant, const QDateTime& clock)
{
    return HasOwnZone(clock) ? instant.toTimeZone(clock.timeZone()) : instant.toLocalTime();
}
} // namespace

std::vector<SkippedSpan> SkippedSpansEndingOn(const QDate& date, const QDateTime& clock)
{
    std::vector<SkippedSpan> spans;
    const QTimeZone zone = ZoneOf(clock);
    if (!date.isValid() || !zone.isValid() || !zone.hasTransitions())
        return spans;
    // Offsets from UTC stay within a day either way, so a change that resumes on `date` happens, in UTC,
    // between the day before and the day after.
    const auto changes = zone.transitions(Reading(date.addDays(-1), QTime(0, 0)), Reading(date.addDays(2), QTime(0, 0)));
    for (const QTimeZone::OffsetData& change : changes) {
        const int before = zone.offsetFromUtc(change.atUtc.addMSecs(-1));
        const int after = change.offsetFromUtc;
        const QDateTime resumesReading = change.atUtc.addSecs(after);
        if (after <= before || resumesReading.date() != date)
            continue;
        spans.push_back({change.atUtc.addSecs(before), InClockOf(change.atUtc, clock)});
    }
    return spans;
}

std::optional<QDate> DateSkippedAt(const SkippedSpan& span, const QTime& time)
{
    const QDateTime resumesReading = Reading(span.resumesAt.date(), span.resumesAt.time());
    for (QDate date = span.firstSkipped.date(); date <= resumesReading.date(); date = date.addDays(1)) {
        const QDateTime reading = Reading(date, time);
        if (span.firstSkipped <= reading && reading < resumesReading)
            return date;
    }
    return std::nullopt;
}

QDateTime AlarmMomentOn(const QDate& date, const QTime& time, const QDateTime& clock)
{
    const QDateTime moment = LocalMoment(date, time, clock);
    if (moment.isValid() && moment.date() == date && moment.time() == time) {
        // A reading that local time shows twice (the end of daylight saving time) is given as its second
        // showing; the alarm goes off at the first, so that is its moment. The first showing is at the
        // larger offset in force before the change, which lies less than a day back.
        const int earlierOffset = InClockOf(moment.toUTC().addDays(-1), clock).offsetFromUtc();
        if (earlierOffset > moment.offsetFromUtc()) {
            const QDateTime first = InClockOf(Reading(date, time).addSecs(-earlierOffset), clock);
            if (first.date() == date && first.time() == time)
                return first;
        }
        return moment;
    }
    // A skipped reading resumes on its own date or, for a span over midnight, the next one.
    for (const QDate& resumes : {date, date.addDays(1)}) {
        for (const SkippedSpan& span : SkippedSpansEndingOn(resumes, clock)) {
            if (DateSkippedAt(span, time) == date)
                return span.resumesAt;
        }
    }
    return {};
}

int WeekdayNumber(const QDate& date)
{
    // Qt counts Monday = 1 ... Sunday = 7.
    return date.dayOfWeek() % 7 + 1;
}

std::optional<QDateTime> NextAlarmMoment(const AlarmRecord& alarm, const QDateTime& after)
{
    const QTime time = AlarmTimeOfDay(alarm);
    if (!time.isValid())
        return std::nullopt;
    for (int k = 0; k < DaysSearched; ++k) {
        const QDate date = after.date().addDays(k);
        if (!alarm.ActiveOn(WeekdayNumber(date)))
            continue;
        const QDateTime moment = AlarmMomentOn(date, time, after);
        if (moment.isValid() && moment > after)
            return moment;
    }
    return std::nullopt;
}

QList<QDateTime> AlarmDueMoments(const AlarmTable& alarms, const AlarmSwitches& switches, const QDateTime& now)
{
    QList<QDateTime> moments;
    for (int n = 1; n <= AlarmCount; ++n) {
        if (!switches.isOn(n))
            continue;
        if (const auto moment = NextAlarmMoment(alarms.Record(n), now))
            moments.append(*moment);
    }
    return moments;
}

std::optional<QDateTime> NextDueMoment(const QList<QDateTime>& dueMoments, const QDateTime& now)
{
    std::optional<QDateTime> next;
    for (const QDateTime& moment : dueMoments) {
        if (moment.isValid() && moment > now && (!next || moment < *next))
            next = moment;
    }
    return next;
}

QString NextAlarmLine(const QList<QDateTime>& dueMoments, const QDateTime& now, const QLocale& locale)
{
    const std::optional<QDateTime> next = NextDueMoment(dueMoments, now);
    return next ? NextAlarmLineAt(*next, locale) : QString();
}

QString NextAlarmLineAt(const QDateTime& next, const QLocale& locale)
{
    return QCoreApplication::translate("AlarmPopup", "Next alarm: %1 %2")
        .arg(locale.dayName(next.date().dayOfWeek(), QLocale::ShortFormat), next.time().toString(HourMinute));
}

bool MomentSkipped(const QDateTime& moment, const QDateTime& lastSeen, const QDateTime& now)
{
    return moment > lastSeen && moment.addSecs(1) <= now && moment.secsTo(now) <= MissedReachSeconds;
}

std::vector<MissedAlarm> MissedAlarms(const AlarmTable& alarms, const AlarmSwitches& switches,
                                      const QDateTime& lastSeen, const QDateTime& now)
{
    std::vector<MissedAlarm> missed;
    if (!lastSeen.isValid() || !now.isValid() || lastSeen >= now)
        return missed;
    const QDate first = std::max(lastSeen, now.addSecs(-MissedReachSeconds)).date();
    for (int n = 1; n <= AlarmCount; ++n) {
        const AlarmRecord& alarm = alarms.Record(n);
        const QTime time = AlarmTimeOfDay(alarm);
        if (!switches.isOn(n) || !time.isValid())
            continue;
        for (QDate date = now.date(); date >= first; date = date.addDays(-1)) {
            if (!alarm.ActiveOn(WeekdayNumber(date)))
                continue;
            const QDateTime moment = AlarmMomentOn(date, time, now);
            if (moment.isValid() && MomentSkipped(moment, lastSeen, now)) {
                missed.push_back({n, moment, date, time});
                break;
            }
        }
    }
    return missed;
}

QString MissedLineText(const QDateTime& moment)
{
    return QCoreApplication::translate("AlarmPopup", "Missed at %1").arg(moment.time().toString(HourMinute));
}

} // namespace horalume
