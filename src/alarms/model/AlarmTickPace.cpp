#include "alarms/model/AlarmTickPace.h"

namespace horalume {

namespace {
bool InStep(int msIntoHalfSecond)
{
    return msIntoHalfSecond >= AlarmTickPace::InStepFromMs && msIntoHalfSecond < AlarmTickPace::InStepUntilMs;
}
} // namespace

int AlarmTickPace::MsIntoHalfSecond(qint64 wallMs)
{
    const qint64 into = wallMs % IntervalMs;
    return static_cast<int>(into < 0 ? into + IntervalMs : into);
}

AlarmTickPace::Arm AlarmTickPace::start(qint64 wallMs, qint64 monotonicMs)
{
    const int into = MsIntoHalfSecond(wallMs);
    if (!InStep(into))
        return {false, IntervalMs - into + LagMs};
    phaseMs_ = into;
    wallAheadMs_ = wallMs - monotonicMs;
    nextDueMs_ = monotonicMs + IntervalMs;
    return {true, IntervalMs};
}

bool AlarmTickPace::stillInStep(qint64 wallMs, qint64 monotonicMs)
{
    nextDueMs_ += IntervalMs;
    if (monotonicMs > nextDueMs_)
        return false;
    // Where the timer's ticks land now: as at the start, moved by whatever the wall clock did meanwhile. A
    // tick that merely comes late (the program was busy) moves nothing.
    return InStep(MsIntoHalfSecond(phaseMs_ + (wallMs - monotonicMs) - wallAheadMs_));
}

} // namespace horalume
