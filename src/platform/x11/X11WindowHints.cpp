/*
 * Sets window-manager hints on the program's own windows and asks about the running window
 * manager, all over the X connection Qt already holds. The two marking calls do nothing without a
 * connection or a window. They share one helper: it reads the window's _NET_WM_STATE atom list,
 * appends only the atoms not yet there, and writes the whole list back. The caller then flushes so
 * the write leaves at once. A separate guard sets an environment variable for Qt's X backend and
 * removes it only if it set it itself.
 */
#include "platform/x11/X11WindowHints.h"

#include "platform/x11/QtXcbConnection.h"

#include <QByteArray>
#include <QWindow>

#include <algorithm>
#include <initializer_list>
#include <string>
#include <vector>

namespace horalume {

namespace {

// The constructor checks only whether this is set, not its value.
constexpr char NoSharedMemory[] = "QT_XCB_NO_MITSHM";

// Adds atoms to the window's _NET_WM_STATE, keeping what is there (Qt merges its own into it as well).
void addNetWmStates(xcb_connection_t* c, xcb_window_t id, std::initializer_list<const char*> names)
{
    const xcb_atom_t state = InternAtom(c, "_NET_WM_STATE");
    // Without the state atom there is no property to merge into.
    if (state == XCB_ATOM_NONE)
        return;
    std::vector<xcb_atom_t> atoms;
    // Reads up to 1024 32-bit values from offset 0; when the reply fails the list stays empty and
    // only the new atoms are written.
    const x11::XcbPtr<xcb_get_property_reply_t> current(
        xcb_get_property_reply(c, xcb_get_property(c, 0, id, state, XCB_ATOM_ATOM, 0, 1024), nullptr));
    // A property of another type or format is not kept; the new list replaces it.
    if (current && current->type == XCB_ATOM_ATOM && current->format == 32) {
        const auto* data = static_cast<const xcb_atom_t*>(xcb_get_property_value(current.get()));
        // The length is in bytes, so 12 bytes give 3 atoms.
        atoms.assign(data, data + xcb_get_property_value_length(current.get()) / sizeof(xcb_atom_t));
    }
    for (const char* name : names) {
        const xcb_atom_t atom = InternAtom(c, name);
        // Atoms already present are skipped, so a repeated call leaves one copy of each.
        if (atom != XCB_ATOM_NONE && std::find(atoms.begin(), atoms.end(), atom) == atoms.end())
            atoms.push_back(atom);
    }
    // The count is in atoms, not bytes, because the format is 32.
    xcb_change_property(c, XCB_PROP_MODE_REPLACE, id, state, XCB_ATOM_ATOM, 32, uint32_t(atoms.size()),
                        atoms.data());
}

} // namespace

// Set only when the user has not set it, and setHere_ records that this object set it.
RepaintsInRequestStream::RepaintsInRequestStream()
    : setHere_(!qEnvironmentVariableIsSet(NoSharedMemory))
{
    if (setHere_)
        qputenv(NoSharedMemory, "1");
}

RepaintsInRequestStream::~RepaintsInRequestStream()
{
    // Removes only what the constructor set, so a user's own setting stays.
    if (setHere_)
        qunsetenv(NoSharedMemory);
}

bool X11WindowHints::compositingManagerRunning()
{
    xcb_connection_t* c = QtXcbConnection();
    if (!c)
        return false;
    // The screen number is appended: screen 0 gives _NET_WM_CM_S0.
    const std::string name = "_NET_WM_CM_S" + std::to_string(QtXcbScreenNumber());
    const xcb_atom_t selection = InternAtom(c, name.c_str());
    if (selection == XCB_ATOM_NONE)
        return false;
    const x11::XcbPtr<xcb_get_selection_owner_reply_t> owner(
        xcb_get_selection_owner_reply(c, xcb_get_selection_owner(c, selection), nullptr));
    // A failed request gives no reply and counts as no owner.
    return owner && owner->owner != XCB_WINDOW_NONE;
}

bool X11WindowHints::windowManagerManagesEveryWindowAlike()
{
    xcb_connection_t* c = QtXcbConnection();
    const xcb_screen_t* screen = QtXcbScreen(c);
    if (!screen)
        return false;
    const xcb_atom_t check = InternAtom(c, "_NET_SUPPORTING_WM_CHECK", true);
    const xcb_atom_t name = InternAtom(c, "_NET_WM_NAME", true);
    const xcb_atom_t utf8 = InternAtom(c, "UTF8_STRING", true);
    if (check == XCB_ATOM_NONE || name == XCB_ATOM_NONE || utf8 == XCB_ATOM_NONE)
        return false;
    const x11::XcbPtr<xcb_get_property_reply_t> wm(
        xcb_get_property_reply(c, xcb_get_property(c, 0, screen->root, check, XCB_ATOM_WINDOW, 0, 1), nullptr));
    // Anything but exactly one 32-bit window id answers false.
    if (!wm || wm->format != 32 || xcb_get_property_value_length(wm.get()) != sizeof(xcb_window_t))
        return false;
    const xcb_window_t wmWindow = *static_cast<const xcb_window_t*>(xcb_get_property_value(wm.get()));
    const x11::XcbPtr<xcb_get_property_reply_t> wmName(
        xcb_get_property_reply(c, xcb_get_property(c, 0, wmWindow, name, utf8, 0, 64), nullptr));
    if (!wmName || wmName->format != 8)
        return false;
    const QByteArray text(static_cast<const char*>(xcb_get_property_value(wmName.get())),
                          xcb_get_property_value_length(wmName.get()));
    // Compares bytes exactly, so any other spelling or length answers false.
    return text == "wlroots wm";
}

void X11WindowHints::keepOffTaskbar(QWindow* window)
{
    xcb_connection_t* c = QtXcbConnection();
    if (!c || !window)
        return;
    addNetWmStates(c, xcb_window_t(window->winId()), {"_NET_WM_STATE_SKIP_TASKBAR", "_NET_WM_STATE_SKIP_PAGER"});
    xcb_flush(c);
}

void X11WindowHints::keepOnEveryWorkspace(QWindow* window)
{
    xcb_connection_t* c = QtXcbConnection();
    if (!c || !window)
        return;
    const xcb_window_t id = xcb_window_t(window->winId());
    const xcb_atom_t desktop = InternAtom(c, "_NET_WM_DESKTOP");
    if (desktop != XCB_ATOM_NONE) {
        const uint32_t everyWorkspace = 0xFFFFFFFFu; // every workspace
        xcb_change_property(c, XCB_PROP_MODE_REPLACE, id, desktop, XCB_ATOM_CARDINAL, 32, 1, &everyWorkspace);
    }
    // Written in addition to the desktop property, for managers that read only the state.
    addNetWmStates(c, id, {"_NET_WM_STATE_STICKY"});
    xcb_flush(c);
}

} // namespace horalume
