#pragma once
#include <QtGlobal>

namespace horalume {

// When the alarm timer ticks: steadily every 500 ms, just after each full and half second of the wall
// clock. Steady, because the title clock stamps on the ticks just after each full second, so that one
// timer wakes the program for both and the alarms cost no wake-up of their own on the full second; just
// after the half second, because an alarm's sound is to start right at the beginning of its second.
//
//   AlarmTickPace pace;
//   apply(pace.start(wallMs, monotonicMs));            // (re)start, in the caller's moment when in step
//   on a tick of the steady timer:
//       if (!pace.stillInStep(wallMs, monotonicMs))
//           apply(pace.start(wallMs, monotonicMs));    // the wall clock was set, the machine slept ...
//   on a tick of the single shot:
//       apply(pace.start(wallMs, monotonicMs));        // in step now: steady from here
//
// wallMs are milliseconds since the epoch, monotonicMs a clock nobody sets (SystemInfo).
class AlarmTickPace {
public:
    static constexpr int IntervalMs = 500;
    // A single shot lands this long after the half second, inside the steady ticks' window.
    static constexpr int LagMs = 15;
    // Ticks this many milliseconds after a full or half second are in step. Not earlier: a timer that drifts
    // a little would then tick before the second it is meant for, and see it half a second late. Not later:
    // the sound of an alarm starts at its tick.
    static constexpr int InStepFromMs = 5;
    static constexpr int InStepUntilMs = 40;

    struct Arm {
        bool steady = false; // every IntervalMs from now; else once, after ms
        int ms = 0;
    };

    // How to arm the timer now.
    Arm start(qint64 wallMs, qint64 monotonicMs);
    // At a tick of the steady timer: whether its ticks still land in step with the wall clock's half seconds.
    // False when the wall clock moved against the monotonic clock (set, slewed, a sleep), and when the tick
    // came more than a whole interval late (a periodic timer then starts afresh from the moment it came).
    bool stillInStep(qint64 wallMs, qint64 monotonicMs);

    // Milliseconds since the last full or half second.
    static int MsIntoHalfSecond(qint64 wallMs);

private:
    // At the steady start: how far into the half second the ticks land, and wall minus monotonic time.
    int phaseMs_ = 0;
    qint64 wallAheadMs_ = 0;
    // The monotonic moment the steady timer's next tick is due.
    qint64 nextDueMs_ = 0;
};

} // namespace horalume
