#include "platform/x11/X11WorkArea.h"

#include "platform/x11/QtXcbConnection.h"

#include <vector>

namespace horalume {

namespace {

// The CARDINAL values of a root window property; empty when absent or of another kind.
std::vector<quint32> cardinals(xcb_connection_t* c, xcb_window_t root, xcb_atom_t property)
{
    if (property == XCB_ATOM_NONE)
        return {};
    const x11::XcbPtr<xcb_get_property_reply_t> reply(xcb_get_property_reply(
        c, xcb_get_property(c, 0, root, property, XCB_ATOM_CARDINAL, 0, 1024), nullptr));
    if (!reply || reply->format != 32 || reply->type != XCB_ATOM_CARDINAL)
        return {};
    const auto* values = static_cast<const quint32*>(xcb_get_property_value(reply.get()));
    const int count = xcb_get_property_value_length(reply.get()) / 4;
    return std::vector<quint32>(values, values + count);
}

} // namespace

std::optional<QRect> X11WorkArea::workArea()
{
    xcb_connection_t* c = QtXcbConnection();
    xcb_screen_t* screen = c ? QtXcbScreen(c) : nullptr;
    if (!screen)
        return std::nullopt;
    const std::vector<quint32> areas = cardinals(c, screen->root, InternAtom(c, "_NET_WORKAREA", true));
    if (areas.size() < 4)
        return std::nullopt;
    const std::vector<quint32> current = cardinals(c, screen->root, InternAtom(c, "_NET_CURRENT_DESKTOP", true));
    std::size_t at = 0;
    if (!current.empty() && 4 * (std::size_t(current.front()) + 1) <= areas.size())
        at = 4 * std::size_t(current.front());
    // Values past the 32-bit signed range are nonsense from a broken publisher: no work area then.
    for (std::size_t i = at; i < at + 4; ++i) {
        if (areas[i] > 0x7FFFFFFFu)
            return std::nullopt;
    }
    const QRect area(int(areas[at]), int(areas[at + 1]), int(areas[at + 2]), int(areas[at + 3]));
    if (area.isEmpty())
        return std::nullopt;
    return area;
}

} // namespace horalume
