#include "platform/x11/X11WindowSystem.h"

#include "platform/x11/GiveBackPlanning.h"
#include "platform/x11/KeptTitleFormat.h"
#include "platform/x11/TitleRecord.h"
#include "platform/x11/TitleText.h"
#include "platform/x11/XcbHandles.h"

#include <QCoreApplication>
#include <QObject>
#include <QSocketNotifier>
#include <QTimer>

#include <xcb/xcb.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstring>
#include <functional>
#include <optional>
#include <thread>
#include <tuple>
#include <unordered_map>
#include <utility>
#include <vector>

namespace horalume {

using namespace x11;

namespace {

// Titles are read up to kMaxTitleBytes; one byte more tells a longer one apart.
constexpr uint32_t kTitleLongs = kMaxTitleBytes / 4;
// The kept title: both title properties with a few bytes of framing each.
constexpr uint32_t kKeptTitleLongs = (2 * (kMaxTitleBytes + 16) + 8) / 4;
constexpr uint32_t kClassLongs = 256;
constexpr uint32_t kWindowTypeLongs = 32;
constexpr uint32_t kAtomListLongs = 1024;
constexpr uint32_t kClientListLongs = 4096;
// Depth and breadth of the search for the client window inside a window manager's frame.
constexpr int kMaxFrameDepth = 8;
constexpr size_t kMaxFrameWindows = 256;
// _NET_ACTIVE_WINDOW source indication: a pager or similar tool acting for the user.
constexpr uint32_t kSourcePager = 2;
// A broken connection is opened again at most this often.
constexpr auto kReopenPause = std::chrono::seconds(1);
// How long a plain title written into _NET_WM_NAME before its delete stays there, so that window managers
// and compositors that read a property only once the news of its change reaches them (wlroots) find it.
constexpr auto kReadersGrace = std::chrono::milliseconds(400);

// What we select on a followed window, and what stays selected while we write its title ourselves.
constexpr uint32_t kFollowMask = XCB_EVENT_MASK_PROPERTY_CHANGE | XCB_EVENT_MASK_STRUCTURE_NOTIFY;
constexpr uint32_t kQuietMask = XCB_EVENT_MASK_STRUCTURE_NOTIFY;

enum AtomIndex : size_t {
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
    AtomCount
};

constexpr std::array<const char*, AtomCount> kAtomNames = {
    "_NET_ACTIVE_WINDOW",         "_NET_WM_NAME",
    "UTF8_STRING",                "COMPOUND_TEXT",
    "WM_STATE",                   "_NET_WM_WINDOW_TYPE",
    "_NET_WM_WINDOW_TYPE_DOCK",   "_NET_WM_WINDOW_TYPE_DESKTOP",
    "_NET_WM_WINDOW_TYPE_DIALOG", "_NET_SUPPORTING_WM_CHECK",
    "_NET_SUPPORTED",             "_NET_CLIENT_LIST",
    "_HORALUME_OWN_TITLE",
};

// A property read: the window may be gone, the property may be absent, or here is its value (cut off
// at what was asked for when `bytesAfter` is not 0).
struct PropertyRead {
    bool windowGone = false;
    std::optional<PropertyValue> value;
    uint32_t bytesAfter = 0;
};

// Both title properties of a window as read.
struct TitleRead {
    bool windowGone = false;
    bool tooLong = false; // one of them is longer than titles are read: `properties` is cut off
    TitleProperties properties;
};

// Sequence numbers wrap around; `event` came with or after `request` when it is not behind it.
bool SameOrLater(uint32_t event, uint32_t request)
{
    return static_cast<int32_t>(event - request) >= 0;
}

std::vector<uint32_t> Uint32s(const PropertyRead& read)
{
    std::vector<uint32_t> values;
    if (!read.value || read.value->format != 32)
        return values;
    values.resize(static_cast<size_t>(read.value->bytes.size()) / sizeof(uint32_t));
    // An empty list (no clients yet) leaves data() null, which memcpy must not be given even for 0 bytes.
    if (!values.empty())
        std::memcpy(values.data(), read.value->bytes.constData(), values.size() * sizeof(uint32_t));
    return values;
}

} // namespace

struct X11WindowSystem::Impl {
    // The working connection: every request, and the events of the windows we follow. Nothing wakes the
    // program for those events (the window manager answers each title we write with a property of its own
    // on the same window); they are taken in at each call, and reported when the title clock asks.
    ConnectionPtr connection;
    xcb_window_t root = XCB_WINDOW_NONE;
    std::array<xcb_atom_t, AtomCount> atoms{};
    TextAtoms textAtoms;
    quint64 maxRequestBytes = 0;

    quint64 roundTrips = 0;
    bool unanswered = false; // requests sent since we last waited for the server

    // A window whose title we may write: we follow its events from the request numbered `since` on (the
    // latest selection, made again after each of our writes).
    struct Followed {
        uint32_t since = 0;
        std::optional<TitleRecord> record;           // while its title carries our write
        std::optional<TitleProperties> known;        // its title properties as last read or written
        bool retitled = false;                       // the application has set its title since then
        bool keptTitleStale = true;                  // the copy on the window differs from record->clients
    };
    std::unordered_map<WindowId, Followed> followed;
    WindowId factsWindow = 0; // the window facts were read for last
    bool givesBackLeftovers = false;
    std::vector<WindowId> retitled; // to be reported
    std::vector<WindowId> closed;   // to be reported

    // A given-back window whose _NET_WM_NAME holds the plain title we wrote there, to be deleted once the
    // readers of titles have seen it, and its WM_NAME written again after that (unless the application sets
    // either itself meanwhile, from request `since` on).
    struct PendingDelete {
        PropertyValue plain;
        std::optional<PropertyValue> wmNameAgain;
        uint32_t since = 0;
        std::chrono::steady_clock::time_point due;
        bool clientsOwn = false;       // the application has set _NET_WM_NAME since: it stays
        bool wmNameClientsOwn = false; // the application has set WM_NAME since: not written again
        bool dropKeptTitle = false;    // our copy of its title goes with it
    };
    std::unordered_map<WindowId, PendingDelete> pendingDeletes;
    QTimer pendingDeleteTimer;
    bool pendingDeleteTimerSet = false;

