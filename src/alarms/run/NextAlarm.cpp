/*
 * Finds the next due alarm. It walks alarms 1 to AlarmCount, skips the switched-off ones, and
 * offers each alarm's scheduled moment and its snooze moment to one running minimum.
 */
#include "alarms/run/NextAlarm.h"

#include "alarms/model/AlarmMoments.h"
#include "alarms/model/AlarmSnoozes.h"
#include "alarms/model/AlarmSwitches.h"

namespace horalume {

std::optional<NextAlarmDue> NextAlarmOf(const AlarmTable& alarms, const AlarmSwitches& switches,
                                        const AlarmSnoozes& snoozes, const QDateTime& now)
{
    std::optional<NextAlarmDue> next;
    const auto consider = [&](int alarm, const std::optional<QDateTime>& moment) {
        // Moments at or before now are ignored. The strict < keeps the alarm seen first, which is
        // the lower-numbered one, when two moments are equal.
        if (moment && moment->isValid() && *moment > now && (!next || *moment < next->moment))
            next = NextAlarmDue{alarm, *moment};
    };
    for (int n = 1; n <= AlarmCount; ++n) {
        if (!switches.isOn(n))
            continue;
        consider(n, NextAlarmMoment(alarms.Record(n), now));
        consider(n, snoozes.dueOf(n));
    }
    return next;
}

} // namespace horalume
