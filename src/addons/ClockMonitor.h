#pragma once
#include "addons/AddOnConfig.h"
#include "addons/ClockGeometry.h"
#include "ui/Monitors.h"

#include <QList>
#include <QPoint>
#include <QString>

namespace horalume {

// Which monitor a desktop clock stands on. The choice is kept by the monitor's name ("TF_Monitor",
// "HF_Monitor", "CF_Monitor" in section "AddOns"); an empty name means the primary monitor. A clock whose
// monitor is absent stands on the primary one until its own comes back.

SettingKey MonitorKey(const AddOnConfig& config);

// Where the clock's window (size in twips) goes on the desktop, in pixels: the nine-position rule of
// PlaceClockWindow applied within the work area of the chosen monitor (ChosenMonitor), so panels are left
// free. Without any monitor the rule applies to an empty area at the origin.
QPoint PlaceClockOnMonitor(const QString& position, const QString& defaultPosition, const MonitorList& monitors,
                           const QString& monitorName, TwipSize window);

// One item of the clock menu's monitor list.
struct MonitorChoice {
    QString name;    // what is stored when it is chosen; empty for the primary monitor
    QString caption; // what the menu shows
    bool checked = false;
    bool present = true; // false for a stored monitor that is not connected now
};
// "Primary" first, then the monitors in the window system's order (those it gives no name left out); a
// stored monitor that is absent follows them, so the menu still shows the choice the clock returns to.
// The stored one is checked.
QList<MonitorChoice> MonitorChoices(const MonitorList& monitors, const QString& stored);

} // namespace horalume
