/*
 * Works out when alarms are next due and which ones a sleep or clock jump passed over.
 * AlarmTimeOfDay turns an alarm's time text into a QTime, and every other function builds on it.
 * NextAlarmMoment and AlarmDueMoments give each switched-on alarm's next moment; NextDueMoment
 * picks the earliest and NextAlarmLine formats it. MissedAlarms applies MomentSkipped to each
 * alarm's most recent moment inside the MissedReachSeconds window.
 */
#include "AlarmMoments.h"

#include "AlarmChecker.h"
#include "AlarmSwitches.h"

#include <algorithm>

namespace horalume {

namespace {
const QString HourMinute = QStringLiteral("hh:mm");
// One week and the same weekday again: every weekday flag has had its turn.
constexpr int DaysSearched = 8;
} // namespace

QTime AlarmTimeOfDay(const AlarmRecord& alarm)
{
    const QTime time = QTime::fromString(alarm.AlarmTimeText, QStringLiteral("hh:mm:ss"));
    // The parsed time is rebuilt and compared with the stored text. A text that parses but
    // rebuilds differently is refused, so the time always matches the text the ticks compare.
    if (!time.isValid() || CurrentTimeTextOf(time) != alarm.AlarmTimeText)
        return {};
    return time;
}

std::optional<QDateTime> NextAlarmMoment(const AlarmRecord& alarm, const QDateTime& after)
{
    const QTime time = AlarmTimeOfDay(alarm);
    if (!time.isValid())
        return std::nullopt;
    // k = 0 is the after date itself and k = 7 the same weekday a week on. A Monday-only 07:00
    // alarm asked after Monday 08:00 fails at k = 0 and is found at k = 7.
    for (int k = 0; k < DaysSearched; ++k) {
        const QDate date = after.date().addDays(k);
        if (!alarm.ActiveOn(WeekdayNumber(date)))
            continue;
        const QDateTime moment(date, time);
        if (moment > after)
            return moment;
    }
    // None is returned when the time text is bad or no weekday flag is active.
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
        // Invalid moments and moments not strictly after now are ignored, and the earliest
        // remaining one wins.
        if (moment.isValid() && moment > now && (!next || moment < *next))
            next = moment;
    }
    return next;
}

QString NextAlarmLine(const QList<QDateTime>& dueMoments, const QDateTime& now, const QLocale& locale)
{
    const std::optional<QDateTime> next = NextDueMoment(dueMoments, now);
    if (!next)
        return {};
    return QStringLiteral("Next alarm: %1 %2")
        .arg(locale.dayName(next->date().dayOfWeek(), QLocale::ShortFormat), next->time().toString(HourMinute));
}

bool MomentSkipped(const QDateTime& moment, const QDateTime& lastSeen, const QDateTime& now)
{
    // The moment must be after lastSeen, a full second before now, and within reach. With lastSeen
    // 07:00:00 and now 07:10:00, 07:05:00 counts, while 07:10:00 fails the second test and is left
    // to the tick.
    return moment > lastSeen && moment.addSecs(1) <= now && moment.secsTo(now) <= MissedReachSeconds;
}

std::vector<MissedAlarm> MissedAlarms(const AlarmTable& alarms, const AlarmSwitches& switches,
                                      const QDateTime& lastSeen, const QDateTime& now)
{
    std::vector<MissedAlarm> missed;
    // An invalid or empty window yields no missed alarms, and so does one that runs backwards.
    if (!lastSeen.isValid() || !now.isValid() || lastSeen >= now)
        return missed;
    // The window starts at the later of lastSeen and now minus the reach, so a long sleep looks
    // back only MissedReachSeconds.
    const QDate first = std::max(lastSeen, now.addSecs(-MissedReachSeconds)).date();
    for (int n = 1; n <= AlarmCount; ++n) {
        const AlarmRecord& alarm = alarms.Record(n);
        const QTime time = AlarmTimeOfDay(alarm);
        if (!switches.isOn(n) || !time.isValid())
            continue;
        // Dates are walked backwards from today, and the break keeps only each alarm's latest
        // skipped moment.
        for (QDate date = now.date(); date >= first; date = date.addDays(-1)) {
            const QDateTime moment(date, time);
            if (alarm.ActiveOn(WeekdayNumber(date)) && MomentSkipped(moment, lastSeen, now)) {
                missed.push_back({n, moment});
                break;
            }
        }
    }
    return missed;
}

QString MissedLineText(const QDateTime& moment)
{
    return QStringLiteral("Missed at ") + moment.time().toString(HourMinute);
}

} // namespace horalume
