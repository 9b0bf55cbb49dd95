#pragma once

#include <QList>
#include <QPoint>
#include <QRect>
#include <QString>
#include <functional>
#include <optional>

class QObject;
class QWidget;

namespace horalume {

class ActiveWindowPlace;
class DesktopWorkArea;

// The monitors of the desktop as the window system names them ("eDP-1", "HDMI-1"), with their place on the
// desktop and their work area (the part the panels leave free). The choice of a monitor is made by plain
// functions over these values; only CurrentMonitors() and the pointer readers ask the window system.
struct Monitor {
    QString name;
    QRect geometry;
    QRect workArea;
    bool primary = false;

    bool operator==(const Monitor&) const = default;
};
using MonitorList = QList<Monitor>;

// The monitor marked primary; the first one when none is marked; none for an empty list.
std::optional<Monitor> PrimaryMonitor(const MonitorList& monitors);
// The monitor of that exact name (case-sensitive, as the window system gives it).
std::optional<Monitor> MonitorNamed(const MonitorList& monitors, const QString& name);
// The monitor a window stored with `name` belongs on: that monitor while it is there, otherwise (and for
// an empty name) the primary one.
std::optional<Monitor> ChosenMonitor(const MonitorList& monitors, const QString& name);
// The monitor whose area holds the point.
std::optional<Monitor> MonitorAt(const MonitorList& monitors, QPoint point);
// The monitor that shows the largest part of the rectangle; none when it is on no monitor at all.
std::optional<Monitor> MonitorOfRect(const MonitorList& monitors, const QRect& rect);
// Where a window that opens now belongs: the monitor that holds the pointer; where the pointer cannot be
// read (or lies outside every monitor), the monitor of the active window; otherwise the primary one.
std::optional<Monitor> MonitorForNewWindow(const MonitorList& monitors, std::optional<QPoint> pointer,
                                           std::optional<QRect> activeWindow);

// A monitor's work area from those the window manager publishes (`published`, in the window system's
// pixels, `ratio` of them to a logical pixel; one per monitor, or one over the whole desktop): the part of
// the monitor within the published area that covers most of it. Where none is published, or none leaves
// anything of this monitor, the toolkit's own (`toolkit`) stands.
QRect MonitorWorkArea(const QRect& geometry, const QRect& toolkit, const QList<QRect>& published, qreal ratio);

// Where the work area is read from; none (the default) leaves it to the toolkit, which on X11 keeps it
// only for the monitors it knew at start-up.
void UseDesktopWorkArea(DesktopWorkArea* workArea);
// Where the place of another program's active window is read from; none (the default): this program's
// own active window is the only one known.
void UseActiveWindowPlace(ActiveWindowPlace* place);

// Calls `changed` (on `context`, and never after it is gone) whenever the monitors or their work areas
// may have changed: a monitor added or removed, moved or resized, another primary one, work areas
// published anew. One unplugged monitor makes several such calls; whoever acts on them once takes them
// together.
void FollowMonitorChanges(QObject* context, const std::function<void()>& changed);

// The monitors as the application sees them now (Qt's screens, one for each RandR monitor on X11).
MonitorList CurrentMonitors();
// The pointer's place on the desktop; none where a program cannot read it (a Wayland session, whose
// compositor tells a program of the pointer only while it is over one of its own windows).
std::optional<QPoint> PointerPosition();
// The outer rectangle of the active window: this program's own, else another program's where its place
// can be read (UseActiveWindowPlace); none otherwise.
std::optional<QRect> ActiveWindowRect();
// The monitor a window that opens now goes on (MonitorForNewWindow over the live values). Always a
// monitor: without any screen, a 1024 x 768 one at the origin.
Monitor OpeningMonitor();

} // namespace horalume