    // The listening connection: it selects nothing but the root window's properties, and its socket
    // notifier wakes the program when the window manager names another active window.
    ConnectionPtr watch;
    QObject context; // receiver of the socket notifier and of posted reports
    QSocketNotifier* watchNotifier = nullptr;
    WindowChangeHandler* handler = nullptr;
    bool followsActive = false; // the window manager names the active window on the root
    std::optional<std::chrono::steady_clock::time_point> lastFailedOpen;
    bool displayLostReported = false;

    xcb_connection_t* c() const { return connection.get(); }
    bool alive() const { return connection && xcb_connection_has_error(connection.get()) == 0; }

    // ----- the connections -------------------------------------------------------------------------------

    bool open()
    {
        int screenNumber = 0;
        ConnectionPtr fresh(xcb_connect(nullptr, &screenNumber));
        if (!fresh || xcb_connection_has_error(fresh.get()) != 0)
            return false;
        xcb_screen_iterator_t screens = xcb_setup_roots_iterator(xcb_get_setup(fresh.get()));
        for (int i = 0; i < screenNumber && screens.rem > 0; ++i)
            xcb_screen_next(&screens);
        if (screens.rem <= 0 || !screens.data)
            return false;
        // All atoms in one exchange: every request first, then every reply.
        std::array<xcb_intern_atom_cookie_t, AtomCount> cookies{};
        for (size_t i = 0; i < AtomCount; ++i)
            cookies[i] = xcb_intern_atom(fresh.get(), 0, static_cast<uint16_t>(std::strlen(kAtomNames[i])),
                                         kAtomNames[i]);
        ++roundTrips;
        std::array<xcb_atom_t, AtomCount> interned{};
        for (size_t i = 0; i < AtomCount; ++i) {
            XcbPtr<xcb_intern_atom_reply_t> reply(xcb_intern_atom_reply(fresh.get(), cookies[i], nullptr));
            if (!reply)
                return false;
            interned[i] = reply->atom;
        }
        root = screens.data->root;
        atoms = interned;
        textAtoms = TextAtoms{XCB_ATOM_STRING, atoms[Utf8String], atoms[CompoundText]};
        maxRequestBytes = quint64(xcb_get_maximum_request_length(fresh.get())) * 4;
        connection = std::move(fresh);
        unanswered = false;
        return true;
    }

    // True when the connection works, opening it again when it broke (after a failure, at most once a
    // second). A failure tells the handler that the display is lost.
    bool ready()
    {
        if (alive())
            return true;
        const auto now = std::chrono::steady_clock::now();
        if (lastFailedOpen && now - *lastFailedOpen < kReopenPause)
            return false;
        if (!open()) {
            lastFailedOpen = now;
            reportDisplayLost();
            return false;
        }
        lastFailedOpen.reset();
        resumeAfterReopen();
        return true;
    }

    // Runs a call on a working connection; when the connection breaks during it, once more on a fresh one
    // (what the broken one left half done is looked at again when it is opened).
    template <typename Result, typename Call>
    Result attempt(Result fallback, Call&& call)
    {
        for (int round = 0; round < 2; ++round) {
            if (!ready())
                return fallback;
            Result result = call();
            if (alive())
                return result;
        }
        return fallback;
    }

    // Nothing came while the connection was broken: follow again what we followed, look at what our
    // writes left, and let the handler read the active window anew.
    void resumeAfterReopen()
    {
        // What the applications set while we were away is unknown: a plain title we wrote stays, which shows
        // what they set.
        pendingDeletes.clear();
        std::vector<WindowId> written;
        for (auto& [window, f] : followed) {
            f.since = selectEvents(window, kFollowMask);
            f.known.reset();
            f.retitled = false;
            if (f.record)
                written.push_back(window);
        }
        readFollowed(written, [this](WindowId, Followed& f, const TitleRead& read) {
            MatchLastWrite(*f.record, read.properties);
            takeIn(f, read);
        });
        if (handler) {
            if (!watchAlive())
                openWatch();
            post([this] {
                if (handler)
                    handler->activeWindowChanged();
            });
        }
    }

    void sent() { unanswered = true; }
    void waiting()
    {
        if (unanswered) {
            ++roundTrips;
            unanswered = false;
        }
    }

    // Runs `report` from the event loop, never from inside one of our calls.
    void post(std::function<void()> report)
    {
        if (QCoreApplication::instance())
            QTimer::singleShot(0, &context, std::move(report));
    }

    void reportDisplayLost()
    {
        if (!handler || displayLostReported)
            return;
        displayLostReported = true;
        post([this] {
            if (handler)
                handler->displayLost();
        });
    }

    bool watchAlive() const { return watch && xcb_connection_has_error(watch.get()) == 0; }

    void closeWatch()
    {
        if (!watchNotifier) {
            watch.reset();
            return;
        }
        // The notifier may be the one that called us: it goes from the event loop, and its descriptor is
        // closed only then, so a new connection never gets the same descriptor under a live notifier.
        watchNotifier->setEnabled(false);
        xcb_connection_t* closing = watch.release();
        QObject::connect(watchNotifier, &QObject::destroyed, [closing] { xcb_disconnect(closing); });
        watchNotifier->deleteLater();
        watchNotifier = nullptr;
    }

    // Opens the listening connection, selects the root window's property changes on it and reads what
    // the window manager supports.
    bool openWatch()
    {
        closeWatch();
        ConnectionPtr fresh(xcb_connect(nullptr, nullptr));
        if (!fresh || xcb_connection_has_error(fresh.get()) != 0)
            return false;
        const uint32_t mask = XCB_EVENT_MASK_PROPERTY_CHANGE;
        xcb_change_window_attributes(fresh.get(), root, XCB_CW_EVENT_MASK, &mask);
        xcb_flush(fresh.get());
        watch = std::move(fresh);
        if (QCoreApplication::instance()) {
            watchNotifier = new QSocketNotifier(xcb_get_file_descriptor(watch.get()), QSocketNotifier::Read, &context);
            QObject::connect(watchNotifier, &QSocketNotifier::activated, &context, [this] { onWatchReadable(); });
        }
        if (alive())
            updateSupport();
        return true;
    }

