#include "X11WindowSystem.h"

#include "X11Titles.h"
#include "XcbHandles.h"

#include <xcb/xcb.h>

#include <array>
#include <chrono>
#include <cstring>
#include <optional>
#include <unordered_map>
#include <vector>

namespace horalume {

using namespace x11;

namespace {

// Title properties are read up to this many 32-bit units at first (8 KiB); a longer one is fetched whole
// with a second request.
constexpr uint32_t kTitleLongs = 2048;
constexpr uint32_t kClassLongs = 256;
constexpr uint32_t kWindowTypeLongs = 32;
// A title read this recently stands for the window's current title: as the original kept before a first
// write, or as the state a give-back decides on. The clock's calls within one tick are microseconds apart.
constexpr auto kReadFreshFor = std::chrono::milliseconds(250);
// Title reads remembered: the window read last and the window whose title we last wrote or gave back.
constexpr size_t kRememberedReads = 2;
// Windows whose original title is kept; the clock stamps one at a time, so a few are plenty.
constexpr size_t kMaxKeptTitles = 16;
// Depth and breadth of the search for the client window inside a window manager's frame.
constexpr int kMaxFrameDepth = 8;
constexpr size_t kMaxFrameWindows = 256;
// _NET_ACTIVE_WINDOW source indication: a pager or similar tool acting for the user.
constexpr uint32_t kSourcePager = 2;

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
    AtomCount
};

constexpr std::array<const char*, AtomCount> kAtomNames = {
    "_NET_ACTIVE_WINDOW",         "_NET_WM_NAME",
    "UTF8_STRING",                "COMPOUND_TEXT",
    "WM_STATE",                   "_NET_WM_WINDOW_TYPE",
    "_NET_WM_WINDOW_TYPE_DOCK",   "_NET_WM_WINDOW_TYPE_DESKTOP",
    "_NET_WM_WINDOW_TYPE_DIALOG", "_NET_SUPPORTING_WM_CHECK",
};

// A property read: the window may be gone, the property may be absent, or here is its value.
struct PropertyRead {
    bool windowGone = false;
    std::optional<PropertyValue> value;
    uint32_t bytesAfter = 0;
};

} // namespace

struct X11WindowSystem::Impl {
    ConnectionPtr connection;
    xcb_window_t root = XCB_WINDOW_NONE;
    std::array<xcb_atom_t, AtomCount> atoms{};
    TextAtoms textAtoms;

    quint64 roundTrips = 0;
    bool unanswered = false; // requests sent since we last waited for the server

    struct Kept {
        TitleRecord record;
        quint64 order = 0;
    };
    std::unordered_map<WindowId, Kept> kept;
    quint64 keptOrder = 0;

    struct LastRead {
        WindowId window = 0;
        TitleProperties properties;
        std::chrono::steady_clock::time_point at;
    };
    std::vector<LastRead> lastReads; // newest last
    // The window whose title we last wrote or gave back. facts() reads its title along with the facts it
    // was asked for, so the write or give-back that follows in the same tick needs no exchange of its own.
    WindowId watched = 0;

    xcb_connection_t* c() const { return connection.get(); }
    bool alive() const { return connection && xcb_connection_has_error(connection.get()) == 0; }

    void sent() { unanswered = true; }
    void waiting()
    {
        if (unanswered) {
            ++roundTrips;
            unanswered = false;
        }
    }

    // Errors of requests without replies (a write to a window that has just gone) arrive as events; no
    // event is selected on this connection, so everything queued is such an error and is dropped.
    void dropQueuedErrors()
    {
        while (xcb_generic_event_t* event = xcb_poll_for_event(c()))
            std::free(event);
    }

    // Waits for a reply; an error comes back as no reply (and is freed here rather than queued as an event).
    template <typename Reply, typename Cookie>
    XcbPtr<Reply> takeReply(Reply* (*replyOf)(xcb_connection_t*, Cookie, xcb_generic_error_t**), Cookie cookie)
    {
        waiting();
        xcb_generic_error_t* rawError = nullptr;
        XcbPtr<Reply> reply(replyOf(c(), cookie, &rawError));
        ErrorPtr error(rawError);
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
        PropertyRead read;
        if (error) {
            read.windowGone = error->error_code == XCB_WINDOW;
            return read;
        }
        if (!reply) { // the connection broke
            read.windowGone = true;
            return read;
        }
        if (reply->type == XCB_ATOM_NONE)
            return read;
        const auto* data = static_cast<const char*>(xcb_get_property_value(reply.get()));
        const int length = xcb_get_property_value_length(reply.get());
        read.value = PropertyValue{reply->type, reply->format, QByteArray(data, length)};
        read.bytesAfter = reply->bytes_after;
        return read;
    }

