#pragma once
#include "platform/AlarmNotifier.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QHash>

class QDBusPendingCallWatcher;

namespace horalume {

// Alarm notifications through org.freedesktop.Notifications on the session bus: urgency critical, no
// expiry, the actions "ok" and "snooze". Every call is asynchronous. A notification is known by the id its
// Notify reply gave and by the unique bus name that sent that reply: ActionInvoked and NotificationClosed
// count only from that name and for such ids, so no other program on the bus can press a popup's buttons.
// A body is escaped where the service reads markup in it, so the alarm's text shows as it was typed.
class DBusAlarmNotifier final : public AlarmNotifier {
    Q_OBJECT
public:
    explicit DBusAlarmNotifier(QDBusConnection bus = QDBusConnection::sessionBus(), QObject* parent = nullptr);

    quint64 announce(const AlarmNotice& notice) override;
    void withdraw(quint64 handle) override;

    // The program's icon, named as the icon theme knows it.
    static constexpr const char* IconName = "horlum";

private slots:
    void actionInvoked(uint id, const QString& action, const QDBusMessage& message);
    void notificationClosed(uint id, uint reason, const QDBusMessage& message);

private:
    struct Shown {
        uint id = 0;     // the service's id, 0 while its answer is awaited
        QString sender;  // the unique name that answered Notify
        bool withdrawn = false;
    };
    void notify(quint64 handle, const AlarmNotice& notice, bool markup);
    void notified(quint64 handle, QDBusPendingCallWatcher* watcher);
    void close(const Shown& shown);
    // The handle of the notification `id` shown by `sender`; 0 for any other.
    quint64 handleOf(uint id, const QString& sender) const;

    QDBusConnection bus_;
    QHash<quint64, Shown> shown_;
    quint64 lastHandle_ = 0;
};

} // namespace horalume
