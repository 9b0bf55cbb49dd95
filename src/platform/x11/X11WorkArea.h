#pragma once
#include "platform/DesktopWorkArea.h"

#include <QAbstractNativeEventFilter>

#include <xcb/xcb.h>

#include <vector>

namespace horalume {

// The work areas from the values of the root window's properties for the workspace shown: the areas of
// _GTK_WORKAREAS_D<workspace> (`perMonitor`, four values each) where it holds any, else the workspace's
// entry of _NET_WORKAREA (`whole`; its first one when the workspace has none). Empty when the values are
// nonsense (an empty rectangle, a value or a far edge beyond the signed 32-bit range), as a broken
// publisher may leave.
QList<QRect> WorkAreasFromProperties(const std::vector<quint32>& perMonitor, const std::vector<quint32>& whole,
                                     std::size_t workspace);

// Read on Qt's own X connection for the workspace in _NET_CURRENT_DESKTOP (the first one when that is
// absent or out of range): the work area of each monitor where the window manager publishes them
// (_GTK_WORKAREAS_D<workspace>, as GNOME's and Xfce's do), else the one of _NET_WORKAREA, which spans all
// monitors. A change of any of these root window properties comes through Qt's event stream as changed().
class X11WorkArea final : public DesktopWorkArea, public QAbstractNativeEventFilter {
    Q_OBJECT
public:
    explicit X11WorkArea(QObject* parent = nullptr);
    ~X11WorkArea() override;

    QList<QRect> workAreas() override;

    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr* result) override;

private:
    xcb_connection_t* c_ = nullptr; // null off X11
    xcb_window_t root_ = 0;
    xcb_atom_t workArea_ = XCB_ATOM_NONE;
    xcb_atom_t currentDesktop_ = XCB_ATOM_NONE;
    // _GTK_WORKAREAS_D0 ... of the first workspaces; a workspace beyond them has _NET_WORKAREA alone.
    static constexpr int WatchedWorkspaces = 32;
    std::vector<xcb_atom_t> perWorkspace_;
};

} // namespace horalume
