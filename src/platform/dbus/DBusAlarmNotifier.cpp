/*
 * Shows each alarm as a desktop notification in two asynchronous steps. announce hands out a
 * handle at once and asks for the service's capabilities. notify then sends Notify, with the body
 * escaped when the service reads markup, and notified records the returned id and the unique name
 * that replied. shown_ maps each handle to that state: a withdraw that comes before the id is
 * known only sets withdrawn, and notified closes the popup once the id arrives. Incoming
 * ActionInvoked and NotificationClosed signals go back to a handle through handleOf and become
 * okChosen or snoozeChosen, or drop the entry.
 */
#include "platform/dbus/DBusAlarmNotifier.h"

#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QVariantMap>

namespace horalume {

namespace {
const QString kService = QStringLiteral("org.freedesktop.Notifications");
const QString kPath = QStringLiteral("/org/freedesktop/Notifications");
const QString kInterface = QStringLiteral("org.freedesktop.Notifications");
const QString kOkAction = QStringLiteral("ok");
const QString kSnoozeAction = QStringLiteral("snooze");
constexpr uchar kUrgencyCritical = 2;
constexpr int kNeverExpires = 0;
} // namespace

DBusAlarmNotifier::DBusAlarmNotifier(QDBusConnection bus, QObject* parent)
    : AlarmNotifier(parent)
    , bus_(std::move(bus))
{
    // With no bus no signals are subscribed; announce still hands out handles but shows nothing.
    if (!bus_.isConnected())
        return;
    // From any sender here; each signal is matched against the name that answered our Notify.
    bus_.connect(QString(), kPath, kInterface, QStringLiteral("ActionInvoked"), this,
                 SLOT(actionInvoked(uint, QString, QDBusMessage)));
    bus_.connect(QString(), kPath, kInterface, QStringLiteral("NotificationClosed"), this,
                 SLOT(notificationClosed(uint, uint, QDBusMessage)));
}

quint64 DBusAlarmNotifier::announce(const AlarmNotice& notice)
{
    // Handles start at 1 and only grow, so 0 stays free as handleOf's "none". A handle is returned
    // even when nothing will be shown.
    const quint64 handle = ++lastHandle_;
    if (!bus_.isConnected())
        return handle;
    // Entered before any reply arrives, so a withdraw that comes while the capabilities are being
    // asked is recorded as withdrawn rather than lost.
    shown_.insert(handle, Shown{});
    // Whether the body is read as markup decides how the text goes in.
    const QDBusMessage ask = QDBusMessage::createMethodCall(kService, kPath, kInterface,
                                                            QStringLiteral("GetCapabilities"));
    auto* watcher = new QDBusPendingCallWatcher(bus_.asyncCall(ask), this);
    // notice is captured by value, so the caller's copy need not live until the reply.
    connect(watcher, &QDBusPendingCallWatcher::finished, this, [this, handle, notice](QDBusPendingCallWatcher* w) {
        w->deleteLater();
        const QDBusPendingReply<QStringList> reply = *w;
        if (reply.isError() || !shown_.contains(handle) || shown_.value(handle).withdrawn) {
            shown_.remove(handle); // no service, or the popup has gone meanwhile: nothing to show
            return;
        }
        notify(handle, notice, reply.value().contains(QStringLiteral("body-markup")));
    });
    return handle;
}

void DBusAlarmNotifier::notify(quint64 handle, const AlarmNotice& notice, bool markup)
{
    QDBusMessage call = QDBusMessage::createMethodCall(kService, kPath, kInterface, QStringLiteral("Notify"));
    const QVariantMap hints{
        {QStringLiteral("urgency"), QVariant::fromValue(kUrgencyCritical)},
        {QStringLiteral("desktop-entry"), QStringLiteral("horalume")},
    };
    const QStringList actions{kOkAction, notice.okCaption, kSnoozeAction, notice.snoozeCaption};
    // Notify's arguments in order: application name, replaces-id 0 for a new notification, icon,
    // summary, body, actions as key and caption pairs, hints, and an expiry timeout of 0, which
    // means never.
    call << QStringLiteral("Horalume") << uint(0) << QString::fromLatin1(IconName) << notice.summary
         << (markup ? notice.body.toHtmlEscaped() : notice.body) << actions << hints << kNeverExpires;
    auto* watcher = new QDBusPendingCallWatcher(bus_.asyncCall(call), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this,
            [this, handle](QDBusPendingCallWatcher* w) { notified(handle, w); });
}

void DBusAlarmNotifier::notified(quint64 handle, QDBusPendingCallWatcher* watcher)
{
    watcher->deleteLater();
    const QDBusPendingReply<uint> reply = *watcher;
    const auto it = shown_.find(handle);
    if (it == shown_.end())
        return;
    // An id of 0 names no notification, so the entry is dropped and later signals or withdraw find
    // nothing.
    if (reply.isError() || reply.value() == 0) {
        shown_.erase(it);
        return;
    }
    it->id = reply.value();
    // The reply's sender is the service's unique name, which handleOf checks against every later
    // signal.
    it->sender = reply.reply().service();
    // A withdraw that came while Notify was pending is carried out now.
    if (it->withdrawn) {
        close(*it);
        shown_.erase(it);
    }
}

void DBusAlarmNotifier::withdraw(quint64 handle)
{
    const auto it = shown_.find(handle);
    if (it == shown_.end())
        return;
    // An id of 0 means Notify, or the capabilities query before it, has not answered yet.
    if (it->id == 0) {
        it->withdrawn = true; // closed as soon as its id is known
        return;
    }
    close(*it);
    shown_.erase(it);
}

void DBusAlarmNotifier::close(const Shown& shown)
{
    // Addressed to the unique name that showed the popup, not to the well-known service name.
    QDBusMessage call = QDBusMessage::createMethodCall(shown.sender, kPath, kInterface,
                                                       QStringLiteral("CloseNotification"));
    call << shown.id;
    // The answer does not matter: a notification that is gone already is just as closed.
    bus_.asyncCall(call);
}

quint64 DBusAlarmNotifier::handleOf(uint id, const QString& sender) const
{
    if (id == 0 || sender.isEmpty())
        return 0;
    // A linear scan over shown_. Withdrawn entries never match, so a popup that is about to close
    // gets no button presses.
    for (auto it = shown_.cbegin(); it != shown_.cend(); ++it) {
        if (it->id == id && it->sender == sender && !it->withdrawn)
            return it.key();
    }
    return 0;
}

void DBusAlarmNotifier::actionInvoked(uint id, const QString& action, const QDBusMessage& message)
{
    const quint64 handle = handleOf(id, message.service());
    if (handle == 0)
        return;
    if (action == kOkAction)
        emit okChosen(handle);
    else if (action == kSnoozeAction)
        emit snoozeChosen(handle);
}

void DBusAlarmNotifier::notificationClosed(uint id, uint /*reason*/, const QDBusMessage& message)
{
    // Only the entry is dropped; no signal is emitted when a popup closes.
    if (const quint64 handle = handleOf(id, message.service()))
        shown_.remove(handle);
}

} // namespace horalume

#include "moc_DBusAlarmNotifier.cpp"
