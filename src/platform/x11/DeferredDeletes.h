#pragma once
#include "platform/WindowSystem.h"
#include "platform/x11/TitleEvents.h"
#include "platform/x11/TitleText.h"

#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <unordered_map>
#include <vector>

namespace horalume::x11 {

// How long a plain title written into _NET_WM_NAME before its delete stays there, so that window managers
// and compositors that read a property only once the news of its change reaches them (wlroots) find it.
constexpr std::chrono::milliseconds kReadersGrace{400};

// The deletes a give-back leaves waiting: a given-back window whose _NET_WM_NAME holds the plain title we
// wrote there has it deleted once the readers of titles have seen it, and its WM_NAME written again after
// that, unless the application sets either itself meanwhile. Events and reads come in, and out come the
// requests to send and when. It talks to no server and reads the time from the clock it is given.
class DeferredDeletes {
public:
    using TimePoint = std::chrono::steady_clock::time_point;
    using Clock = std::function<TimePoint()>;

    // What to send for one window: delete _NET_WM_NAME (with `netWmName`), write `wmNameAgain` into WM_NAME,
    // delete our copy of its title (with `keptTitle`).
    struct Delete {
        WindowId window = 0;
        bool netWmName = false;
        std::optional<PropertyValue> wmNameAgain;
        bool keptTitle = false;
        friend bool operator==(const Delete&, const Delete&) = default;
    };

    explicit DeferredDeletes(Clock clock = &std::chrono::steady_clock::now,
                             std::chrono::milliseconds grace = kReadersGrace);

    // `plain` was written into the window's _NET_WM_NAME just now; `wmNameAgain` goes into WM_NAME after
    // the delete. A delete that waited for the window already is replaced.
    void defer(WindowId window, const PropertyValue& plain, const std::optional<PropertyValue>& wmNameAgain);
    // Our copy of the window's title goes with the delete.
    void dropKeptTitleWith(WindowId window);
    // The application's title events on the window count from request `since` on.
    void listeningFrom(WindowId window, uint32_t since);

    bool waits(WindowId window) const { return pending_.count(window) != 0; }
    bool empty() const { return pending_.empty(); }
    // The plain title waiting on the window, if one does.
    std::optional<PropertyValue> plainOn(WindowId window) const;
    // When the first waiting delete is due, and the last.
    std::optional<TimePoint> firstDue() const;
    std::optional<TimePoint> lastDue() const;

    // The application set a title property of the window (the event's sequence number tells whether
    // before we listened): a _NET_WM_NAME it set stays, and WM_NAME is not written over its own.
    void titleChanged(WindowId window, TitleProperty property, uint32_t sequence);
    void windowGone(WindowId window) { pending_.erase(window); }
    // The connection was opened again: what the applications set meanwhile is unknown, so a plain title
    // of ours stays, which shows what they set.
    void clear() { pending_.clear(); }

    // The deletes due now, taken out.
    std::vector<Delete> takeDue();
    // Every waiting delete, due or not (on the way out), taken out.
    std::vector<Delete> takeAll();
    // The window is read again (it came to the front): its delete is taken out to be sent now, decided by
    // what it holds. A _NET_WM_NAME that no longer holds our plain title is the application's and stays;
    // `read` becomes what the window holds after the delete. Nothing when no delete waits for it.
    std::optional<Delete> settle(WindowId window, TitleProperties& read);

private:
    struct Pending {
        PropertyValue plain;
        std::optional<PropertyValue> wmNameAgain;
        uint32_t since = 0;
        TimePoint due;
        bool listening = false;        // `since` is set
        bool clientsOwn = false;       // the application has set _NET_WM_NAME since: it stays
        bool wmNameClientsOwn = false; // the application has set WM_NAME since: not written again
        bool dropKeptTitle = false;    // our copy of its title goes with it
    };
    static Delete deleteOf(WindowId window, const Pending& pending);

    Clock clock_;
    std::chrono::milliseconds grace_;
    std::unordered_map<WindowId, Pending> pending_;
};

} // namespace horalume::x11
