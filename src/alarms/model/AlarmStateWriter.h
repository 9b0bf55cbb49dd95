#pragma once
#include <QDateTime>
#include <optional>

namespace horalume {

// Where the alarm switches and snoozes are kept beyond this run. The model decides what changes; the
// store (alarms/store/AlarmStateSettings) knows the keys and texts. Every write says whether it landed,
// so that a switch the file refused can stay as it was stored.
class AlarmStateWriter {
public:
    virtual ~AlarmStateWriter() = default;

    // Alarm n's switch.
    virtual bool writeSwitch(int alarm, bool on) = 0;
    // Alarm n's snooze moment (none: it has no snooze) and, when given, the snooze length to offer next,
    // in one write that lands whole or not at all.
    virtual bool writeSnooze(int alarm, const std::optional<QDateTime>& due, std::optional<int> minutes) = 0;
};

} // namespace horalume
