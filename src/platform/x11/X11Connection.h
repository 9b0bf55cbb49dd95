#pragma once
#include "platform/WindowSystem.h"
#include "platform/x11/TitleEvents.h"
#include "platform/x11/TitleText.h"
#include "platform/x11/XcbHandles.h"

#include <QtGlobal>

#include <xcb/xcb.h>

#include <array>
#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <utility>
#include <vector>

namespace horalume::x11 {

// The atoms the backend uses, interned once a connection.
enum class Atom : size_t {
    NetActiveWindow,
    NetWmName,
    Utf8String,
    CompoundText,
    WmState,
    NetWmWindowType,
    NetWmWindowTypeDock,
    NetWmWindowTypeDesktop,
    NetWmWindowTypeDialog,
    NetSupportingWmCheck,
    NetSupported,
    NetClientList,
    KeptTitle,
    Count
};

// A property read: the window may be gone, the property may be absent, or here is its value (cut off
// at what was asked for when `bytesAfter` is not 0).
struct PropertyRead {
    bool windowGone = false;
    std::optional<PropertyValue> value;
    uint32_t bytesAfter = 0;
};

class X11Connection;

// A request whose reply is still to come. Taking the reply waits for the server, and counts a round trip
// when requests were waiting for an answer; a reply never taken is discarded.
template <typename Reply, typename Cookie>
class PendingReply {
public:
    using ReplyOf = Reply* (*)(xcb_connection_t*, Cookie, xcb_generic_error_t**);
    PendingReply() = default;
    PendingReply(X11Connection* connection, Cookie cookie, ReplyOf replyOf);
    PendingReply(PendingReply&& other) noexcept { *this = std::move(other); }
    PendingReply& operator=(PendingReply&& other) noexcept
    {
        discard();
        connection_ = std::exchange(other.connection_, nullptr);
        cookie_ = other.cookie_;
        replyOf_ = other.replyOf_;
        generation_ = other.generation_;
        return *this;
    }
    PendingReply(const PendingReply&) = delete;
    PendingReply& operator=(const PendingReply&) = delete;
    ~PendingReply() { discard(); }

    // The reply, or nullptr with the error when the request failed (or the connection broke).
    XcbPtr<Reply> take(ErrorPtr* error = nullptr);

private:
    void discard();

    X11Connection* connection_ = nullptr;
    Cookie cookie_{};
    ReplyOf replyOf_ = nullptr;
    quint64 generation_ = 0; // the connection this was asked on: a reply is never taken from a later one
};

using PropertyReply = PendingReply<xcb_get_property_reply_t, xcb_get_property_cookie_t>;
using TreeReply = PendingReply<xcb_query_tree_reply_t, xcb_query_tree_cookie_t>;
using PointerReply = PendingReply<xcb_query_pointer_reply_t, xcb_query_pointer_cookie_t>;
using FocusReply = PendingReply<xcb_get_input_focus_reply_t, xcb_get_input_focus_cookie_t>;

// The working connection to the X server: it owns the socket, the atoms, the server's largest request and
// the count of round trips. Requests that belong together are sent at once and their replies taken
// afterwards; each request counts itself as waiting for an answer, and taking a reply counts the round
// trip once for all of them. Events read while waiting for a reply go to the event sink at once.
//
// A broken connection is opened again by ready() (after a failure, at most once a second).
class X11Connection {
public:
    using EventSink = std::function<void(const xcb_generic_event_t*)>;

    // Opens (or opens again) the connection to the display named by DISPLAY.
    bool open();
    bool alive() const { return connection_ && xcb_connection_has_error(connection_.get()) == 0; }
    // Failed: it could not be opened again just now; Waiting: it failed less than a second ago.
    enum class Readiness { Ready, Reopened, Failed, Waiting };
    // Ready when the connection works; opened again when it broke (after a failure, at most once a second).
    Readiness ready();

    xcb_window_t root() const { return root_; }
    xcb_atom_t atom(Atom which) const { return atoms_[static_cast<size_t>(which)]; }
    const TextAtoms& textAtoms() const { return textAtoms_; }
    quint64 maxRequestBytes() const { return maxRequestBytes_; }
    // Times a call had to wait for the server while it held requests the server had not yet answered.
    quint64 roundTrips() const { return roundTrips_; }

