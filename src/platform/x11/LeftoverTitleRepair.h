#pragma once
#include "platform/WindowSystem.h"
#include "platform/x11/DeferredDeletes.h"
#include "platform/x11/FollowedWindows.h"
#include "platform/x11/TitleWriter.h"
#include "platform/x11/X11Connection.h"

#include <cstdint>
#include <functional>

namespace horalume::x11 {

// The kept title on the window: both title properties with a few bytes of framing each.
constexpr uint32_t kKeptTitleLongs = (2 * (kMaxTitleBytes + 16) + 8) / 4;

// Gives back the titles a run of the title clock left stamped when it ended without giving them back (a
// crash, a kill): such a window still carries our copy of its own title.
class LeftoverTitleRepair {
public:
    // `deleteWaits` is told of a window whose delete now waits for the readers of titles.
    LeftoverTitleRepair(X11Connection& connection, TitleWriter& writer, FollowedWindows& followed,
                        DeferredDeletes& deletes, std::function<void(WindowId)> deleteWaits);

    // From now on windows met later are repaired too (see X11WindowSystem::giveBackLeftoverTitles).
    void enable() { enabled_ = true; }
    bool enabled() const { return enabled_; }

    // Every top-level window and every client the window manager lists that carries a kept title.
    // False when the connection broke meanwhile.
    bool repairAll();
    // Gives back what a run that ended without giving back left on the window and drops its kept title;
    // returns the title properties as they are afterwards.
    TitleProperties repair(WindowId window, const PropertyValue& keptValue, const TitleProperties& current);

private:
    X11Connection& connection_;
    TitleWriter& writer_;
    FollowedWindows& followed_;
    DeferredDeletes& deletes_;
    std::function<void(WindowId)> deleteWaits_;
    bool enabled_ = false;
};

} // namespace horalume::x11
