#pragma once
#include <QDateTime>

namespace horalume {

// One alarm going off, whichever way it came: the one value the checker and the snoozes hand on, and all a
// presenter needs to know of it besides the alarm's record.
struct AlarmFiring {
    enum class Kind {
        OnTime,      // its moment, seen as it came
        Missed,      // its moment went by unseen (a sleep, a clock set forward): shown once, late
        Snoozed,     // a snooze that came as asked for
        SnoozedLate, // a snooze that came while nothing could show it: shown once, marked with its moment
    };

    int alarm = 0;
    Kind kind = Kind::OnTime;
    // When it was due: the missed moment, or the snooze's; invalid for an alarm on time.
    QDateTime due;
    // Whether it shows a popup: an alarm on time only with its popup switched on; missed and snoozed
    // alarms always, since the popup is then the only trace of them.
    bool showsPopup = true;
    // Whether its Execute entry runs: on time with the entry switched on and set; a snooze on time only
    // when the entry is a sound to play again; never when late.
    bool runsEntry = false;

    friend bool operator==(const AlarmFiring&, const AlarmFiring&) = default;
};

} // namespace horalume