    // Whether the window manager names the active window on the root window.
    void updateSupport()
    {
        const xcb_get_property_cookie_t check = requestProperty(root, atoms[NetSupportingWmCheck], 1, XCB_ATOM_WINDOW);
        const xcb_get_property_cookie_t supported = requestProperty(root, atoms[NetSupported], kAtomListLongs, XCB_ATOM_ATOM);
        const PropertyRead checkRead = takeProperty(check);
        const std::vector<uint32_t> names = Uint32s(takeProperty(supported));
        followsActive = checkRead.value.has_value()
            && std::find(names.begin(), names.end(), atoms[NetActiveWindow]) != names.end();
    }

    void onWatchReadable()
    {
        bool moved = false;
        bool supportChanged = false;
        while (watch) {
            xcb_generic_event_t* event = xcb_poll_for_event(watch.get());
            if (!event)
                break;
            if ((event->response_type & 0x7F) == XCB_PROPERTY_NOTIFY) {
                const auto* change = reinterpret_cast<const xcb_property_notify_event_t*>(event);
                if (change->atom == atoms[NetActiveWindow])
                    moved = true;
                else if (change->atom == atoms[NetSupported] || change->atom == atoms[NetSupportingWmCheck])
                    supportChanged = true;
            }
            std::free(event);
        }
        if (!watchAlive()) {
            // Broken: listen on a fresh one, or learn that the display is gone.
            closeWatch();
            if (!ready() || !openWatch()) {
                reportDisplayLost();
                return;
            }
            moved = true;
        }
        if (supportChanged && ready()) {
            updateSupport();
            moved = true;
        }
        if (moved && handler)
            handler->activeWindowChanged();
    }

    // ----- events of the followed windows ----------------------------------------------------------------

    // Takes in the events xcb holds; `readSocket` also reads what the server has sent meanwhile.
    void takeEvents(bool readSocket)
    {
        if (!connection)
            return;
        // One read of the socket at most: asked again, xcb would try another read each time.
        xcb_generic_event_t* event = readSocket ? xcb_poll_for_event(c()) : xcb_poll_for_queued_event(c());
        while (event) {
            process(event);
            std::free(event);
            event = xcb_poll_for_queued_event(c());
        }
    }

    void process(const xcb_generic_event_t* event)
    {
        const uint8_t type = event->response_type & 0x7F;
        if (type == 0) {
            // Errors of requests without replies: a window we wrote to or selected on has gone.
            const auto* error = reinterpret_cast<const xcb_generic_error_t*>(event);
            if (error->error_code == XCB_WINDOW)
                windowGone(error->resource_id);
            return;
        }
        if (type == XCB_DESTROY_NOTIFY) {
            windowGone(reinterpret_cast<const xcb_destroy_notify_event_t*>(event)->window);
            return;
        }
        if (type != XCB_PROPERTY_NOTIFY)
            return;
        const auto* change = reinterpret_cast<const xcb_property_notify_event_t*>(event);
        const auto pending = pendingDeletes.find(change->window);
        if (pending != pendingDeletes.end() && SameOrLater(event->full_sequence, pending->second.since)) {
            if (change->atom == atoms[NetWmName])
                pending->second.clientsOwn = true;
            else if (change->atom == XCB_ATOM_WM_NAME)
                pending->second.wmNameClientsOwn = true;
        }
        const auto it = followed.find(change->window);
        // A change the server made before our latest write to the window was overwritten by it.
        if (it == followed.end() || !SameOrLater(event->full_sequence, it->second.since))
            return;
        if (change->atom != atoms[NetWmName] && change->atom != XCB_ATOM_WM_NAME)
            return;
        // The application has set its title: that property holds its own value now.
        Followed& f = it->second;
        if (f.record) {
            (change->atom == XCB_ATOM_WM_NAME ? f.record->wmNameOurs : f.record->netWmNameOurs) = false;
            f.keptTitleStale = true;
        }
        f.retitled = true;
        if (handler && std::find(retitled.begin(), retitled.end(), change->window) == retitled.end())
            retitled.push_back(change->window);
    }

    void windowGone(WindowId window)
    {
        pendingDeletes.erase(window);
        if (followed.erase(window) == 0)
            return;
        if (factsWindow == window)
            factsWindow = 0;
        std::erase(retitled, window);
        if (handler)
            closed.push_back(window); // to be reported
    }

    // At the start of a call: what the server has sent about the followed windows since the last one.
    void catchUp() { takeEvents(true); }

    // Tells the handler which followed windows were retitled by their applications or closed.
    void reportChanges()
    {
        std::vector<WindowId> gone = std::exchange(closed, {});
        std::vector<std::tuple<WindowId, QString, bool>> titles;
        readFollowed(std::exchange(retitled, {}), [&](WindowId window, Followed& f, const TitleRead& read) {
            takeIn(f, read);
            titles.emplace_back(window, read.tooLong ? QString() : titleOf(f, read.properties), read.tooLong);
        });
        gone.insert(gone.end(), closed.begin(), closed.end());
        closed.clear();
        if (!handler)
            return;
        for (WindowId window : gone)
            handler->windowClosed(window);
        for (const auto& [window, title, tooLong] : titles)
            handler->titleChanged(window, title, tooLong);
    }

    // ----- requests and replies --------------------------------------------------------------------------

    // Waits for a reply; an error comes back as no reply (and is freed here rather than queued as an event).
    template <typename Reply, typename Cookie>
    XcbPtr<Reply> takeReply(Reply* (*replyOf)(xcb_connection_t*, Cookie, xcb_generic_error_t**), Cookie cookie)
    {
        waiting();
        xcb_generic_error_t* rawError = nullptr;
        XcbPtr<Reply> reply(replyOf(c(), cookie, &rawError));
        ErrorPtr error(rawError);
        // Waiting may have read events into xcb's queue: take them in now.
        takeEvents(false);
        return error ? nullptr : std::move(reply);
    }

    xcb_get_property_cookie_t requestProperty(xcb_window_t window, xcb_atom_t property, uint32_t longs,
                                              xcb_atom_t type = XCB_GET_PROPERTY_TYPE_ANY)
    {
        sent();
        return xcb_get_property(c(), 0, window, property, type, 0, longs);
    }