    // Reads a property completely: a value longer than the first request asked for is fetched again whole.
    void completeProperty(xcb_window_t window, xcb_atom_t property, PropertyRead& read)
    {
        if (!read.value || read.bytesAfter == 0)
            return;
        const auto total = static_cast<uint32_t>(read.value->bytes.size()) + read.bytesAfter;
        read = takeProperty(requestProperty(window, property, (total + 3) / 4));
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

    // Both title properties; nullopt when the window is gone.
    std::optional<TitleProperties> takeTitle(xcb_window_t window, TitleCookies cookies)
    {
        PropertyRead net = takeProperty(cookies.netWmName);
        PropertyRead wm = takeProperty(cookies.wmName);
        if (net.windowGone || wm.windowGone)
            return std::nullopt;
        completeProperty(window, atoms[NetWmName], net);
        completeProperty(window, XCB_ATOM_WM_NAME, wm);
        if (net.windowGone || wm.windowGone)
            return std::nullopt;
        TitleProperties properties;
        properties.netWmName = std::move(net.value);
        properties.wmName = std::move(wm.value);
        remember(window, properties);
        return properties;
    }

    void remember(WindowId window, const TitleProperties& properties)
    {
        dropRead(window);
        if (lastReads.size() >= kRememberedReads)
            lastReads.erase(lastReads.begin());
        lastReads.push_back(LastRead{window, properties, std::chrono::steady_clock::now()});
    }

    void dropRead(WindowId window)
    {
        std::erase_if(lastReads, [window](const LastRead& read) { return read.window == window; });
    }

    std::optional<TitleProperties> freshRead(WindowId window) const
    {
        const auto now = std::chrono::steady_clock::now();
        for (const LastRead& read : lastReads) {
            if (read.window == window && now - read.at < kReadFreshFor)
                return read.properties;
        }
        return std::nullopt;
    }

    // The window's title properties as they are now: a fresh read when there is one, else from the server.
    std::optional<TitleProperties> currentTitle(WindowId window)
    {
        if (std::optional<TitleProperties> fresh = freshRead(window))
            return fresh;
        return takeTitle(window, requestTitle(window));
    }

    const TitleRecord* recordOf(WindowId window) const
    {
        const auto it = kept.find(window);
        return it == kept.end() ? nullptr : &it->second.record;
    }

    QString titleFrom(WindowId window, const TitleProperties& properties) const
    {
        return EffectiveTitle(properties, recordOf(window), textAtoms);
    }

    void forget(WindowId window)
    {
        kept.erase(window);
        dropRead(window);
        if (watched == window)
            watched = 0;
    }

    bool isNeverStampedType(const PropertyRead& read) const
    {
        if (!read.value || read.value->format != 32)
            return false;
        const auto count = static_cast<size_t>(read.value->bytes.size()) / sizeof(uint32_t);
        for (size_t i = 0; i < count; ++i) {
            uint32_t atom = 0;
            std::memcpy(&atom, read.value->bytes.constData() + i * sizeof(uint32_t), sizeof atom);
            if (atom == atoms[NetWmWindowTypeDock] || atom == atoms[NetWmWindowTypeDesktop]
                || atom == atoms[NetWmWindowTypeDialog]) {
                return true;
            }
        }
        return false;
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

    void writeTitle(xcb_window_t window, const TitleProperties& properties)
    {
        writeProperty(window, atoms[NetWmName], properties.netWmName);
        writeProperty(window, XCB_ATOM_WM_NAME, properties.wmName);
        xcb_flush(c());
        dropRead(window);
    }

    void keep(WindowId window, const TitleProperties& original)
    {
        if (kept.size() >= kMaxKeptTitles) {
            auto oldest = kept.begin();
            for (auto it = kept.begin(); it != kept.end(); ++it) {
                if (it->second.order < oldest->second.order)
                    oldest = it;
            }
            kept.erase(oldest);
        }
        kept[window] = Kept{TitleRecord{original, {}}, ++keptOrder};
    }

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
};

std::unique_ptr<X11WindowSystem> X11WindowSystem::connect()
{
    int screenNumber = 0;
    ConnectionPtr connection(xcb_connect(nullptr, &screenNumber));
    if (!connection || xcb_connection_has_error(connection.get()) != 0)
        return nullptr;

    auto impl = std::make_unique<Impl>();
    xcb_screen_iterator_t screens = xcb_setup_roots_iterator(xcb_get_setup(connection.get()));
    for (int i = 0; i < screenNumber && screens.rem > 0; ++i)
        xcb_screen_next(&screens);
    if (screens.rem <= 0 || !screens.data)
        return nullptr;
    impl->root = screens.data->root;
    impl->connection = std::move(connection);

    // All atoms in one exchange: every request first, then every reply.
    std::array<xcb_intern_atom_cookie_t, AtomCount> cookies{};
    for (size_t i = 0; i < AtomCount; ++i) {
        impl->sent();
        cookies[i] = xcb_intern_atom(impl->c(), 0, static_cast<uint16_t>(std::strlen(kAtomNames[i])),
                                     kAtomNames[i]);
    }
    bool complete = true;
    for (size_t i = 0; i < AtomCount; ++i) {
        XcbPtr<xcb_intern_atom_reply_t> reply = impl->takeReply(xcb_intern_atom_reply, cookies[i]);
        if (reply)
            impl->atoms[i] = reply->atom;
        else
            complete = false;
    }
    if (!complete)
        return nullptr;
    impl->textAtoms = TextAtoms{XCB_ATOM_STRING, impl->atoms[Utf8String], impl->atoms[CompoundText]};
    return std::unique_ptr<X11WindowSystem>(new X11WindowSystem(std::move(impl)));
}

X11WindowSystem::X11WindowSystem(std::unique_ptr<Impl> impl) : d_(std::move(impl)) {}

X11WindowSystem::~X11WindowSystem()
{
    // A server can drop the last requests of a client that disconnects right after sending them, and the
    // last request is usually the title given back on the way out: one round trip makes sure it was read.
    if (d_ && d_->alive()) {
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
    return static_cast<int>(d_->kept.size());
}

bool X11WindowSystem::keepsTitleOf(WindowId window) const
{
    return d_->kept.find(window) != d_->kept.end();
}

WindowId X11WindowSystem::activeWindow()
{
    if (!d_->alive())
        return 0;
    d_->dropQueuedErrors();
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
}

QString X11WindowSystem::className(WindowId window)
{
    if (!d_->alive() || window == 0)
        return {};
    d_->dropQueuedErrors();
    const PropertyRead wmClass = d_->takeProperty(d_->requestProperty(window, XCB_ATOM_WM_CLASS, kClassLongs));
    if (wmClass.windowGone) {
        d_->forget(window);
        return {};
    }
    return wmClass.value ? ClassFromWmClass(wmClass.value->bytes) : QString();
}

bool X11WindowSystem::isNeverStampedKind(WindowId window)
{
    if (!d_->alive() || window == 0)
        return false;
    d_->dropQueuedErrors();
    const PropertyRead type = d_->takeProperty(
        d_->requestProperty(window, d_->atoms[NetWmWindowType], kWindowTypeLongs, XCB_ATOM_ATOM));
    return d_->isNeverStampedType(type);
}

QString X11WindowSystem::title(WindowId window)
{
    if (!d_->alive() || window == 0)
        return {};
    d_->dropQueuedErrors();
    const std::optional<TitleProperties> properties = d_->takeTitle(window, d_->requestTitle(window));
    if (!properties) {
        d_->forget(window);
        return {};
    }
    return d_->titleFrom(window, *properties);
}

WindowFacts X11WindowSystem::facts(WindowId window)
{
    if (!d_->alive() || window == 0)
        return {};
    d_->dropQueuedErrors();
    // Four requests, one exchange.
    const xcb_get_property_cookie_t wmClass = d_->requestProperty(window, XCB_ATOM_WM_CLASS, kClassLongs);
    const xcb_get_property_cookie_t type =
        d_->requestProperty(window, d_->atoms[NetWmWindowType], kWindowTypeLongs, XCB_ATOM_ATOM);
    const Impl::TitleCookies titleCookies = d_->requestTitle(window);
    const WindowId watched = d_->watched != window ? d_->watched : 0;
    const Impl::TitleCookies watchedCookies = watched ? d_->requestTitle(watched) : Impl::TitleCookies{};

    const PropertyRead classRead = d_->takeProperty(wmClass);
    const PropertyRead typeRead = d_->takeProperty(type);
    const std::optional<TitleProperties> properties = d_->takeTitle(window, titleCookies);
    if (watched && !d_->takeTitle(watched, watchedCookies))
        d_->forget(watched);
    if (classRead.windowGone || typeRead.windowGone || !properties) {
        d_->forget(window);
        return {};
    }
    WindowFacts facts;
    facts.className = classRead.value ? ClassFromWmClass(classRead.value->bytes) : QString();
    facts.title = d_->titleFrom(window, *properties);
    facts.neverStamped = d_->isNeverStampedType(typeRead);
    return facts;
}

void X11WindowSystem::setTitle(WindowId window, const QString& title)
{
    if (!d_->alive() || window == 0)
        return;
    d_->dropQueuedErrors();
    if (d_->kept.find(window) == d_->kept.end()) {
        // Keep the properties as they are before our first write, so they can be given back exactly.
        const std::optional<TitleProperties> original = d_->currentTitle(window);
        if (!original) {
            d_->forget(window);
            return;
        }
        d_->keep(window, *original);
    }
    const TitleProperties written = EncodeTitle(title, d_->textAtoms);
    d_->writeTitle(window, written);
    d_->kept[window].record.lastWritten = written;
    d_->watched = window;
}

void X11WindowSystem::giveTitleBack(WindowId window, const QString& savedTitle)
{
    if (!d_->alive() || window == 0)
        return;
    d_->dropQueuedErrors();
    const std::optional<TitleProperties> current = d_->currentTitle(window);
    if (!current) {
        d_->forget(window);
        return;
    }
    const TitleRecord* record = d_->recordOf(window);
    switch (DecideGiveBack(record, *current, savedTitle, d_->textAtoms)) {
    case GiveBack::Nothing:
        break;
    case GiveBack::RestoreOriginal:
        d_->writeTitle(window, record->original);
        break;
    case GiveBack::WriteSaved:
        d_->writeTitle(window, EncodeTitle(savedTitle, d_->textAtoms));
        break;
    }
    // Given back: what we kept is no longer needed; a later write keeps the title of that moment. The
    // clock repeats the give-back while no other window is stamped, so the window stays watched.
    d_->forget(window);
    d_->watched = window;
}

WindowId X11WindowSystem::windowUnderPointer()
{
    if (!d_->alive())
        return 0;
    d_->dropQueuedErrors();
    d_->sent();
    const xcb_query_pointer_cookie_t cookie = xcb_query_pointer(d_->c(), d_->root);
    XcbPtr<xcb_query_pointer_reply_t> pointer = d_->takeReply(xcb_query_pointer_reply, cookie);
    if (!pointer || pointer->child == XCB_WINDOW_NONE)
        return 0;
    return d_->clientWithin(pointer->child);
}

QPoint X11WindowSystem::cursorPosition()
{
    if (!d_->alive())
        return {};
    d_->dropQueuedErrors();
    d_->sent();
    const xcb_query_pointer_cookie_t cookie = xcb_query_pointer(d_->c(), d_->root);
    XcbPtr<xcb_query_pointer_reply_t> pointer = d_->takeReply(xcb_query_pointer_reply, cookie);
    if (!pointer)
        return {};
    return {pointer->root_x, pointer->root_y};
}

void X11WindowSystem::setCursorPosition(const QPoint& position)
{
    if (!d_->alive())
        return;
    d_->dropQueuedErrors();
    d_->sent();
    xcb_warp_pointer(d_->c(), XCB_WINDOW_NONE, d_->root, 0, 0, 0, 0, static_cast<int16_t>(position.x()),
                     static_cast<int16_t>(position.y()));
    xcb_flush(d_->c());
}

void X11WindowSystem::activate(WindowId window)
{
    if (!d_->alive() || window == 0)
        return;
    d_->dropQueuedErrors();
    if (!d_->hasEwmhWindowManager()) {
        // Nobody to ask: raise it and give it the focus ourselves.
        const uint32_t above = XCB_STACK_MODE_ABOVE;
        d_->sent();
        xcb_configure_window(d_->c(), window, XCB_CONFIG_WINDOW_STACK_MODE, &above);
        xcb_set_input_focus(d_->c(), XCB_INPUT_FOCUS_PARENT, window, XCB_CURRENT_TIME);
        xcb_flush(d_->c());
        return;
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
}

std::unique_ptr<WindowSystem> CreateX11WindowSystem()
{
    return X11WindowSystem::connect();
}

} // namespace horalume
