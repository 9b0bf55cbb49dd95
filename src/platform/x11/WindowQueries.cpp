#include "platform/x11/WindowQueries.h"

#include <cstring>
#include <utility>

namespace horalume::x11 {

namespace {

// Depth and breadth of the search for the client window inside a window manager's frame.
constexpr int kMaxFrameDepth = 8;
constexpr size_t kMaxFrameWindows = 256;
// How far the input focus is climbed towards the top-level window.
constexpr int kMaxFocusClimb = 64;
// _NET_ACTIVE_WINDOW source indication: a pager or similar tool acting for the user.
constexpr uint32_t kSourcePager = 2;

} // namespace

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

WindowId WindowQueries::activeWindow()
{
    const PropertyRead active =
        connection_.property(connection_.root(), connection_.atom(Atom::NetActiveWindow), 1, XCB_ATOM_WINDOW);
    if (active.value) {
        if (active.value->format != 32 || active.value->bytes.size() < 4)
            return 0;
        uint32_t window = 0;
        std::memcpy(&window, active.value->bytes.constData(), sizeof window);
        return window;
    }
    if (!connection_.alive())
        return 0;
    return focusedClient();
}

// The window the user works in without a window manager that names it: the input focus, climbed to the
// window carrying WM_STATE, or to the top-level window when none does.
WindowId WindowQueries::focusedClient()
{
    const xcb_window_t root = connection_.root();
    XcbPtr<xcb_get_input_focus_reply_t> focus = connection_.inputFocus().take();
    if (!focus || focus->focus == XCB_NONE || focus->focus == XCB_INPUT_FOCUS_POINTER_ROOT || focus->focus == root)
        return 0;
    xcb_window_t window = focus->focus;
    for (int depth = 0; depth < kMaxFocusClimb; ++depth) {
        PropertyReply state = connection_.requestProperty(window, connection_.atom(Atom::WmState), 0);
        TreeReply treeReply = connection_.queryTree(window);
        const PropertyRead stateRead = X11Connection::readProperty(state);
        XcbPtr<xcb_query_tree_reply_t> tree = treeReply.take();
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
WindowId WindowQueries::clientWithin(xcb_window_t top)
{
    std::vector<xcb_window_t> level{top};
    size_t visited = 0;
    for (int depth = 0; depth < kMaxFrameDepth && !level.empty(); ++depth) {
        std::vector<PropertyReply> states;
        std::vector<TreeReply> trees;
        for (xcb_window_t window : level) {
            states.push_back(connection_.requestProperty(window, connection_.atom(Atom::WmState), 0));
            trees.push_back(connection_.queryTree(window));
        }
        WindowId found = 0;
        std::vector<xcb_window_t> next;
        for (size_t i = 0; i < level.size(); ++i) {
            const PropertyRead state = X11Connection::readProperty(states[i]);
            XcbPtr<xcb_query_tree_reply_t> tree = trees[i].take();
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

WindowId WindowQueries::windowUnderPointer()
{
    XcbPtr<xcb_query_pointer_reply_t> pointer = connection_.queryPointer().take();
    if (!pointer || pointer->child == XCB_WINDOW_NONE)
        return 0;
    return clientWithin(pointer->child);
}

QPoint WindowQueries::cursorPosition()
{
    XcbPtr<xcb_query_pointer_reply_t> pointer = connection_.queryPointer().take();
    if (!pointer)
        return {};
    return {pointer->root_x, pointer->root_y};
}

void WindowQueries::warpPointer(const QPoint& position)
{
    xcb_warp_pointer(connection_.sending(), XCB_WINDOW_NONE, connection_.root(), 0, 0, 0, 0,
                     static_cast<int16_t>(position.x()), static_cast<int16_t>(position.y()));
    connection_.flush();
}

void WindowQueries::activate(WindowId window)
{
    if (!hasEwmhWindowManager()) {
        // Nobody to ask: raise it and give it the focus ourselves.
        const uint32_t above = XCB_STACK_MODE_ABOVE;
        xcb_configure_window(connection_.sending(), window, XCB_CONFIG_WINDOW_STACK_MODE, &above);
        xcb_set_input_focus(connection_.sending(), XCB_INPUT_FOCUS_PARENT, window, XCB_CURRENT_TIME);
        connection_.flush();
        return;
    }
    xcb_client_message_event_t message{};
    message.response_type = XCB_CLIENT_MESSAGE;
    message.format = 32;
    message.window = window;
    message.type = connection_.atom(Atom::NetActiveWindow);
    message.data.data32[0] = kSourcePager;
    message.data.data32[1] = XCB_CURRENT_TIME;
    message.data.data32[2] = 0;
    xcb_send_event(connection_.sending(), 0, connection_.root(),
                   XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                   reinterpret_cast<const char*>(&message));
    connection_.flush();
}

bool WindowQueries::hasEwmhWindowManager()
{
    return connection_.property(connection_.root(), connection_.atom(Atom::NetSupportingWmCheck), 1).value.has_value();
}

bool WindowQueries::isNeverStampedType(const PropertyRead& read) const
{
    for (uint32_t atom : Uint32s(read)) {
        if (atom == connection_.atom(Atom::NetWmWindowTypeDock) || atom == connection_.atom(Atom::NetWmWindowTypeDesktop)
            || atom == connection_.atom(Atom::NetWmWindowTypeDialog)) {
            return true;
        }
    }
    return false;
}

} // namespace horalume::x11
