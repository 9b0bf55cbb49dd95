#pragma once
#include <QDate>
#include <QTime>
#include <vector>

namespace horalume {

// The one rule that keeps an alarm or a chime from going off twice for the same moment. A moment is a
// local date and a minute of the day (hh:mm); every alarm has its own slot, and the chimes share one.
//
// Local time can show the same moment twice: at the end of daylight saving time an hour repeats, and a
// clock set back a little passes the same minute again. The first claim of a moment wins; every later
// claim of it, in the same slot, is refused. Different dates are different moments, so an alarm still
// goes off every day it is due.
//
// Only the moments of the claim's own date and the day either side of it are kept: that covers every
// repeat local time can make, and the memory stays a handful of entries.
class FireOnceGuard {
public:
    static constexpr int ChimeSlot = 0; // alarms use their numbers 1..5

    // True when `slot` has not yet claimed the minute of `time` on `date`; the moment is then taken.
    bool claim(int slot, const QDate& date, const QTime& time);
    // Whether the moment was claimed already, without taking it.
    bool isClaimed(int slot, const QDate& date, const QTime& time) const;

private:
    struct Moment {
        int slot;
        qint64 day;         // Julian day
        int minuteOfDay;
        bool operator==(const Moment&) const = default;
    };
    static Moment momentOf(int slot, const QDate& date, const QTime& time);

    std::vector<Moment> claimed_;
};

} // namespace horalume
