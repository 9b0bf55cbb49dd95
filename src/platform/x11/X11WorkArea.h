#pragma once
#include "platform/DesktopWorkArea.h"

namespace horalume {

// Read on Qt's own X connection for the workspace in _NET_CURRENT_DESKTOP (the first one when that is
// absent or out of range): the work area of each monitor where the window manager publishes them
// (_GTK_WORKAREAS_D<workspace>, as GNOME's and Xfce's do), else the one of _NET_WORKAREA, which spans all
// monitors.
class X11WorkArea final : public DesktopWorkArea {
public:
    QList<QRect> workAreas() override;
};

} // namespace horalume
