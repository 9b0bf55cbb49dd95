#include "alarms/model/AlarmSwitches.h"

#include "alarms/model/AlarmStateWriter.h"

namespace horalume {

AlarmSwitches::AlarmSwitches(AlarmStateWriter& store, QObject* parent)
    : QObject(parent)
    , store_(store)
{
}

bool AlarmSwitches::setOn(int alarm, bool on, bool save)
{
    if (alarm < 1 || alarm > 5)
        return false;
    // A switch that could not be stored stays as stored, so what the menu shows, what the checker does
    // and what the next start finds agree.
    if (save && !store_.writeSwitch(alarm, on)) {
        emit writeFailed();
        return false;
    }
    bool& slot = on_[static_cast<std::size_t>(alarm - 1)];
    const bool wasOn = slot;
    slot = on;
    if (wasOn != on)
        emit changed(alarm, on);
    return true;
}

void AlarmSwitches::toggle(int alarm)
{
    if (alarm < 1 || alarm > 5)
        return;
    setOn(alarm, !isOn(alarm), true);
}

} // namespace horalume

#include "moc_AlarmSwitches.cpp"
