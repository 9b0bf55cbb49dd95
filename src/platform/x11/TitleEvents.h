#pragma once

#include "platform/x11/TitleText.h"

#include <cstdint>

// What the server tells about a window's title, reduced to what the title keeping decides on. The
// server numbers every request; an event carries the number of the last request it had read when the
// event happened, so an event belongs to the time after a request when its number is not behind it.
namespace horalume::x11 {

// A window's title properties as one read found them.
struct TitleRead {
    bool windowGone = false;
    bool tooLong = false; // one of them is longer than titles are read: `properties` is cut off
    TitleProperties properties;
};

enum class TitleProperty { NetWmName, WmName, Other };

// Sequence numbers wrap around (32 bits as xcb widens them): `event` came with or after `request` when it
// is less than half the number range behind.
inline bool SameOrLater(uint32_t event, uint32_t request)
{
    return static_cast<int32_t>(event - request) >= 0;
}

} // namespace horalume::x11
