// A foreign X client for the end-to-end tests and the benchmarks: windows of its own with titles of any
// size, made active the way a window manager does, closed, and their ids handed to a new connection; and
// a watch of how fast the title clock follows a change of the active window. Plain xcb.
//
//   x11client     commands from standard input, one a line, fields separated by tabs, one answer line each
//
// Commands:
//   create TITLE CLASS [override]   a mapped top-level window (override: one the window manager leaves
//                                   alone) with WM_NAME TITLE (Latin-1) and WM_CLASS; answers its id
//   bigtitle ID BYTES               sets WM_NAME to BYTES bytes ("Huge " and x's), appended piece by piece
//                                   (no request exceeds the server's largest); answers ok
//   titlelen ID                     the byte lengths of WM_NAME and _NET_WM_NAME (-1 where absent)
//   activate-root ID                writes _NET_ACTIVE_WINDOW on the root window, as a window manager does
//   destroy ID                      destroys the window and waits until the server has done so
//   reuse ID TITLE CLASS            closes this connection (its windows go with it) and opens new ones
//                                   until the server hands out ID again, then creates an override-redirect
//                                   window with that id; answers the id, or "no" after 200 tries
//   focus-latency A B N             with B active, asks the window manager N times to activate A, B, A, ...
//                                   and answers the delays in ms (server time) from its change of
//                                   _NET_ACTIVE_WINDOW to the first write of a title property on the new
//                                   window and on the old one: "stamp=3,2,... back=3,2,..." (-1: none
//                                   within 2 s)
#include <xcb/xcb.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace {

xcb_connection_t* g_connection = nullptr;
xcb_screen_t* g_screen = nullptr;

xcb_atom_t Intern(const char* name)
{
    xcb_intern_atom_reply_t* reply =
        xcb_intern_atom_reply(g_connection, xcb_intern_atom(g_connection, 0, std::strlen(name), name), nullptr);
    const xcb_atom_t atom = reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
    std::free(reply);
    return atom;
}

bool Connect()
{
    int screenNumber = 0;
    g_connection = xcb_connect(nullptr, &screenNumber);
    if (xcb_connection_has_error(g_connection))
        return false;
    xcb_screen_iterator_t screens = xcb_setup_roots_iterator(xcb_get_setup(g_connection));
    for (int i = 0; i < screenNumber && screens.rem; ++i)
        xcb_screen_next(&screens);
    g_screen = screens.data;
    return g_screen != nullptr;
}

// A round trip: everything sent before has been done by the server.
void Sync()
{
    std::free(xcb_get_input_focus_reply(g_connection, xcb_get_input_focus(g_connection), nullptr));
}

uint32_t ParseId(const std::string& text)
{
    return static_cast<uint32_t>(std::strtoul(text.c_str(), nullptr, 0));
}

