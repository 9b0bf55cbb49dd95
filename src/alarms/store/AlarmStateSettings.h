#pragma once
#include "alarms/model/AlarmStateWriter.h"

namespace horalume {

// The alarm switches and snoozes in section "Alarms" of the settings file: "Alarm<n>On" as "True" or
// "False", "Snooze<n>" as the snooze's moment (SnoozeDueText; empty when there is none) and "SnoozeMinutes"
// as the length chosen last.
class AlarmStateSettings final : public AlarmStateWriter {
public:
    bool writeSwitch(int alarm, bool on) override;
    bool writeSnooze(int alarm, const std::optional<QDateTime>& due, std::optional<int> minutes) override;
};

} // namespace horalume