    void setEventSink(EventSink sink) { sink_ = std::move(sink); }
    // Hands the events xcb holds to the sink; `readSocket` also reads what the server has sent meanwhile
    // (one read at most: asked again, xcb would try another read each time).
    void takeEvents(bool readSocket);

    PropertyReply requestProperty(xcb_window_t window, xcb_atom_t property, uint32_t longs,
                                  xcb_atom_t type = XCB_GET_PROPERTY_TYPE_ANY);
    TreeReply queryTree(xcb_window_t window);
    PointerReply queryPointer();
    FocusReply inputFocus();
    // A property reply taken apart: an error on the window reads as gone.
    static PropertyRead readProperty(PropertyReply& reply);
    PropertyRead property(xcb_window_t window, xcb_atom_t property, uint32_t longs,
                          xcb_atom_t type = XCB_GET_PROPERTY_TYPE_ANY)
    {
        PropertyReply reply = requestProperty(window, property, longs, type);
        return readProperty(reply);
    }

    // Both title properties of a window, read up to the longest title we read, in one exchange; for
    // several windows, all of them in one exchange.
    struct TitleReply {
        PropertyReply netWmName;
        PropertyReply wmName;
    };
    TitleReply requestTitle(xcb_window_t window);
    static TitleRead readTitle(TitleReply& reply);
    std::vector<TitleRead> readTitles(const std::vector<WindowId>& windows);

    // Requests without a reply; the sequence number of the selection is returned.
    uint32_t selectEvents(xcb_window_t window, uint32_t mask);
    void writeProperty(xcb_window_t window, xcb_atom_t property, const std::optional<PropertyValue>& value);
    // The connection for one request without a reply, counted as waiting for an answer.
    xcb_connection_t* sending()
    {
        sent();
        return connection_.get();
    }
    void flush();
    // Waits until the server has read everything sent so far.
    void sync();

private:
    template <typename Reply, typename Cookie>
    friend class PendingReply;
    xcb_connection_t* raw() const { return connection_.get(); }
    void waiting();
    void sent() { unanswered_ = true; }

    quint64 generation_ = 0; // counts the connections opened
    ConnectionPtr connection_;
    xcb_window_t root_ = XCB_WINDOW_NONE;
    std::array<xcb_atom_t, static_cast<size_t>(Atom::Count)> atoms_{};
    TextAtoms textAtoms_;
    quint64 maxRequestBytes_ = 0;
    quint64 roundTrips_ = 0;
    bool unanswered_ = false; // requests sent since we last waited for the server
    EventSink sink_;
    std::optional<std::chrono::steady_clock::time_point> lastFailedOpen_;
};

template <typename Reply, typename Cookie>
PendingReply<Reply, Cookie>::PendingReply(X11Connection* connection, Cookie cookie, ReplyOf replyOf)
    : connection_(connection), cookie_(cookie), replyOf_(replyOf), generation_(connection->generation_)
{
    connection->sent();
}

template <typename Reply, typename Cookie>
XcbPtr<Reply> PendingReply<Reply, Cookie>::take(ErrorPtr* error)
{
    X11Connection* connection = std::exchange(connection_, nullptr);
    if (!connection || !connection->raw() || connection->generation_ != generation_)
        return nullptr;
    connection->waiting();
    xcb_generic_error_t* rawError = nullptr;
    XcbPtr<Reply> reply(replyOf_(connection->raw(), cookie_, &rawError));
    ErrorPtr failed(rawError);
    // Waiting may have read events into xcb's queue: take them in now.
    connection->takeEvents(false);
    if (failed) {
        if (error)
            *error = std::move(failed);
        return nullptr;
    }
    return reply;
}

template <typename Reply, typename Cookie>
void PendingReply<Reply, Cookie>::discard()
{
    if (connection_ && connection_->raw() && connection_->generation_ == generation_)
        xcb_discard_reply(connection_->raw(), cookie_.sequence);
    connection_ = nullptr;
}

} // namespace horalume::x11
