/*
 * Compares how far the wall clock and the monotonic clock advanced between consecutive readings.
 */
#include "alarms/model/WallClockWatch.h"

namespace horalume {

bool WallClockWatch::read(qint64 wallMs, qint64 monotonicMs)
{
    // Only a forward excess counts; a clock set back gives a negative difference.
    const bool jumped =
        started_ && (wallMs - lastWallMs_) - (monotonicMs - lastMonotonicMs_) > JumpThresholdMs;
    started_ = true;
    lastWallMs_ = wallMs;
    lastMonotonicMs_ = monotonicMs;
    return jumped;
}

} // namespace horalume
