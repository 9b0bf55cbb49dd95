/*
 * Ties one popup to one notification by the handle that announce returns. The notifier's OK and
 * Snooze choices reach the popup only when their handle matches. The popup finishing or being
 * destroyed withdraws that notification.
 */
#include "alarms/ui/PopupNotification.h"

#include "alarms/ui/AlarmPopup.h"
#include "platform/AlarmNotifier.h"

#include <QPointer>

#include <memory>

namespace horalume {

void AnnounceAlongside(AlarmPopup& popup, const AlarmNotice& notice, AlarmNotifier& notifier)
{
    const quint64 handle = notifier.announce(notice);
    QPointer<AlarmPopup> target(&popup);
    // The popup is the connection's context, so the connection ends with it; the QPointer test
    // skips a popup already gone.
    QObject::connect(&notifier, &AlarmNotifier::okChosen, &popup, [target, handle](quint64 chosen) {
        if (chosen == handle && target)
            target->pressOk();
    });
    QObject::connect(&notifier, &AlarmNotifier::snoozeChosen, &popup, [target, handle](quint64 chosen) {
        if (chosen == handle && target)
            target->pressSnooze();
    });
    // Closed and then deleted, or deleted without a close: withdrawn once either way.
    const auto withdraw = [source = QPointer<AlarmNotifier>(&notifier), handle, done = std::make_shared<bool>(false)] {
        if (*done || !source)
            return;
        *done = true;
        source->withdraw(handle);
    };
    QObject::connect(&popup, &QDialog::finished, &notifier, withdraw);
    QObject::connect(&popup, &QObject::destroyed, &notifier, withdraw);
}

} // namespace horalume
