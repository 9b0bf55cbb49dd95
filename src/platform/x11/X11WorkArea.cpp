#include "platform/x11/X11WorkArea.h"

#include "platform/x11/QtXcbConnection.h"

#include <QByteArray>
#include <QCoreApplication>

#include <algorithm>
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

// Rectangles of four values each, from `at` on, up to `count` of them; none when one is nonsense (a value or
// a far edge past the signed 32-bit range, or empty), which a broken publisher may leave.
static QList<QRect> rectangles(const std::vector<quint32>& values, std::size_t at, std::size_t count)
{
    QList<QRect> found;
    for (std::size_t i = at; i + 4 <= values.size() && found.size() < qsizetype(count); i += 4) {
        for (std::size_t k = i; k < i + 4; ++k) {
            if (values[k] > 0x7FFFFFFFu)
                return {};
        }
        // Its far edges, too, must be coordinates.
        if (quint64(values[i]) + values[i + 2] > 0x7FFFFFFFu || quint64(values[i + 1]) + values[i + 3] > 0x7FFFFFFFu)
            return {};
        const QRect area(static_cast<int>(values[i]), static_cast<int>(values[i + 1]), static_cast<int>(values[i + 2]),
                         static_cast<int>(values[i + 3]));
        if (area.isEmpty())
            return {};
        found.append(area);
    }
    return found;
}

QList<QRect> WorkAreasFromProperties(const std::vector<quint32>& perMonitor, const std::vector<quint32>& whole,
                                     std::size_t workspace)
{
    if (const QList<QRect> areas = rectangles(perMonitor, 0, perMonitor.size() / 4); !areas.isEmpty())
        return areas;
    const std::size_t at = workspace < whole.size() / 4 ? 4 * workspace : 0;
    return rectangles(whole, at, 1);
}

X11WorkArea::X11WorkArea(QObject* parent)
    : DesktopWorkArea(parent)
{
    xcb_connection_t* c = QtXcbConnection();
    xcb_screen_t* screen = c ? QtXcbScreen(c) : nullptr;
    if (!screen)
        return;
    c_ = c;
    root_ = screen->root;
    workArea_ = InternAtom(c, "_NET_WORKAREA");
    currentDesktop_ = InternAtom(c, "_NET_CURRENT_DESKTOP");
    // One name per workspace; asked together, so the start waits for one answer.
    std::vector<xcb_intern_atom_cookie_t> cookies;
    for (int workspace = 0; workspace < WatchedWorkspaces; ++workspace) {
        const QByteArray name = "_GTK_WORKAREAS_D" + QByteArray::number(workspace);
        cookies.push_back(xcb_intern_atom(c, 0, uint16_t(name.size()), name.constData()));
    }
    for (const xcb_intern_atom_cookie_t cookie : cookies) {
        const x11::XcbPtr<xcb_intern_atom_reply_t> reply(xcb_intern_atom_reply(c, cookie, nullptr));
        perWorkspace_.push_back(reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE));
    }
    // Qt listens to the root window's properties already; make sure of it without taking Qt's other
    // events away (the event mask is per client, so ours is Qt's).
    const x11::XcbPtr<xcb_get_window_attributes_reply_t> attributes(
        xcb_get_window_attributes_reply(c, xcb_get_window_attributes(c, root_), nullptr));
    const uint32_t mask = attributes ? attributes->your_event_mask : 0;
    if (!(mask & XCB_EVENT_MASK_PROPERTY_CHANGE)) {
        const uint32_t wanted = mask | XCB_EVENT_MASK_PROPERTY_CHANGE;
        xcb_change_window_attributes(c, root_, XCB_CW_EVENT_MASK, &wanted);
        xcb_flush(c);
    }
    QCoreApplication::instance()->installNativeEventFilter(this);
}

X11WorkArea::~X11WorkArea()
{
    if (c_ && QCoreApplication::instance())
        QCoreApplication::instance()->removeNativeEventFilter(this);
}

QList<QRect> X11WorkArea::workAreas()
{
    if (!c_)
        return {};
    const std::vector<quint32> current = cardinals(c_, root_, currentDesktop_);
    const std::size_t workspace = current.empty() ? 0 : current.front();
    const xcb_atom_t perMonitor = workspace < perWorkspace_.size() ? perWorkspace_[workspace] : xcb_atom_t(XCB_ATOM_NONE);
    return WorkAreasFromProperties(cardinals(c_, root_, perMonitor), cardinals(c_, root_, workArea_), workspace);
}

bool X11WorkArea::nativeEventFilter(const QByteArray& eventType, void* message, qintptr*)
{
    if (!c_ || eventType != "xcb_generic_event_t")
        return false;
    const auto* event = static_cast<const xcb_generic_event_t*>(message);
    if ((event->response_type & 0x7F) != XCB_PROPERTY_NOTIFY)
        return false;
    const auto* notify = reinterpret_cast<const xcb_property_notify_event_t*>(event);
    if (notify->window != root_)
        return false;
    if (notify->atom == workArea_ || notify->atom == currentDesktop_
        || std::find(perWorkspace_.begin(), perWorkspace_.end(), notify->atom) != perWorkspace_.end())
        emit changed();
    return false; // Qt and others still see it
}

} // namespace horalume

#include "moc_X11WorkArea.cpp"
