/*
 * Stores and applies the monitor a desktop clock stands on. MonitorKey names the setting,
 * PlaceClockOnMonitor turns a stored position into pixels inside the chosen monitor's work area,
 * and MonitorChoices builds the list the clock menu shows from the current monitors and the stored
 * name.
 */
#include "addons/ClockMonitor.h"

#include <QCoreApplication>

namespace horalume {

SettingKey MonitorKey(const AddOnConfig& config)
{
    // The key is the clock's keyCode followed by "_Monitor", read as text; its empty default
    // stands for the primary monitor.
    return {Sections::AddOns, config.keyCode + QStringLiteral("_Monitor"), ValueKind::Text, QString()};
}

QPoint PlaceClockOnMonitor(const QString& position, const QString& defaultPosition, const MonitorList& monitors,
                           const QString& monitorName, TwipSize window)
{
    const auto monitor = ChosenMonitor(monitors, monitorName);
    const QRect area = monitor ? monitor->workArea : QRect();
    const TwipPoint place = PlaceClockWindow(position, defaultPosition,
                                             {PixelsToTwips(area.width()), PixelsToTwips(area.height())}, window);
    // The twip offset is converted to pixels and shifted by the work area's top-left corner, so a
    // monitor whose area starts at x = 1920 gets x values of 1920 and more.
    return {area.x() + TwipsToPixels(place.left), area.y() + TwipsToPixels(place.top)};
}

QList<MonitorChoice> MonitorChoices(const MonitorList& monitors, const QString& stored)
{
    QList<MonitorChoice> choices;
    // Looked up before the loop because the check at the end needs it.
    const bool storedPresent = MonitorNamed(monitors, stored).has_value();
    choices.append({QString(), QCoreApplication::translate("ClockMenu", "Primary"), stored.isEmpty(), true});
    for (const Monitor& monitor : monitors) {
        // A monitor the window system gives no name cannot be kept by its name.
        if (!monitor.name.isEmpty())
            choices.append({monitor.name, monitor.name, monitor.name == stored, true});
    }
    // A stored monitor that is not connected is added last, checked but marked not present, so the
    // menu still shows it.
    if (!stored.isEmpty() && !storedPresent)
        choices.append({stored, QCoreApplication::translate("ClockMenu", "%1 (not connected)").arg(stored), true,
                        false});
    return choices;
}

} // namespace horalume