    PropertyRead takeProperty(xcb_get_property_cookie_t cookie)
    {
        waiting();
        xcb_generic_error_t* rawError = nullptr;
        XcbPtr<xcb_get_property_reply_t> reply(xcb_get_property_reply(c(), cookie, &rawError));
        ErrorPtr error(rawError);
        takeEvents(false);
        PropertyRead read;
        if (error) {
            read.windowGone = error->error_code == XCB_WINDOW;
            return read;
        }
        if (!reply)
            return read; // the connection broke: the caller tries again on a fresh one
        if (reply->type == XCB_ATOM_NONE)
            return read;
        const auto* data = static_cast<const char*>(xcb_get_property_value(reply.get()));
        const int length = xcb_get_property_value_length(reply.get());
        read.value = PropertyValue{reply->type, reply->format, QByteArray(data, length)};
        read.bytesAfter = reply->bytes_after;
        return read;
    }

    struct TitleCookies {
        xcb_get_property_cookie_t netWmName;
        xcb_get_property_cookie_t wmName;
    };

    TitleCookies requestTitle(xcb_window_t window)
    {
        return {requestProperty(window, atoms[NetWmName], kTitleLongs),
                requestProperty(window, XCB_ATOM_WM_NAME, kTitleLongs)};
    }

    TitleRead takeTitle(TitleCookies cookies)
    {
        PropertyRead net = takeProperty(cookies.netWmName);
        PropertyRead wm = takeProperty(cookies.wmName);
        TitleRead read;
        read.windowGone = net.windowGone || wm.windowGone;
        read.tooLong = net.bytesAfter != 0 || wm.bytesAfter != 0;
        read.properties.netWmName = std::move(net.value);
        read.properties.wmName = std::move(wm.value);
        return read;
    }

    // The titles of several windows in one exchange.
    std::vector<TitleRead> readTitles(const std::vector<WindowId>& windows)
    {
        std::vector<TitleCookies> cookies;
        for (WindowId window : windows)
            cookies.push_back(requestTitle(window));
        std::vector<TitleRead> reads;
        for (const TitleCookies& cookie : cookies)
            reads.push_back(takeTitle(cookie));
        return reads;
    }

    // Reads the titles of those of `windows` still followed, in one exchange; a window found gone is
    // dropped, each other one handed to `use` with what was read.
    template <typename Use>
    void readFollowed(const std::vector<WindowId>& windows, Use&& use)
    {
        std::vector<WindowId> still;
        for (WindowId window : windows) {
            if (followed.count(window))
                still.push_back(window);
        }
        const std::vector<TitleRead> reads = readTitles(still);
        for (size_t i = 0; i < still.size(); ++i) {
            const auto it = followed.find(still[i]);
            if (it == followed.end())
                continue;
            if (reads[i].windowGone)
                windowGone(still[i]);
            else
                use(still[i], it->second, reads[i]);
        }
    }

    // What a read tells about a followed window: its title properties as they are now, and for a property
    // the application has set since our write, its own value.
    void takeIn(Followed& f, const TitleRead& read)
    {
        f.retitled = false;
        if (read.tooLong) {
            f.known.reset();
            return;
        }
        f.known = read.properties;
        if (f.record)
            TakeClientsTitle(*f.record, read.properties);
    }

    QString titleOf(const Followed& f, const TitleProperties& properties) const
    {
        return EffectiveTitle(properties, f.record ? &*f.record : nullptr, textAtoms);
    }

    // ----- writes ----------------------------------------------------------------------------------------

    uint32_t selectEvents(xcb_window_t window, uint32_t mask)
    {
        sent();
        return xcb_change_window_attributes(c(), window, XCB_CW_EVENT_MASK, &mask).sequence;
    }

    Followed& follow(WindowId window)
    {
        auto [it, added] = followed.try_emplace(window);
        if (added)
            it->second.since = selectEvents(window, kFollowMask);
        return it->second;
    }

    void unfollow(WindowId window)
    {
        if (followed.erase(window) == 0)
            return;
        selectEvents(window, 0);
        if (factsWindow == window)
            factsWindow = 0;
    }

    void writeProperty(xcb_window_t window, xcb_atom_t property, const std::optional<PropertyValue>& value)
    {
        sent();
        if (!value) {
            xcb_delete_property(c(), window, property);
            return;
        }
        const int unit = value->format / 8;
        const auto units = static_cast<uint32_t>(value->bytes.size() / (unit > 0 ? unit : 1));
        xcb_change_property(c(), XCB_PROP_MODE_REPLACE, window, property, value->type, value->format, units,
                            value->bytes.constData());
    }

    // Gives the title back as `plan` says, to a window that holds `after` once it is done. With
    // `deferDelete`, a delete that must wait for the readers of titles is left pending, and true returned;
    // otherwise every request is sent at once.
    bool writePlan(xcb_window_t window, const GiveBackPlan& plan, const TitleProperties& after,
                   bool deferDelete)
    {
        const std::vector<TitleWrite> writes = GiveBackWrites(plan, after, textAtoms, maxRequestBytes);
        for (size_t i = 0; i < writes.size(); ++i) {
            const TitleWrite& write = writes[i];
            const bool net = write.property == TitleWrite::Property::NetWmName;
            if (deferDelete && write.afterReaders && i > 0 && writes[i - 1].value) {
                PendingDelete& pending = pendingDeletes[window];
                pending = PendingDelete{*writes[i - 1].value, std::nullopt, 0,
                                        std::chrono::steady_clock::now() + kReadersGrace};
                if (i + 1 < writes.size() && writes[i + 1].property == TitleWrite::Property::WmName)
                    pending.wmNameAgain = writes[i + 1].value;
                return true;
            }
            writeProperty(window, net ? atoms[NetWmName] : xcb_atom_t(XCB_ATOM_WM_NAME), write.value);
        }
        return false;
    }

    // Listens for the application's own title on a window with a pending delete, and wakes us when it is due.
    void watchPendingDelete(WindowId window)
    {
        const auto it = pendingDeletes.find(window);
        if (it == pendingDeletes.end())
            return;
        it->second.since = selectEvents(window, kFollowMask);
        schedulePendingDeletes();
    }

