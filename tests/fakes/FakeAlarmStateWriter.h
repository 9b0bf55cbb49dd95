#pragma once
#include "alarms/model/AlarmStateWriter.h"

#include <QList>

namespace horalume {

// Keeps the alarm switches and snoozes written, in memory; refuses them all while `refuse` is set.
class FakeAlarmStateWriter final : public AlarmStateWriter {
public:
    struct SnoozeWrite {
        int alarm = 0;
        std::optional<QDateTime> due;
        std::optional<int> minutes;
    };

    bool writeSwitch(int alarm, bool on) override
    {
        if (refuse)
            return false;
        switchWrites.append({alarm, on});
        return true;
    }
    bool writeSnooze(int alarm, const std::optional<QDateTime>& due, std::optional<int> minutes) override
    {
        if (refuse)
            return false;
        snoozeWrites.append({alarm, due, minutes});
        return true;
    }

    bool refuse = false;
    QList<QPair<int, bool>> switchWrites;
    QList<SnoozeWrite> snoozeWrites;
};

} // namespace horalume
