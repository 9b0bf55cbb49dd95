#pragma once
#include <QDateTime>

#include <functional>
#include <limits>

namespace horalume {

// The local time, taken from the UTC clock and the zone's offset from UTC. Reading the local time the usual
// way asks the system for its zone every time (a look at /etc/localtime); the offset is looked up again
// only when a new minute begins, since zones change their offset on whole minutes only. A change of
// daylight saving time shows from its first second, another zone chosen by the user within a minute.
class LocalClock {
public:
    // The local time at the instant `utc`; `readLocal` reads the local time now, the costly way.
    QDateTime localAt(const QDateTime& utc, const std::function<QDateTime()>& readLocal);

private:
    qint64 minute_ = std::numeric_limits<qint64>::min();
    int offsetSeconds_ = 0;
};

} // namespace horalume