    void schedulePendingDeletes()
    {
        if (pendingDeletes.empty() || !QCoreApplication::instance())
            return;
        auto first = std::chrono::steady_clock::time_point::max();
        for (const auto& entry : pendingDeletes)
            first = std::min(first, entry.second.due);
        const auto wait = std::chrono::ceil<std::chrono::milliseconds>(first - std::chrono::steady_clock::now());
        if (!pendingDeleteTimerSet) {
            pendingDeleteTimerSet = true;
            pendingDeleteTimer.setSingleShot(true);
            QObject::connect(&pendingDeleteTimer, &QTimer::timeout, &context, [this] {
                attempt(true, [this] {
                    catchUp();
                    finishPendingDeletes(false);
                    xcb_flush(c());
                    return true;
                });
                schedulePendingDeletes();
            });
        }
        pendingDeleteTimer.start(std::max<qint64>(0, wait.count()));
    }

    // Sends the deletes that are due (all of them with `all`). The application's own _NET_WM_NAME stays.
    void finishPendingDeletes(bool all)
    {
        const auto now = std::chrono::steady_clock::now();
        for (auto it = pendingDeletes.begin(); it != pendingDeletes.end();) {
            if (!all && it->second.due > now) {
                ++it;
                continue;
            }
            const WindowId window = it->first;
            const PendingDelete pending = it->second;
            it = pendingDeletes.erase(it);
            const bool again = !pending.clientsOwn && !pending.wmNameClientsOwn;
            sendPendingDelete(window, !pending.clientsOwn, again ? pending.wmNameAgain : std::nullopt,
                              pending.dropKeptTitle);
        }
    }

    // Deletes our plain _NET_WM_NAME (with `netWmName`), writes `wmNameAgain` into WM_NAME (for the window
    // managers that read it again only then) and deletes our copy of the title (with `keptTitle`), without
    // waking us; then follows the window as before.
    void sendPendingDelete(WindowId window, bool netWmName, const std::optional<PropertyValue>& wmNameAgain,
                           bool keptTitle)
    {
        const auto f = followed.find(window);
        selectEvents(window, f != followed.end() ? kQuietMask : 0);
        if (netWmName)
            writeProperty(window, atoms[NetWmName], std::nullopt);
        if (wmNameAgain)
            writeProperty(window, XCB_ATOM_WM_NAME, wmNameAgain);
        if (keptTitle)
            writeProperty(window, atoms[KeptTitle], std::nullopt);
        if (f != followed.end())
            f->second.since = selectEvents(window, kFollowMask);
    }

    // A window with a pending delete is read again (it came to the front): the delete is sent now, and
    // `read` becomes what the window holds afterwards. A _NET_WM_NAME that no longer holds our plain title
    // is the application's and stays.
    void settlePendingDelete(WindowId window, TitleProperties& read)
    {
        const auto it = pendingDeletes.find(window);
        if (it == pendingDeletes.end())
            return;
        const PendingDelete pending = it->second;
        pendingDeletes.erase(it);
        const bool ours = !pending.clientsOwn && read.netWmName == pending.plain;
        const bool again = ours && !pending.wmNameClientsOwn && read.wmName == pending.wmNameAgain;
        sendPendingDelete(window, ours, again ? pending.wmNameAgain : std::nullopt, pending.dropKeptTitle);
        if (ours)
            read.netWmName.reset();
    }

    // Gives back what a run that ended without giving back left on the window, and drops its kept title.
    // Returns the title properties as they are afterwards.
    TitleProperties giveBackLeftover(WindowId window, const PropertyValue& keptValue, const TitleProperties& current)
    {
        const std::optional<TitleProperties> kept = DecodeKeptTitle(keptValue.bytes);
        const GiveBackPlan plan = kept ? PlanLeftoverGiveBack(*kept, current, textAtoms) : GiveBackPlan{};
        const auto it = followed.find(window);
        if (it != followed.end())
            selectEvents(window, kQuietMask);
        const TitleProperties after = AfterGiveBack(current, plan);
        // A window we follow is the one in front and is stamped at once: what readers see of the give-back
        // does not matter there. Any other shows the given-back title until it comes to the front.
        const bool deferred = writePlan(window, plan, after, it == followed.end());
        writeProperty(window, atoms[KeptTitle], std::nullopt);
        if (it != followed.end())
            it->second.since = selectEvents(window, kFollowMask);
        else if (deferred)
            watchPendingDelete(window);
        xcb_flush(c());
        if (deferred) {
            TitleProperties shown = after;
            shown.netWmName = pendingDeletes[window].plain;
            return shown;
        }
        return after;
    }

    // ----- windows without a window manager's help -------------------------------------------------------

    // The window the user works in without a window manager that names it: the input focus, climbed to
    // the window carrying WM_STATE, or to the top-level window when none does.
    WindowId focusedClient()
    {
        sent();
        const xcb_get_input_focus_cookie_t cookie = xcb_get_input_focus(c());
        XcbPtr<xcb_get_input_focus_reply_t> focus = takeReply(xcb_get_input_focus_reply, cookie);
        if (!focus || focus->focus == XCB_NONE || focus->focus == XCB_INPUT_FOCUS_POINTER_ROOT
            || focus->focus == root) {
            return 0;
        }
        xcb_window_t window = focus->focus;
        for (int depth = 0; depth < 64; ++depth) {
            const xcb_get_property_cookie_t state = requestProperty(window, atoms[WmState], 0);
            sent();
            const xcb_query_tree_cookie_t treeCookie = xcb_query_tree(c(), window);
            const PropertyRead stateRead = takeProperty(state);
            XcbPtr<xcb_query_tree_reply_t> tree = takeReply(xcb_query_tree_reply, treeCookie);
            if (stateRead.windowGone || !tree)
                return 0;
            if (stateRead.value)
                return window;
            if (tree->parent == root || tree->parent == XCB_WINDOW_NONE)
                return window;
            window = tree->parent;
        }
        return 0;
    }

