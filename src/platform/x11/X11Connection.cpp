/*
 * Opens and keeps the xcb connection, interns every atom in one batch, and builds the pending
 * requests whose replies are taken later through PendingReply. Requests that expect a reply, and
 * those sent through sending(), mark the connection as holding unanswered requests; taking a reply
 * calls waiting(), which counts one round trip for the whole batch. readProperty and readTitle
 * turn replies into PropertyRead and TitleRead, and read a BadWindow error as a gone window.
 * open() bumps the generation, so replies asked on an earlier connection are never taken from a
 * later one.
 */
#include "platform/x11/X11Connection.h"

#include <cstdlib>
#include <cstring>

namespace horalume::x11 {

namespace {

// Indexed by Atom: the order must match the enum exactly, since interned[i] gets the reply for
// kAtomNames[i].
constexpr std::array<const char*, static_cast<size_t>(Atom::Count)> kAtomNames = {
    "_NET_ACTIVE_WINDOW",         "_NET_WM_NAME",
    "UTF8_STRING",                "COMPOUND_TEXT",
    "WM_STATE",                   "_NET_WM_WINDOW_TYPE",
    "_NET_WM_WINDOW_TYPE_DOCK",   "_NET_WM_WINDOW_TYPE_DESKTOP",
    "_NET_WM_WINDOW_TYPE_DIALOG", "_NET_SUPPORTING_WM_CHECK",
    "_NET_SUPPORTED",             "_NET_CLIENT_LIST",
    "_HORALUME_OWN_TITLE",
};

// Titles are read up to kMaxTitleBytes; one byte more tells a longer one apart.
constexpr uint32_t kTitleLongs = kMaxTitleBytes / 4;
// A broken connection is opened again at most this often.
constexpr auto kReopenPause = std::chrono::seconds(1);

} // namespace

bool X11Connection::open()
{
    int screenNumber = 0;
    // screenNumber receives the default screen named by DISPLAY, which picks the root below.
    ConnectionPtr fresh(xcb_connect(nullptr, &screenNumber));
    if (!fresh || xcb_connection_has_error(fresh.get()) != 0)
        return false;
    xcb_screen_iterator_t screens = xcb_setup_roots_iterator(xcb_get_setup(fresh.get()));
    // Walks to that screen; a number beyond the screens leaves rem at 0, and the open fails.
    for (int i = 0; i < screenNumber && screens.rem > 0; ++i)
        xcb_screen_next(&screens);
    if (screens.rem <= 0 || !screens.data)
        return false;
    // All atoms in one exchange: every request first, then every reply.
    std::array<xcb_intern_atom_cookie_t, kAtomNames.size()> cookies{};
    for (size_t i = 0; i < kAtomNames.size(); ++i)
        cookies[i] = xcb_intern_atom(fresh.get(), 0, static_cast<uint16_t>(std::strlen(kAtomNames[i])),
                                     kAtomNames[i]);
    // One round trip for the whole batch of atom requests.
    ++roundTrips_;
    // Atoms go into a local array and the members change only after every reply has arrived, so a
    // failed reopen leaves the previous state as it was.
    decltype(atoms_) interned{};
    for (size_t i = 0; i < kAtomNames.size(); ++i) {
        XcbPtr<xcb_intern_atom_reply_t> reply(xcb_intern_atom_reply(fresh.get(), cookies[i], nullptr));
        if (!reply)
            return false;
        interned[i] = reply->atom;
    }
    root_ = screens.data->root;
    atoms_ = interned;
    textAtoms_ = TextAtoms{XCB_ATOM_STRING, atom(Atom::Utf8String), atom(Atom::CompoundText)};
    // The server gives its limit in 4-byte units; for example, 65535 units is 262140 bytes.
    maxRequestBytes_ = quint64(xcb_get_maximum_request_length(fresh.get())) * 4;
    connection_ = std::move(fresh);
    // A new generation makes each PendingReply from the old connection return nothing and skip
    // xcb_discard_reply.
    ++generation_;
    // Requests sent on the old connection are not waiting on this one.
    unanswered_ = false;
    return true;
}

X11Connection::Readiness X11Connection::ready()
{
    if (alive())
        return Readiness::Ready;
    const auto now = std::chrono::steady_clock::now();
    // A failure at time t followed by a call at t+0.4s returns Waiting; from t+1s on, open is
    // tried again.
    if (lastFailedOpen_ && now - *lastFailedOpen_ < kReopenPause)
        return Readiness::Waiting;
    if (!open()) {
        lastFailedOpen_ = now;
        return Readiness::Failed;
    }
    lastFailedOpen_.reset();
    return Readiness::Reopened;
}

void X11Connection::takeEvents(bool readSocket)
{
    if (!connection_)
        return;
    // Only the first poll may read the socket; the loop drains only xcb's queue, so one call reads
    // at most once.
    xcb_generic_event_t* event = readSocket ? xcb_poll_for_event(raw()) : xcb_poll_for_queued_event(raw());
    while (event) {
        if (sink_)
            sink_(event);
        // Each event xcb returns is allocated for the caller and freed here; the sink only borrows
        // it.
        std::free(event);
        event = xcb_poll_for_queued_event(raw());
    }
}

void X11Connection::waiting()
{
    // One round trip covers any number of requests sent since the last wait; a second take in the
    // same batch finds unanswered_ false and counts nothing.
    if (unanswered_) {
        ++roundTrips_;
        unanswered_ = false;
    }
}

PropertyReply X11Connection::requestProperty(xcb_window_t window, xcb_atom_t property, uint32_t longs,
                                             xcb_atom_t type)
{
    return {this, xcb_get_property(raw(), 0, window, property, type, 0, longs), &xcb_get_property_reply};
}

TreeReply X11Connection::queryTree(xcb_window_t window)
{
    return {this, xcb_query_tree(raw(), window), &xcb_query_tree_reply};
}

PointerReply X11Connection::queryPointer()
{
    return {this, xcb_query_pointer(raw(), root_), &xcb_query_pointer_reply};
}

FocusReply X11Connection::inputFocus()
{
    return {this, xcb_get_input_focus(raw()), &xcb_get_input_focus_reply};
}

PropertyRead X11Connection::readProperty(PropertyReply& pending)
{
    ErrorPtr error;
    XcbPtr<xcb_get_property_reply_t> reply = pending.take(&error);
    PropertyRead read;
    if (error) {
        // Only a BadWindow error marks the window gone; any other error reads as an absent
        // property.
        read.windowGone = error->error_code == XCB_WINDOW;
        return read;
    }
    // A reply of type NONE means the window has no such property.
    if (!reply || reply->type == XCB_ATOM_NONE)
        return read; // absent, or the connection broke: the caller tries again on a fresh one
    const auto* data = static_cast<const char*>(xcb_get_property_value(reply.get()));
    const int length = xcb_get_property_value_length(reply.get());
    read.value = PropertyValue{reply->type, reply->format, QByteArray(data, length)};
    // Non-zero when the value was longer than the longs asked for.
    read.bytesAfter = reply->bytes_after;
    return read;
}

X11Connection::TitleReply X11Connection::requestTitle(xcb_window_t window)
{
    // Both requests go out before either reply is waited on.
    return {requestProperty(window, atom(Atom::NetWmName), kTitleLongs),
            requestProperty(window, XCB_ATOM_WM_NAME, kTitleLongs)};
}

TitleRead X11Connection::readTitle(TitleReply& reply)
{
    PropertyRead net = readProperty(reply.netWmName);
    PropertyRead wm = readProperty(reply.wmName);
    TitleRead read;
    read.windowGone = net.windowGone || wm.windowGone;
    // Either property running past the longs asked for marks the title as too long.
    read.tooLong = net.bytesAfter != 0 || wm.bytesAfter != 0;
    read.properties.netWmName = std::move(net.value);
    read.properties.wmName = std::move(wm.value);
    return read;
}

std::vector<TitleRead> X11Connection::readTitles(const std::vector<WindowId>& windows)
{
    std::vector<TitleReply> replies;
    // All requests go out first, then all replies are taken: one round trip for any number of
    // windows, with reads in the order of `windows`.
    for (WindowId window : windows)
        replies.push_back(requestTitle(window));
    std::vector<TitleRead> reads;
    for (TitleReply& reply : replies)
        reads.push_back(readTitle(reply));
    return reads;
}

uint32_t X11Connection::selectEvents(xcb_window_t window, uint32_t mask)
{
    return xcb_change_window_attributes(sending(), window, XCB_CW_EVENT_MASK, &mask).sequence;
}

void X11Connection::writeProperty(xcb_window_t window, xcb_atom_t property,
                                  const std::optional<PropertyValue>& value)
{
    if (!value) {
        xcb_delete_property(sending(), window, property);
        return;
    }
    const int unit = value->format / 8;
    // The count is in units of the format: 8 bytes at format 32 are 2 units, and a format below 8
    // counts bytes.
    const auto units = static_cast<uint32_t>(value->bytes.size() / (unit > 0 ? unit : 1));
    xcb_change_property(sending(), XCB_PROP_MODE_REPLACE, window, property, value->type, value->format, units,
                        value->bytes.constData());
}

void X11Connection::flush()
{
    if (connection_)
        xcb_flush(raw());
}

void X11Connection::sync()
{
    if (!alive())
        return;
    xcb_flush(raw());
    // The server answers GetInputFocus only after it has processed every earlier request; the
    // reply itself is freed unused.
    std::free(xcb_get_input_focus_reply(raw(), xcb_get_input_focus(raw()), nullptr));
}

} // namespace horalume::x11
