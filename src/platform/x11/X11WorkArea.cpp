#include "platform/x11/X11WorkArea.h"

#include "platform/x11/QtXcbConnection.h"

#include <QByteArray>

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

// Rectangles of four values each, from `at` on, up to `count` of them; none when one is nonsense (past the
// signed 32-bit range, or empty), which a broken publisher may leave.
static QList<QRect> rectangles(const std::vector<quint32>& values, std::size_t at, std::size_t count)
{
    QList<QRect> found;
    for (std::size_t i = at; i + 4 <= values.size() && found.size() < qsizetype(count); i += 4) {
        for (std::size_t k = i; k < i + 4; ++k) {
            if (values[k] > 0x7FFFFFFFu)
                return {};
        }
        const QRect area(int(values[i]), int(values[i + 1]), int(values[i + 2]), int(values[i + 3]));
        if (area.isEmpty())
            return {};
        found.append(area);
    }
    return found;
}

QList<QRect> X11WorkArea::workAreas()
{
    xcb_connection_t* c = QtXcbConnection();
    xcb_screen_t* screen = c ? QtXcbScreen(c) : nullptr;
    if (!screen)
        return {};
    const std::vector<quint32> current = cardinals(c, screen->root, InternAtom(c, "_NET_CURRENT_DESKTOP", true));
    const std::size_t workspace = current.empty() ? 0 : current.front();
    const QByteArray perMonitor = "_GTK_WORKAREAS_D" + QByteArray::number(qulonglong(workspace));
    const std::vector<quint32> monitors = cardinals(c, screen->root, InternAtom(c, perMonitor.constData(), true));
    if (const QList<QRect> areas = rectangles(monitors, 0, monitors.size() / 4); !areas.isEmpty())
        return areas;
    const std::vector<quint32> whole = cardinals(c, screen->root, InternAtom(c, "_NET_WORKAREA", true));
    const std::size_t at = 4 * (std::size_t(workspace) + 1) <= whole.size() ? 4 * std::size_t(workspace) : 0;
    return rectangles(whole, at, 1);
}

} // namespace horalume
