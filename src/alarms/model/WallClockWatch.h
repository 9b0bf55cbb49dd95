#pragma once
#include <QtGlobal>

namespace horalume {

// Tells a sleep or a clock set forward from time simply passing. Between two readings the wall clock and
// the monotonic clock advance alike, also while the program is held by a pause or a sound; only a sleep
// (the monotonic clock stands still meanwhile) or a changed wall clock makes the wall clock run ahead.
//
//   WallClockWatch watch;
//   if (watch.read(utcNow.toMSecsSinceEpoch(), system.monotonicMilliseconds()))
//       ... everything due between the previous reading and now was never seen
//
// A clock set back is no jump here: what it repeats is kept from going off twice by FireOnceGuard.
class WallClockWatch {
public:
    // More than a few seconds: the small steps a time service makes are no jump.
    static constexpr qint64 JumpThresholdMs = 2000;

    // Takes a reading of both clocks (wall: milliseconds since the epoch). True when the wall clock has
    // run ahead of the monotonic clock by more than JumpThresholdMs since the previous reading; false on
    // the first reading and whenever time simply passed.
    bool read(qint64 wallMs, qint64 monotonicMs);

private:
    bool started_ = false;
    qint64 lastWallMs_ = 0;
    qint64 lastMonotonicMs_ = 0;
};

} // namespace horalume
