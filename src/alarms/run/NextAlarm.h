#pragma once
#include "alarms/model/AlarmRecord.h"

#include <QDateTime>
#include <optional>

namespace horalume {

class AlarmSnoozes;
class AlarmSwitches;

// Which alarm is due next after `now` and when: the earliest moment among the switched-on alarms' next
// moments and their snoozes (the moments the tray tip's line is made of), the lower alarm number first
// when two fall together. None when no alarm is due.
struct NextAlarmDue {
    int alarm = 0;
    QDateTime moment;
};
std::optional<NextAlarmDue> NextAlarmOf(const AlarmTable& alarms, const AlarmSwitches& switches,
                                        const AlarmSnoozes& snoozes, const QDateTime& now);

} // namespace horalume