    // The window carrying WM_STATE in the tree of `top` (a window manager's frame holds its client a few
    // levels down), searched level by level with one exchange per level; `top` itself when none does.
    WindowId clientWithin(xcb_window_t top)
    {
        std::vector<xcb_window_t> level{top};
        size_t visited = 0;
        for (int depth = 0; depth < kMaxFrameDepth && !level.empty(); ++depth) {
            std::vector<xcb_get_property_cookie_t> states;
            std::vector<xcb_query_tree_cookie_t> trees;
            for (xcb_window_t window : level) {
                states.push_back(requestProperty(window, atoms[WmState], 0));
                sent();
                trees.push_back(xcb_query_tree(c(), window));
            }
            WindowId found = 0;
            std::vector<xcb_window_t> next;
            for (size_t i = 0; i < level.size(); ++i) {
                const PropertyRead state = takeProperty(states[i]);
                XcbPtr<xcb_query_tree_reply_t> tree = takeReply(xcb_query_tree_reply, trees[i]);
                if (found == 0 && !state.windowGone && state.value)
                    found = level[i];
                if (tree && found == 0) {
                    const xcb_window_t* children = xcb_query_tree_children(tree.get());
                    const int count = xcb_query_tree_children_length(tree.get());
                    // Topmost children first: the one on top is the one seen.
                    for (int k = count - 1; k >= 0 && next.size() + visited < kMaxFrameWindows; --k)
                        next.push_back(children[k]);
                }
            }
            if (found != 0)
                return found;
            visited += level.size();
            level = std::move(next);
        }
        return top;
    }

    bool hasEwmhWindowManager()
    {
        const PropertyRead check = takeProperty(requestProperty(root, atoms[NetSupportingWmCheck], 1));
        return check.value.has_value();
    }

