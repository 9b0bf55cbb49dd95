#pragma once
#include "platform/WindowSystem.h"
#include "platform/x11/DeferredDeletes.h"
#include "platform/x11/GiveBackPlanning.h"
#include "platform/x11/X11Connection.h"

#include <QByteArray>

#include <cstdint>
#include <optional>

namespace horalume::x11 {

// Our writes to a window's title properties. The window's property events are off while we write, so our
// own writes never read as the application's; they are selected again right after, and the sequence
// number of that selection is where the application's changes count from. Nothing here waits for the
// server.
class TitleWriter {
public:
    // What we select on a followed window, and what stays selected while we write its title ourselves.
    static constexpr uint32_t kFollowMask = XCB_EVENT_MASK_PROPERTY_CHANGE | XCB_EVENT_MASK_STRUCTURE_NOTIFY;
    static constexpr uint32_t kQuietMask = XCB_EVENT_MASK_STRUCTURE_NOTIFY;

    explicit TitleWriter(X11Connection& connection) : connection_(connection) {}

    // Follows the window's title and destruction; the selection's sequence number.
    uint32_t follow(WindowId window) { return connection_.selectEvents(window, kFollowMask); }
    void unfollow(WindowId window) { connection_.selectEvents(window, 0); }
    // Stops listening before a give-back's writes.
    void quiet(WindowId window) { connection_.selectEvents(window, kQuietMask); }

    // Writes a stamp (and the copy of the application's own title, when `kept` is given) on a followed
    // window; returns where its events count from.
    uint32_t writeStamp(WindowId window, const TitleProperties& written, const std::optional<QByteArray>& kept);

    // Gives the title back as `plan` says, to a window that holds `after` once it is done. With
    // `deferDelete`, a delete that must wait for the readers of titles is not sent: what waits is returned.
    struct Deferred {
        PropertyValue plain;
        std::optional<PropertyValue> wmNameAgain;
    };
    std::optional<Deferred> writePlan(WindowId window, const GiveBackPlan& plan, const TitleProperties& after,
                                      bool deferDelete);
    void deleteKeptTitle(WindowId window);

    // Sends a waiting delete without waking us; a window we follow (`followed`) is followed again after it,
    // and where its events count from is returned.
    std::optional<uint32_t> sendDelete(const DeferredDeletes::Delete& request, bool followed);

private:
    X11Connection& connection_;
};

} // namespace horalume::x11
