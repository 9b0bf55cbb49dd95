#pragma once
#include <QList>
#include <QObject>
#include <QRect>

namespace horalume {

// The parts of the desktop the window manager leaves free of its panels, as it publishes them for the
// workspace shown, in the window system's own pixels: one for each monitor where the manager says so, or
// one rectangle over all monitors. Read when a window is placed, so they are always those of that moment.
class DesktopWorkArea : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
    // Empty where no window manager publishes any (or off X11).
    virtual QList<QRect> workAreas() = 0;

signals:
    // The window manager published them anew, or another workspace is shown.
    void changed();
};

} // namespace horalume
