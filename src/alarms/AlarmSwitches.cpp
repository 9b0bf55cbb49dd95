/*
 * Holds the on/off state of alarms 1 to 5, writes a switch to the store when asked, and emits
 * changed only when a switch really flips.
 */
#include "AlarmSwitches.h"

#include "core/SettingsSchema.h"

namespace horalume {

AlarmSwitches::AlarmSwitches(QObject* parent)
    : QObject(parent)
{
}

void AlarmSwitches::setOn(int alarm, bool on, bool save)
{
    if (alarm < 1 || alarm > 5)
        return;
    bool& slot = on_[static_cast<std::size_t>(alarm - 1)];
    const bool wasOn = slot;
    slot = on;
    if (save)
        WriteBoolean(AlarmKeys::Key(AlarmKeys::Field::Switch, alarm), on);
    // Saving and notifying are independent: a save of an unchanged value still writes to the store
    // but emits nothing.
    if (wasOn != on)
        emit changed(alarm, on);
}

void AlarmSwitches::toggle(int alarm)
{
    if (alarm < 1 || alarm > 5)
        return;
    // A toggle always saves.
    setOn(alarm, !isOn(alarm), true);
}

} // namespace horalume
