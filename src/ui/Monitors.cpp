/*
 * Chooses a monitor for a window by plain functions over Monitor values, and gathers those values
 * live from Qt's screens. Two optional sources, a published work area and another program's active
 * window, sit in file-scope pointers that the Use functions set and the live readers consult.
 * OpeningMonitor chains the live readers into the choice and always yields a monitor.
 * FollowMonitorChanges ties screen, primary-screen and work-area signals to one callback; the
 * work-area signal is connected only when its source was set beforehand.
 */
#include "ui/Monitors.h"

#include "core/WaylandSession.h"
#include "platform/ActiveWindowPlace.h"
#include "platform/DesktopWorkArea.h"

#include <QApplication>
#include <QCursor>
#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

namespace horalume {

std::optional<Monitor> PrimaryMonitor(const MonitorList& monitors)
{
    for (const Monitor& monitor : monitors) {
        // A monitor marked primary wins wherever it sits in the list.
        if (monitor.primary)
            return monitor;
    }
    if (monitors.isEmpty())
        return std::nullopt;
    return monitors.front();
}

std::optional<Monitor> MonitorNamed(const MonitorList& monitors, const QString& name)
{
    if (name.isEmpty())
        return std::nullopt;
    for (const Monitor& monitor : monitors) {
        if (monitor.name == name)
            return monitor;
    }
    return std::nullopt;
}

std::optional<Monitor> ChosenMonitor(const MonitorList& monitors, const QString& name)
{
    if (auto named = MonitorNamed(monitors, name))
        return named;
    return PrimaryMonitor(monitors);
}

std::optional<Monitor> MonitorAt(const MonitorList& monitors, QPoint point)
{
    for (const Monitor& monitor : monitors) {
        // Where monitors overlap, as mirrored ones do, the first in list order wins.
        if (monitor.geometry.contains(point))
            return monitor;
    }
    return std::nullopt;
}

std::optional<Monitor> MonitorOfRect(const MonitorList& monitors, const QRect& rect)
{
    std::optional<Monitor> best;
    qint64 bestArea = 0;
    for (const Monitor& monitor : monitors) {
        const QRect common = monitor.geometry.intersected(rect);
        // The area is computed in 64 bits, so large rectangles cannot overflow an int product.
        const qint64 area = qint64(common.width()) * common.height();
        // Only a strictly larger area wins, so ties keep the earlier monitor; a rectangle on no
        // monitor leaves none.
        if (!common.isEmpty() && area > bestArea) {
            best = monitor;
            bestArea = area;
        }
    }
    return best;
}

std::optional<Monitor> MonitorForNewWindow(const MonitorList& monitors, std::optional<QPoint> pointer,
                                           std::optional<QRect> activeWindow)
{
    // Preference runs pointer first, then active window, then primary.
    if (pointer) {
        if (auto under = MonitorAt(monitors, *pointer))
            return under;
    }
    if (activeWindow) {
        if (auto holding = MonitorOfRect(monitors, *activeWindow))
            return holding;
    }
    return PrimaryMonitor(monitors);
}

QRect MonitorWorkArea(const QRect& geometry, const QRect& toolkit, const QList<QRect>& published, qreal ratio)
{
    // A ratio of zero or less would divide by zero below, so the toolkit's area stands.
    if (ratio <= 0)
        return toolkit;
    // A monitor's top left corner is the same in both kinds of pixel; its size is not.
    const QRect native(geometry.topLeft(), QSize(qRound(geometry.width() * ratio), qRound(geometry.height() * ratio)));
    QRect free;
    qint64 freeArea = 0;
    // The published area covering most of this monitor is chosen; a single area over the whole
    // desktop works too, since only its part on this monitor counts.
    for (const QRect& area : published) {
        const QRect common = native.intersected(area);
        const qint64 size = qint64(common.width()) * common.height();
        if (!common.isEmpty() && size > freeArea) {
            free = common;
            freeArea = size;
        }
    }
    if (free.isEmpty())
        return toolkit;
    // Each edge is mapped by itself, so rounding never takes the area past the monitor's own edges.
    const QPoint origin = geometry.topLeft();
    const auto logical = [ratio](int nativeOffset) { return qRound(nativeOffset / ratio); };
    // At origin y 0 and ratio 2, a free area from native y 60 to 1079 maps to top 30 and bottom
    // 540 - 1 = 539.
    const QRect mapped(QPoint(origin.x() + logical(free.left() - origin.x()), origin.y() + logical(free.top() - origin.y())),
                       QPoint(origin.x() + logical(free.left() + free.width() - origin.x()) - 1,
                              origin.y() + logical(free.top() + free.height() - origin.y()) - 1));
    // Clipping to the monitor keeps the result on this monitor; if nothing is left, the toolkit's
    // area stands.
    const QRect onMonitor = mapped.intersected(geometry);
    return onMonitor.isEmpty() ? toolkit : onMonitor;
}

namespace {
// Not owned here; null means the source is not used.
DesktopWorkArea* desktopWorkArea = nullptr;
ActiveWindowPlace* activeWindowPlace = nullptr;
} // namespace

void UseDesktopWorkArea(DesktopWorkArea* workArea)
{
    desktopWorkArea = workArea;
}

void UseActiveWindowPlace(ActiveWindowPlace* place)
{
    activeWindowPlace = place;
}

void FollowMonitorChanges(QObject* context, const std::function<void()>& changed)
{
    // A null context or an empty callback connects nothing.
    if (!context || !changed)
        return;
    // The connections of a screen go with it when it is removed.
    auto followScreen = [context, changed](QScreen* screen) {
        // The context is the receiver, so every connection ends when the context is destroyed.
        QObject::connect(screen, &QScreen::geometryChanged, context, changed);
        QObject::connect(screen, &QScreen::availableGeometryChanged, context, changed);
    };
    const auto screens = QGuiApplication::screens();
    for (QScreen* screen : screens)
        followScreen(screen);
    QObject::connect(qGuiApp, &QGuiApplication::screenAdded, context, [followScreen, changed](QScreen* screen) {
        // The new screen is followed before the callback runs, so its later changes reach the
        // callback too.
        followScreen(screen);
        changed();
    });
    QObject::connect(qGuiApp, &QGuiApplication::screenRemoved, context, changed);
    QObject::connect(qGuiApp, &QGuiApplication::primaryScreenChanged, context, changed);
    // Only a source set before this call gets connected.
    if (desktopWorkArea)
        QObject::connect(desktopWorkArea, &DesktopWorkArea::changed, context, changed);
}

MonitorList CurrentMonitors()
{
    MonitorList monitors;
    // The published areas are read once per call and shared by every screen.
    const QList<QRect> published = desktopWorkArea ? desktopWorkArea->workAreas() : QList<QRect>();
    const QScreen* primary = QGuiApplication::primaryScreen();
    const auto screens = QGuiApplication::screens();
    for (const QScreen* screen : screens) {
        const QRect workArea =
            MonitorWorkArea(screen->geometry(), screen->availableGeometry(), published, screen->devicePixelRatio());
        // The primary screen is recognised by pointer identity.
        monitors.append({screen->name(), screen->geometry(), workArea, screen == primary});
    }
    return monitors;
}

std::optional<QPoint> PointerPosition()
{
    // Through XWayland, too, the position is only the last one seen over an X11 window: not the user's.
    if (InWaylandSession())
        return std::nullopt;
    return QCursor::pos();
}

std::optional<QRect> ActiveWindowRect()
{
    const QWidget* active = QApplication::activeWindow();
    // This program's own active window counts only while it is visible; otherwise the outside
    // source, if any, answers.
    if (active && active->isVisible())
        return active->frameGeometry();
    return activeWindowPlace ? activeWindowPlace->activeWindowRect() : std::nullopt;
}

Monitor OpeningMonitor()
{
    const auto monitor = MonitorForNewWindow(CurrentMonitors(), PointerPosition(), ActiveWindowRect());
    if (monitor)
        return *monitor;
    const QRect fallback(0, 0, 1024, 768);
    return {QString(), fallback, fallback, true};
}

} // namespace horalume