bool CreateWindow(xcb_window_t window, const std::string& title, const std::string& cls, bool override)
{
    const uint32_t values[] = {g_screen->white_pixel, override ? 1u : 0u, XCB_EVENT_MASK_STRUCTURE_NOTIFY};
    xcb_create_window(g_connection, XCB_COPY_FROM_PARENT, window, g_screen->root, 60, 60, 320, 120, 0,
                      XCB_WINDOW_CLASS_INPUT_OUTPUT, g_screen->root_visual,
                      XCB_CW_BACK_PIXEL | XCB_CW_OVERRIDE_REDIRECT | XCB_CW_EVENT_MASK, values);
    xcb_change_property(g_connection, XCB_PROP_MODE_REPLACE, window, XCB_ATOM_WM_NAME, XCB_ATOM_STRING, 8,
                        title.size(), title.data());
    const std::string wmClass = cls + '\0' + cls + '\0';
    xcb_change_property(g_connection, XCB_PROP_MODE_REPLACE, window, XCB_ATOM_WM_CLASS, XCB_ATOM_STRING, 8,
                        wmClass.size(), wmClass.data());
    const uint32_t hints[9] = {1u, 1u, 0, 0, 0, 0, 0, 0, 0}; // takes the input focus
    xcb_change_property(g_connection, XCB_PROP_MODE_REPLACE, window, XCB_ATOM_WM_HINTS, XCB_ATOM_WM_HINTS, 32, 9,
                        hints);
    xcb_map_window(g_connection, window);
    xcb_flush(g_connection);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (std::chrono::steady_clock::now() < deadline) {
        while (xcb_generic_event_t* event = xcb_poll_for_event(g_connection)) {
            const bool mapped = (event->response_type & 0x7f) == XCB_MAP_NOTIFY
                && reinterpret_cast<xcb_map_notify_event_t*>(event)->window == window;
            std::free(event);
            if (mapped)
                return true;
        }
        if (xcb_connection_has_error(g_connection))
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return false;
}

std::string BigTitle(xcb_window_t window, long bytes)
{
    const long piece = 1L << 20;
    std::string chunk(piece, 'x');
    std::memcpy(chunk.data(), "Huge ", 5);
    long written = 0;
    while (written < bytes) {
        const long size = std::min(piece, bytes - written);
        xcb_change_property(g_connection, written == 0 ? XCB_PROP_MODE_REPLACE : XCB_PROP_MODE_APPEND, window,
                            XCB_ATOM_WM_NAME, XCB_ATOM_STRING, 8, size, chunk.data());
        chunk[0] = chunk[1] = chunk[2] = chunk[3] = chunk[4] = 'x';
        written += size;
        Sync();
    }
    return xcb_connection_has_error(g_connection) ? "broken" : "ok";
}

long PropertyLength(xcb_window_t window, xcb_atom_t property)
{
    xcb_get_property_reply_t* reply = xcb_get_property_reply(
        g_connection, xcb_get_property(g_connection, 0, window, property, XCB_GET_PROPERTY_TYPE_ANY, 0, 0), nullptr);
    const long length = reply && reply->type != XCB_ATOM_NONE ? long(reply->bytes_after) : -1;
    std::free(reply);
    return length;
}

void SetActiveOnRoot(xcb_window_t window)
{
    xcb_change_property(g_connection, XCB_PROP_MODE_REPLACE, g_screen->root, Intern("_NET_ACTIVE_WINDOW"),
                        XCB_ATOM_WINDOW, 32, 1, &window);
    Sync();
}

std::string Reuse(xcb_window_t wanted, const std::string& title, const std::string& cls)
{
    // The server gives a new connection the lowest free client slot, and xcb's first id comes from it:
    // connections that got another slot are kept open until the wanted one is free again.
    std::vector<xcb_connection_t*> spare;
    std::string answer = "no";
    xcb_disconnect(g_connection);
    g_connection = nullptr;
    for (int attempt = 0; attempt < 200 && answer == "no"; ++attempt) {
        if (!Connect())
            break;
        if (xcb_generate_id(g_connection) == wanted) {
            answer = CreateWindow(wanted, title, cls, true) ? std::to_string(wanted) : "no";
            break;
        }
        spare.push_back(g_connection);
        g_connection = nullptr;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    for (xcb_connection_t* connection : spare)
        xcb_disconnect(connection);
    if (!g_connection)
        Connect();
    return answer;
}

std::string FocusLatency(xcb_window_t first, xcb_window_t second, int rounds)
{
    const xcb_atom_t active = Intern("_NET_ACTIVE_WINDOW");
    const xcb_atom_t netWmName = Intern("_NET_WM_NAME");
    const uint32_t mask = XCB_EVENT_MASK_PROPERTY_CHANGE;
    for (xcb_window_t window : {g_screen->root, first, second})
        xcb_change_window_attributes(g_connection, window, XCB_CW_EVENT_MASK, &mask);
    Sync();
    std::ostringstream stamps, backs;
    xcb_window_t from = second;
    for (int round = 0; round < rounds; ++round) {
        const xcb_window_t to = round % 2 == 0 ? first : second;
        from = to == first ? second : first;
        while (xcb_generic_event_t* stale = xcb_poll_for_event(g_connection))
            std::free(stale);
        xcb_client_message_event_t message{};
        message.response_type = XCB_CLIENT_MESSAGE;
        message.format = 32;
        message.window = to;
        message.type = active;
        message.data.data32[0] = 2; // a pager, for the user
        xcb_send_event(g_connection, 0, g_screen->root,
                       XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                       reinterpret_cast<const char*>(&message));
        xcb_flush(g_connection);
        long changed = -1, stamped = -1, givenBack = -1;
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(2);
        while ((changed < 0 || stamped < 0 || givenBack < 0) && std::chrono::steady_clock::now() < deadline) {
            xcb_generic_event_t* event = xcb_poll_for_event(g_connection);
            if (!event) {
                std::this_thread::sleep_for(std::chrono::microseconds(200));
                continue;
            }
            if ((event->response_type & 0x7f) == XCB_PROPERTY_NOTIFY) {
                const auto* change = reinterpret_cast<xcb_property_notify_event_t*>(event);
                const bool title = change->atom == netWmName || change->atom == XCB_ATOM_WM_NAME;
                if (change->window == g_screen->root && change->atom == active && changed < 0)
                    changed = change->time;
                else if (changed >= 0 && title && change->window == to && stamped < 0)
                    stamped = long(change->time) - changed;
                else if (changed >= 0 && title && change->window == from && givenBack < 0)
                    givenBack = long(change->time) - changed;
            }
            std::free(event);
        }
        stamps << (round ? "," : "") << stamped;
        backs << (round ? "," : "") << givenBack;
        std::this_thread::sleep_for(std::chrono::milliseconds(150));
    }
    return "stamp=" + stamps.str() + " back=" + backs.str();
}

std::vector<std::string> Split(const std::string& line)
{
    std::vector<std::string> words;
    std::string word;
    std::istringstream in(line);
    while (std::getline(in, word, '\t'))
        words.push_back(word);
    return words;
}

std::string Run(const std::vector<std::string>& w)
{
    if (w.empty())
        return "usage";
    if (w[0] == "create" && (w.size() == 3 || w.size() == 4)) {
        const xcb_window_t window = xcb_generate_id(g_connection);
        return CreateWindow(window, w[1], w[2], w.size() == 4 && w[3] == "override") ? std::to_string(window) : "no";
    }
    if (w[0] == "bigtitle" && w.size() == 3)
        return BigTitle(ParseId(w[1]), std::atol(w[2].c_str()));
    if (w[0] == "titlelen" && w.size() == 2) {
        const xcb_window_t window = ParseId(w[1]);
        return std::to_string(PropertyLength(window, XCB_ATOM_WM_NAME)) + " "
            + std::to_string(PropertyLength(window, Intern("_NET_WM_NAME")));
    }
    if (w[0] == "activate-root" && w.size() == 2) {
        SetActiveOnRoot(ParseId(w[1]));
        return "ok";
    }
    if (w[0] == "destroy" && w.size() == 2) {
        xcb_destroy_window(g_connection, ParseId(w[1]));
        Sync();
        return "ok";
    }
    if (w[0] == "reuse" && w.size() == 4)
        return Reuse(ParseId(w[1]), w[2], w[3]);
    if (w[0] == "focus-latency" && w.size() == 4)
        return FocusLatency(ParseId(w[1]), ParseId(w[2]), std::atoi(w[3].c_str()));
    return "usage";
}

} // namespace

int main()
{
    if (!Connect()) {
        std::fputs("x11client: cannot open the X display\n", stderr);
        return 3;
    }
    std::string line;
    while (std::getline(std::cin, line)) {
        std::cout << Run(Split(line)) << std::endl;
        if (xcb_connection_has_error(g_connection)) {
            std::fputs("x11client: the X connection broke\n", stderr);
            return 4;
        }
    }
    xcb_disconnect(g_connection);
    return 0;
}
