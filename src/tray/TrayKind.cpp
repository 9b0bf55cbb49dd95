/*
 * Works out which kind of tray the session offers before any tray icon exists. DetectTrayKind
 * first asks the session bus whether a StatusNotifierWatcher has a host registered, and falls back
 * to Qt's own tray test only when it has not, giving XEmbed or None. NoTrayNotice gives the
 * translated text for the None case.
 */
#include "tray/TrayKind.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusVariant>
#include <QSystemTrayIcon>

namespace horalume {

namespace {
const QString WatcherService = QStringLiteral("org.kde.StatusNotifierWatcher");
const QString WatcherPath = QStringLiteral("/StatusNotifierWatcher");
// A watcher that does not answer within this is as good as none; the start must not hang on it.
constexpr int WatcherTimeoutMs = 2000;
} // namespace

bool StatusNotifierHostRegistered(const QDBusConnection& bus)
{
    // A missing bus, a missing bus interface or an unregistered watcher service each count as no
    // host, and no call is sent.
    if (!bus.isConnected() || !bus.interface() || !bus.interface()->isServiceRegistered(WatcherService))
        return false;
    QDBusMessage get = QDBusMessage::createMethodCall(WatcherService, WatcherPath,
                                                      QStringLiteral("org.freedesktop.DBus.Properties"),
                                                      QStringLiteral("Get"));
    // Properties.Get takes the interface name and then the property name; the watcher's interface
    // is named like its service, so WatcherService fills both roles.
    get << WatcherService << QStringLiteral("IsStatusNotifierHostRegistered");
    const QDBusMessage reply = bus.call(get, QDBus::Block, WatcherTimeoutMs);
    // An error reply, a timeout or an empty reply gives false instead of failing.
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty())
        return false;
    // The property comes wrapped in a D-Bus variant, so it is unwrapped twice before toBool.
    return reply.arguments().first().value<QDBusVariant>().variant().toBool();
}

TrayKind DetectTrayKind()
{
    if (StatusNotifierHostRegistered(QDBusConnection::sessionBus()))
        return TrayKind::StatusNotifier;
    return QSystemTrayIcon::isSystemTrayAvailable() ? TrayKind::XEmbed : TrayKind::None;
}

QString NoTrayNotice()
{
    return QCoreApplication::translate("TrayKind",
        "Horalume found no system tray on this desktop, so its icon and menu cannot be shown.\n\n"
        "The title-bar clock, the alarms and the chimes run as usual.\n\n"
        "To change the settings, choose \"Preferences\" of Horalume in the application menu, or run "
        "\"Horlum /p\". The icon shows up as soon as a system tray is added to the desktop.");
}

} // namespace horalume
