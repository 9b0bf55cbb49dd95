/*
 * Keeps a second XCB connection that selects only property changes on the root window, and drains
 * its events from the Qt event loop through a socket notifier. A change of _NET_ACTIVE_WINDOW
 * becomes calls_.moved(). A change of _NET_SUPPORTED or _NET_SUPPORTING_WM_CHECK makes
 * updateSupport() read again, on the working connection, whether the window manager publishes the
 * active window. When the listening connection breaks, onReadable() reopens it through start() if
 * calls_.ready() holds; otherwise it calls calls_.lost().
 */
#include "platform/x11/ActiveWindowFollower.h"

#include "platform/x11/WindowQueries.h"

#include <QCoreApplication>

#include <algorithm>
#include <cstdlib>
#include <utility>
#include <vector>

namespace horalume::x11 {

namespace {

// The number of 32-bit values asked for when _NET_SUPPORTED is read.
constexpr uint32_t kAtomListLongs = 1024;

} // namespace

ActiveWindowFollower::ActiveWindowFollower(X11Connection& connection, QObject& context, Calls calls)
    : connection_(connection), context_(context), calls_(std::move(calls))
{
}

void ActiveWindowFollower::stop()
{
    // Without a notifier nothing can still be waiting on the descriptor, so the connection is
    // dropped at once.
    if (!notifier_) {
        watch_.reset();
        return;
    }
    // The notifier may be the one that called us: it goes from the event loop, and its descriptor is
    // closed only then, so a new connection never gets the same descriptor under a live notifier.
    notifier_->setEnabled(false);
    xcb_connection_t* closing = watch_.release();
    // The connection now belongs to the lambda; xcb_disconnect runs only when the notifier object
    // is really destroyed.
    QObject::connect(notifier_, &QObject::destroyed, [closing] { xcb_disconnect(closing); });
    notifier_->deleteLater();
    notifier_ = nullptr;
}

bool ActiveWindowFollower::start()
{
    // Any earlier listening connection is retired first, so start() also serves as a restart.
    stop();
    ConnectionPtr fresh(xcb_connect(nullptr, nullptr));
    if (!fresh || xcb_connection_has_error(fresh.get()) != 0)
        return false;
    const uint32_t mask = XCB_EVENT_MASK_PROPERTY_CHANGE;
    // Only PropertyNotify on the root is selected on this connection; the flush sends the
    // selection before anything waits for events.
    xcb_change_window_attributes(fresh.get(), connection_.root(), XCB_CW_EVENT_MASK, &mask);
    xcb_flush(fresh.get());
    watch_ = std::move(fresh);
    // Without a QCoreApplication no notifier is made, so reportsChanges() stays false and no
    // events are read.
    if (QCoreApplication::instance()) {
        notifier_ = new QSocketNotifier(xcb_get_file_descriptor(watch_.get()), QSocketNotifier::Read, &context_);
        QObject::connect(notifier_, &QSocketNotifier::activated, &context_, [this] { onReadable(); });
    }
    // Support is read only while the working connection is alive; otherwise followsActive_ keeps
    // its last value.
    if (connection_.alive())
        updateSupport();
    return true;
}

void ActiveWindowFollower::updateSupport()
{
    const xcb_window_t root = connection_.root();
    PropertyReply check = connection_.requestProperty(root, connection_.atom(Atom::NetSupportingWmCheck), 1, XCB_ATOM_WINDOW);
    PropertyReply supported =
        connection_.requestProperty(root, connection_.atom(Atom::NetSupported), kAtomListLongs, XCB_ATOM_ATOM);
    const PropertyRead checkRead = X11Connection::readProperty(check);
    const std::vector<uint32_t> names = Uint32s(X11Connection::readProperty(supported));
    // Both are needed: a supporting-WM check property on the root, and _NET_ACTIVE_WINDOW listed
    // in _NET_SUPPORTED.
    followsActive_ = checkRead.value.has_value()
        && std::find(names.begin(), names.end(), connection_.atom(Atom::NetActiveWindow)) != names.end();
}

void ActiveWindowFollower::onReadable()
{
    bool moved = false;
    bool supportChanged = false;
    while (watch_) {
        xcb_generic_event_t* event = xcb_poll_for_event(watch_.get());
        if (!event)
            break;
        // The top bit of response_type marks events sent with SendEvent; masking it lets those
        // count too.
        if ((event->response_type & 0x7F) == XCB_PROPERTY_NOTIFY) {
            const auto* change = reinterpret_cast<const xcb_property_notify_event_t*>(event);
            if (change->atom == connection_.atom(Atom::NetActiveWindow))
                moved = true;
            else if (change->atom == connection_.atom(Atom::NetSupported)
                     || change->atom == connection_.atom(Atom::NetSupportingWmCheck))
                supportChanged = true;
        }
        // Each event from xcb_poll_for_event is the caller's to free.
        std::free(event);
    }
    if (!alive()) {
        // Broken: listen on a fresh one, or learn that the display is gone.
        stop();
        if (!calls_.ready() || !start()) {
            calls_.lost();
            return;
        }
        // Changes made while no connection listened were not seen, so a move is reported anyway.
        moved = true;
    }
    if (supportChanged && calls_.ready()) {
        updateSupport();
        moved = true;
    }
    if (moved)
        calls_.moved();
}

} // namespace horalume::x11
