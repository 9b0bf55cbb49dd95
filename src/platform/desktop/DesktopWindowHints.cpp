/*
 * Reads and sets X11 window manager state through Qt's own xcb connection; off the xcb platform
 * each function returns false or does nothing. Reply owns each xcb reply and frees it with
 * std::free. CompositingManagerRunning asks who owns the _NET_WM_CM_S selection of the default
 * screen. KeepOffTaskbar reads _NET_WM_STATE, appends the skip atoms that are missing and writes
 * the list back.
 */
#include "DesktopWindowHints.h"

#include <QGuiApplication>
#include <QWindow>
#include <QtGui/qguiapplication_platform.h>

#include <xcb/xcb.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace horalume {

namespace {

// xcb replies are allocated with malloc, so they are released with free rather than delete.
struct FreeDeleter {
    void operator()(void* p) const { std::free(p); }
};
template <typename T> using Reply = std::unique_ptr<T, FreeDeleter>;

// Qt's own connection, so that our requests are ordered with the ones Qt sends for the same window.
xcb_connection_t* qtConnection()
{
    if (!qGuiApp || QGuiApplication::platformName() != QLatin1String("xcb"))
        return nullptr;
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    return x11 ? x11->connection() : nullptr;
}

xcb_atom_t internAtom(xcb_connection_t* c, const std::string& name, bool onlyIfExists)
{
    const Reply<xcb_intern_atom_reply_t> reply(
        xcb_intern_atom_reply(c, xcb_intern_atom(c, onlyIfExists, uint16_t(name.size()), name.c_str()), nullptr));
    return reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
}

int defaultScreenNumber()
{
    int screen = 0;
    char* host = nullptr;
    int display = 0;
    // A null name makes xcb_parse_display read $DISPLAY; ":0.1" gives screen 1, and a parse
    // failure falls back to screen 0.
    if (xcb_parse_display(nullptr, &host, &display, &screen) == 0)
        screen = 0;
    std::free(host);
    return screen;
}

} // namespace

bool CompositingManagerRunning()
{
    xcb_connection_t* c = qtConnection();
    if (!c)
        return false;
    const std::string name = "_NET_WM_CM_S" + std::to_string(defaultScreenNumber());
    // onlyIfExists is false, so the server creates the atom when it is absent.
    const xcb_atom_t selection = internAtom(c, name, false);
    if (selection == XCB_ATOM_NONE)
        return false;
    const Reply<xcb_get_selection_owner_reply_t> owner(
        xcb_get_selection_owner_reply(c, xcb_get_selection_owner(c, selection), nullptr));
    return owner && owner->owner != XCB_WINDOW_NONE;
}

void KeepOffTaskbar(QWindow* window)
{
    xcb_connection_t* c = qtConnection();
    if (!c || !window)
        return;
    const xcb_window_t id = xcb_window_t(window->winId());
    const xcb_atom_t state = internAtom(c, "_NET_WM_STATE", false);
    const xcb_atom_t wanted[] = {internAtom(c, "_NET_WM_STATE_SKIP_TASKBAR", false),
                                 internAtom(c, "_NET_WM_STATE_SKIP_PAGER", false)};
    if (state == XCB_ATOM_NONE)
        return;

    std::vector<xcb_atom_t> atoms;
    const Reply<xcb_get_property_reply_t> current(
        xcb_get_property_reply(c, xcb_get_property(c, 0, id, state, XCB_ATOM_ATOM, 0, 1024), nullptr));
    if (current && current->type == XCB_ATOM_ATOM && current->format == 32) {
        const auto* data = static_cast<const xcb_atom_t*>(xcb_get_property_value(current.get()));
        // The value length is in bytes, so it is divided by the atom size to get the count.
        atoms.assign(data, data + xcb_get_property_value_length(current.get()) / sizeof(xcb_atom_t));
    }
    for (xcb_atom_t atom : wanted) {
        if (atom != XCB_ATOM_NONE && std::find(atoms.begin(), atoms.end(), atom) == atoms.end())
            atoms.push_back(atom);
    }
    // Replaces the whole property with the merged list, so the states already set are kept.
    xcb_change_property(c, XCB_PROP_MODE_REPLACE, id, state, XCB_ATOM_ATOM, 32, uint32_t(atoms.size()),
                        atoms.data());
    // xcb_change_property only queues the request; the flush sends it now.
    xcb_flush(c);
}

} // namespace horalume
