#include "core/LocalClock.h"

#include <cmath>

namespace horalume {

QDateTime LocalClock::localAt(const QDateTime& utc, const std::function<QDateTime()>& readLocal)
{
    const qint64 seconds = utc.toSecsSinceEpoch();
    const qint64 minute = seconds >= 0 ? seconds / 60 : (seconds - 59) / 60;
    if (minute != minute_) {
        const QDateTime local = readLocal();
        // The wall clock's lead over UTC; the two readings may be a second apart, offsets are whole minutes.
        const qint64 lead = utc.secsTo(QDateTime(local.date(), local.time(), Qt::UTC));
        offsetSeconds_ = int(std::llround(double(lead) / 60.0) * 60);
        minute_ = minute;
    }
    return utc.toOffsetFromUtc(offsetSeconds_);
}

} // namespace horalume