    bool isNeverStampedType(const PropertyRead& read) const
    {
        for (uint32_t atom : Uint32s(read)) {
            if (atom == atoms[NetWmWindowTypeDock] || atom == atoms[NetWmWindowTypeDesktop]
                || atom == atoms[NetWmWindowTypeDialog]) {
                return true;
            }
        }
        return false;
    }
};

std::unique_ptr<X11WindowSystem> X11WindowSystem::connect()
{
    auto impl = std::make_unique<Impl>();
    if (!impl->open())
        return nullptr;
    return std::unique_ptr<X11WindowSystem>(new X11WindowSystem(std::move(impl)));
}

X11WindowSystem::X11WindowSystem(std::unique_ptr<Impl> impl) : d_(std::move(impl)) {}

X11WindowSystem::~X11WindowSystem()
{
    d_->handler = nullptr;
    d_->closeWatch();
    // A title given back on the way out: the readers of titles get their moment before the delete.
    finishGivingBack();
    // A server can drop the last requests of a client that disconnects right after sending them, and the
    // last request is usually the title given back on the way out: one round trip makes sure it was read.
    if (d_->alive()) {
        xcb_flush(d_->c());
        free(xcb_get_input_focus_reply(d_->c(), xcb_get_input_focus(d_->c()), nullptr));
    }
}

bool X11WindowSystem::isConnected() const
{
    return d_->alive();
}

quint64 X11WindowSystem::roundTrips() const
{
    return d_->roundTrips;
}

int X11WindowSystem::keptTitleCount() const
{
    return static_cast<int>(std::count_if(d_->followed.begin(), d_->followed.end(),
                                          [](const auto& entry) { return entry.second.record.has_value(); }));
}

bool X11WindowSystem::keepsTitleOf(WindowId window) const
{
    const auto it = d_->followed.find(window);
    return it != d_->followed.end() && it->second.record.has_value();
}

void X11WindowSystem::setChangeHandler(WindowChangeHandler* handler)
{
    d_->handler = handler;
    if (!handler) {
        d_->closeWatch();
        return;
    }
    if (d_->ready() && !d_->openWatch())
        d_->reportDisplayLost();
}

bool X11WindowSystem::reportsActiveWindowChanges() const
{
    return d_->handler && d_->watchNotifier && d_->followsActive && d_->watchAlive() && d_->alive();
}

void X11WindowSystem::reportWindowChanges()
{
    d_->attempt(true, [this] {
        d_->catchUp();
        d_->reportChanges();
        return true;
    });
}

void X11WindowSystem::stopFollowing()
{
    d_->attempt(true, [this] {
        d_->catchUp();
        std::vector<WindowId> unneeded;
        for (const auto& [window, f] : d_->followed) {
            if (!f.record)
                unneeded.push_back(window);
        }
        for (WindowId window : unneeded)
            d_->unfollow(window);
        d_->retitled.clear();
        d_->closed.clear();
        xcb_flush(d_->c());
        return true;
    });
}

WindowId X11WindowSystem::activeWindow()
{
    return d_->attempt(WindowId(0), [this]() -> WindowId {
        d_->catchUp();
        const PropertyRead active =
            d_->takeProperty(d_->requestProperty(d_->root, d_->atoms[NetActiveWindow], 1, XCB_ATOM_WINDOW));
        if (active.value) {
            if (active.value->format != 32 || active.value->bytes.size() < 4)
                return 0;
            uint32_t window = 0;
            std::memcpy(&window, active.value->bytes.constData(), sizeof window);
            return window;
        }
        if (!d_->alive())
            return 0;
        return d_->focusedClient();
    });
}

QString X11WindowSystem::className(WindowId window)
{
    if (window == 0)
        return {};
    return d_->attempt(QString(), [&]() -> QString {
        d_->catchUp();
        const PropertyRead wmClass = d_->takeProperty(d_->requestProperty(window, XCB_ATOM_WM_CLASS, kClassLongs));
        if (wmClass.windowGone) {
            d_->windowGone(window);
            return {};
        }
        return wmClass.value ? ClassFromWmClass(wmClass.value->bytes) : QString();
    });
}

bool X11WindowSystem::isNeverStampedKind(WindowId window)
{
    if (window == 0)
        return false;
    return d_->attempt(false, [&] {
        d_->catchUp();
        const PropertyRead type = d_->takeProperty(
            d_->requestProperty(window, d_->atoms[NetWmWindowType], kWindowTypeLongs, XCB_ATOM_ATOM));
        return d_->isNeverStampedType(type);
    });
}

QString X11WindowSystem::title(WindowId window)
{
    if (window == 0)
        return {};
    return d_->attempt(QString(), [&]() -> QString {
        d_->catchUp();
        const TitleRead read = d_->takeTitle(d_->requestTitle(window));
        if (read.windowGone) {
            d_->windowGone(window);
            return {};
        }
        if (read.tooLong)
            return {};
        const auto it = d_->followed.find(window);
        return it != d_->followed.end() ? d_->titleOf(it->second, read.properties)
                                         : ShownTitle(read.properties, d_->textAtoms);
    });
}

WindowFacts X11WindowSystem::facts(WindowId window)
{
    if (window == 0)
        return {};
    return d_->attempt(WindowFacts{}, [&]() -> WindowFacts {
        d_->catchUp();
        if (d_->factsWindow != window) {
            const WindowId previous = d_->factsWindow;
            d_->factsWindow = window;
            const auto it = d_->followed.find(previous);
            if (it != d_->followed.end() && !it->second.record)
                d_->unfollow(previous);
        }
        // Follow first, then read: a title set after the read comes as an event.
        const bool ours = d_->follow(window).record.has_value();
        // A window given back a moment ago still carries our copy of its title: no leftover of another run.
        const bool givenBackLately = d_->pendingDeletes.count(window) != 0;
        const bool askKept = d_->givesBackLeftovers && !ours && !givenBackLately;
        // One exchange for everything.
        const xcb_get_property_cookie_t wmClass = d_->requestProperty(window, XCB_ATOM_WM_CLASS, kClassLongs);
        const xcb_get_property_cookie_t type =
            d_->requestProperty(window, d_->atoms[NetWmWindowType], kWindowTypeLongs, XCB_ATOM_ATOM);
        const Impl::TitleCookies titleCookies = d_->requestTitle(window);
        const xcb_get_property_cookie_t kept = askKept
            ? d_->requestProperty(window, d_->atoms[KeptTitle], kKeptTitleLongs)
            : xcb_get_property_cookie_t{};

        const PropertyRead classRead = d_->takeProperty(wmClass);
        const PropertyRead typeRead = d_->takeProperty(type);
        TitleRead titleRead = d_->takeTitle(titleCookies);
        const PropertyRead keptRead = askKept ? d_->takeProperty(kept) : PropertyRead{};
        if (!d_->alive())
            return {};
        auto it = d_->followed.find(window);
        if (classRead.windowGone || typeRead.windowGone || titleRead.windowGone || it == d_->followed.end()) {
            d_->windowGone(window);
            return {};
        }
        if (givenBackLately) {
            d_->settlePendingDelete(window, titleRead.properties);
            it = d_->followed.find(window);
        } else if (keptRead.value && keptRead.bytesAfter == 0 && !titleRead.tooLong && !it->second.record) {
            // An earlier run stamped this window and never gave it back: give it back before anything else.
            titleRead.properties = d_->giveBackLeftover(window, *keptRead.value, titleRead.properties);
            it = d_->followed.find(window);
            if (it == d_->followed.end())
                return {};
        }
        d_->takeIn(it->second, titleRead);
        WindowFacts facts;
        facts.className = classRead.value ? ClassFromWmClass(classRead.value->bytes) : QString();
        facts.titleTooLong = titleRead.tooLong;
        facts.title = titleRead.tooLong ? QString() : d_->titleOf(it->second, titleRead.properties);
        facts.neverStamped = d_->isNeverStampedType(typeRead);
        return facts;
    });
}

void X11WindowSystem::setTitle(WindowId window, const QString& title)
{
    if (window == 0)
        return;
    d_->attempt(true, [&] {
        // What the server has sent up to now: a title the application set a moment ago, also while the clock
        // composed this one, must not be overwritten. One read of the socket and no round trip, so a title
        // set while this write travels to the server is still lost to it.
        d_->takeEvents(true);
        if (d_->follow(window).retitled)
            return true; // its own new title stands; it is reported, and the clock decides again with it
        if (d_->pendingDeletes.count(window))
            d_->followed[window].known.reset(); // what it holds now decides whether the plain title is ours
        if (!d_->followed[window].known) {
            // Not read since it was followed: read it now.
            TitleRead read = d_->takeTitle(d_->requestTitle(window));
            if (!d_->alive())
                return false;
            if (read.windowGone) {
                d_->windowGone(window);
                return true;
            }
            d_->settlePendingDelete(window, read.properties);
            const auto it = d_->followed.find(window);
            if (read.tooLong || it == d_->followed.end())
                return true; // never stamped
            d_->takeIn(it->second, read);
        }
        Impl::Followed& f = d_->followed[window];
        const bool writeKept = !f.record || f.keptTitleStale;
        const TitleProperties written = EncodeTitle(title, d_->textAtoms);
        const TitleRecord record = RecordOfWrite(f.record ? &*f.record : nullptr, *f.known, written);
        const QByteArray kept = writeKept ? EncodeKeptTitle(record.clients) : QByteArray();
        if (!FitsRequest(written.netWmName->bytes.size(), d_->maxRequestBytes)
            || !FitsRequest(written.wmName->bytes.size(), d_->maxRequestBytes)
            || !FitsRequest(kept.size(), d_->maxRequestBytes)) {
            return true; // a title the server cannot take is not written at all
        }
        // Our own writes must not wake us: property events on the window are off while we write.
        d_->selectEvents(window, kQuietMask);
        d_->writeProperty(window, d_->atoms[NetWmName], written.netWmName);
        d_->writeProperty(window, XCB_ATOM_WM_NAME, written.wmName);
        if (writeKept)
            d_->writeProperty(window, d_->atoms[KeptTitle], PropertyValue{d_->atoms[KeptTitle], 8, kept});
        f.since = d_->selectEvents(window, kFollowMask);
        xcb_flush(d_->c());
        // Kept even when the connection broke meanwhile: opened again, what the window shows is compared
        // with this write.
        f.record = record;
        f.keptTitleStale = false;
        f.known = written;
        return true;
    });
}

void X11WindowSystem::giveTitleBack(WindowId window)
{
    if (window == 0)
        return;
    d_->attempt(true, [&] {
        d_->takeEvents(true);
        const auto it = d_->followed.find(window);
        if (it == d_->followed.end())
            return true;
        const std::optional<TitleRecord> record = it->second.record;
        d_->selectEvents(window, 0);
        bool deferred = false;
        if (record) {
            // What the record keeps as the client's own is what each property holds afterwards.
            deferred = d_->writePlan(window, PlanGiveBack(*record), record->clients, true);
            if (deferred)
                d_->pendingDeletes[window].dropKeptTitle = true; // a crash meanwhile is repaired by the next run
            else
                d_->writeProperty(window, d_->atoms[KeptTitle], std::nullopt);
        }
        xcb_flush(d_->c());
        // Forgotten only once the server has it: when the connection broke, the next one does it again.
        if (d_->alive()) {
            d_->followed.erase(window);
            if (d_->factsWindow == window)
                d_->factsWindow = 0;
            if (deferred) {
                d_->watchPendingDelete(window);
                xcb_flush(d_->c());
            }
        }
        return true;
    });
}

void X11WindowSystem::finishGivingBack()
{
    d_->pendingDeleteTimer.stop();
    if (d_->pendingDeletes.empty() || !d_->alive())
        return;
    auto last = std::chrono::steady_clock::now();
    for (const auto& entry : d_->pendingDeletes)
        last = std::max(last, entry.second.due);
    xcb_flush(d_->c());
    std::this_thread::sleep_until(last);
    d_->catchUp();
    d_->finishPendingDeletes(true);
    xcb_flush(d_->c());
}

void X11WindowSystem::giveBackLeftoverTitles()
{
    d_->givesBackLeftovers = true;
    d_->attempt(true, [this] {
        d_->catchUp();
        // Every top-level window, and the clients the window manager lists (they live inside its frames).
        d_->sent();
        const xcb_query_tree_cookie_t treeCookie = xcb_query_tree(d_->c(), d_->root);
        const xcb_get_property_cookie_t clientsCookie =
            d_->requestProperty(d_->root, d_->atoms[NetClientList], kClientListLongs, XCB_ATOM_WINDOW);
        XcbPtr<xcb_query_tree_reply_t> tree = d_->takeReply(xcb_query_tree_reply, treeCookie);
        std::vector<uint32_t> windows = Uint32s(d_->takeProperty(clientsCookie));
        if (tree) {
            const xcb_window_t* children = xcb_query_tree_children(tree.get());
            windows.insert(windows.end(), children, children + xcb_query_tree_children_length(tree.get()));
        }
        std::sort(windows.begin(), windows.end());
        windows.erase(std::unique(windows.begin(), windows.end()), windows.end());

        std::vector<xcb_get_property_cookie_t> keptCookies;
        for (uint32_t window : windows)
            keptCookies.push_back(d_->requestProperty(window, d_->atoms[KeptTitle], kKeptTitleLongs));
        std::vector<std::pair<WindowId, PropertyValue>> carrying;
        for (size_t i = 0; i < windows.size(); ++i) {
            PropertyRead kept = d_->takeProperty(keptCookies[i]);
            if (kept.value && kept.bytesAfter == 0 && !d_->followed.count(windows[i]))
                carrying.emplace_back(windows[i], std::move(*kept.value));
        }
        std::vector<WindowId> ids;
        for (const auto& entry : carrying)
            ids.push_back(entry.first);
        const std::vector<TitleRead> titles = d_->readTitles(ids);
        if (!d_->alive())
            return false;
        for (size_t i = 0; i < carrying.size(); ++i) {
            if (titles[i].windowGone)
                continue;
            if (titles[i].tooLong) {
                // Not a stamp of ours: only the kept copy goes.
                d_->writeProperty(carrying[i].first, d_->atoms[KeptTitle], std::nullopt);
                continue;
            }
            d_->giveBackLeftover(carrying[i].first, carrying[i].second, titles[i].properties);
        }
        xcb_flush(d_->c());
        return true;
    });
}

WindowId X11WindowSystem::windowUnderPointer()
{
    return d_->attempt(WindowId(0), [this]() -> WindowId {
        d_->catchUp();
        d_->sent();
        const xcb_query_pointer_cookie_t cookie = xcb_query_pointer(d_->c(), d_->root);
        XcbPtr<xcb_query_pointer_reply_t> pointer = d_->takeReply(xcb_query_pointer_reply, cookie);
        if (!pointer || pointer->child == XCB_WINDOW_NONE)
            return 0;
        return d_->clientWithin(pointer->child);
    });
}

QPoint X11WindowSystem::cursorPosition()
{
    return d_->attempt(QPoint(), [this]() -> QPoint {
        d_->catchUp();
        d_->sent();
        const xcb_query_pointer_cookie_t cookie = xcb_query_pointer(d_->c(), d_->root);
        XcbPtr<xcb_query_pointer_reply_t> pointer = d_->takeReply(xcb_query_pointer_reply, cookie);
        if (!pointer)
            return {};
        return {pointer->root_x, pointer->root_y};
    });
}

void X11WindowSystem::setCursorPosition(const QPoint& position)
{
    d_->attempt(true, [&] {
        d_->catchUp();
        d_->sent();
        xcb_warp_pointer(d_->c(), XCB_WINDOW_NONE, d_->root, 0, 0, 0, 0, static_cast<int16_t>(position.x()),
                         static_cast<int16_t>(position.y()));
        xcb_flush(d_->c());
        return true;
    });
}

void X11WindowSystem::activate(WindowId window)
{
    if (window == 0)
        return;
    d_->attempt(true, [&] {
        d_->catchUp();
        if (!d_->hasEwmhWindowManager()) {
            // Nobody to ask: raise it and give it the focus ourselves.
            const uint32_t above = XCB_STACK_MODE_ABOVE;
            d_->sent();
            xcb_configure_window(d_->c(), window, XCB_CONFIG_WINDOW_STACK_MODE, &above);
            xcb_set_input_focus(d_->c(), XCB_INPUT_FOCUS_PARENT, window, XCB_CURRENT_TIME);
            xcb_flush(d_->c());
            return true;
        }
        xcb_client_message_event_t message{};
        message.response_type = XCB_CLIENT_MESSAGE;
        message.format = 32;
        message.window = window;
        message.type = d_->atoms[NetActiveWindow];
        message.data.data32[0] = kSourcePager;
        message.data.data32[1] = XCB_CURRENT_TIME;
        message.data.data32[2] = 0;
        d_->sent();
        xcb_send_event(d_->c(), 0, d_->root,
                       XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                       reinterpret_cast<const char*>(&message));
        xcb_flush(d_->c());
        return true;
    });
}

std::unique_ptr<WindowSystem> CreateX11WindowSystem()
{
    return X11WindowSystem::connect();
}

} // namespace horalume
