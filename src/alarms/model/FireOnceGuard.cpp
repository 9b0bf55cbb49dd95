/*
 * Keeps claimed moments as slot, Julian day and minute in a vector that is searched linearly; only
 * claim() prunes it.
 */
#include "alarms/model/FireOnceGuard.h"

#include <algorithm>

namespace horalume {

FireOnceGuard::Moment FireOnceGuard::momentOf(int slot, const QDate& date, const QTime& time)
{
    // Seconds and milliseconds drop out, so 07:30:00 and 07:30:45 are one moment.
    return {slot, date.toJulianDay(), time.hour() * 60 + time.minute()};
}

bool FireOnceGuard::isClaimed(int slot, const QDate& date, const QTime& time) const
{
    return std::find(claimed_.begin(), claimed_.end(), momentOf(slot, date, time)) != claimed_.end();
}

bool FireOnceGuard::claim(int slot, const QDate& date, const QTime& time)
{
    const Moment moment = momentOf(slot, date, time);
    // Pruned around the new claim's date before the lookup, so the vector holds at most three days
    // of moments.
    std::erase_if(claimed_, [&](const Moment& m) { return m.day < moment.day - 1 || m.day > moment.day + 1; });
    if (std::find(claimed_.begin(), claimed_.end(), moment) != claimed_.end())
        return false;
    claimed_.push_back(moment);
    return true;
}

} // namespace horalume
