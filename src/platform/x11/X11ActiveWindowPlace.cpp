/*
 * Reads the active window's rectangle in root coordinates on Qt's own X connection.
 * _NET_ACTIVE_WINDOW on the root gives the window, and then its size and its translation to the
 * root are asked for together and combined. Any step that finds nothing yields no rectangle.
 */
#include "platform/x11/X11ActiveWindowPlace.h"

#include "platform/x11/QtXcbConnection.h"

namespace horalume {

std::optional<QRect> X11ActiveWindowPlace::activeWindowRect()
{
    xcb_connection_t* c = QtXcbConnection();
    xcb_screen_t* screen = c ? QtXcbScreen(c) : nullptr;
    // Without a connection or a screen the lookup is skipped and NONE ends the call, so later
    // lines can use `screen` unguarded.
    const xcb_atom_t active = screen ? InternAtom(c, "_NET_ACTIVE_WINDOW", true) : xcb_atom_t(XCB_ATOM_NONE);
    if (active == XCB_ATOM_NONE)
        return std::nullopt;
    const x11::XcbPtr<xcb_get_property_reply_t> property(xcb_get_property_reply(
        c, xcb_get_property(c, 0, screen->root, active, XCB_ATOM_WINDOW, 0, 1), nullptr));
    // Only a 32-bit value holding at least one window id (4 bytes) is read; the request asked for
    // one long.
    if (!property || property->format != 32 || xcb_get_property_value_length(property.get()) < 4)
        return std::nullopt;
    const xcb_window_t window = *static_cast<const xcb_window_t*>(xcb_get_property_value(property.get()));
    if (window == XCB_WINDOW_NONE)
        return std::nullopt;
    // Asked together; a window gone meanwhile answers neither, which is no place.
    const xcb_get_geometry_cookie_t size = xcb_get_geometry(c, window);
    // Translating the origin (0,0) to the root gives the window's top-left on the root, which
    // geometry alone (relative to the parent) would not once the window is reparented.
    const xcb_translate_coordinates_cookie_t place = xcb_translate_coordinates(c, window, screen->root, 0, 0);
    const x11::XcbPtr<xcb_get_geometry_reply_t> sizeReply(xcb_get_geometry_reply(c, size, nullptr));
    const x11::XcbPtr<xcb_translate_coordinates_reply_t> placeReply(
        xcb_translate_coordinates_reply(c, place, nullptr));
    // A zero-sized window counts as no place.
    if (!sizeReply || !placeReply || sizeReply->width == 0 || sizeReply->height == 0)
        return std::nullopt;
    return QRect(placeReply->dst_x, placeReply->dst_y, sizeReply->width, sizeReply->height);
}

} // namespace horalume
