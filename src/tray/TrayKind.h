#pragma once
#include <QString>

class QDBusConnection;

namespace horalume {

// The kind of tray the session offers, as Qt's tray icon will use it: the StatusNotifierItem protocol on
// the session bus (KDE Plasma, GNOME's AppIndicator extension, XFCE's plugin, Cinnamon, Wayland panels),
// the XEmbed system tray of the X screen (icewm, older panels), or none at all.
enum class TrayKind { StatusNotifier, XEmbed, None };

// Whether a StatusNotifierWatcher on the bus has a host registered: the test Qt makes once, at its first
// tray icon, to choose the StatusNotifierItem protocol for the rest of the run.
bool StatusNotifierHostRegistered(const QDBusConnection& bus);

// Asks before the first tray icon is made, so the answer is the one Qt comes to.
TrayKind DetectTrayKind();

// What the user is told once when no tray was found.
QString NoTrayNotice();

} // namespace horalume
