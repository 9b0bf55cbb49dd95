/*
 * Turns a Trigger into DoubleClick when it closely follows a pending one.
 */
#include "tray/TrayClickDecoder.h"

namespace horalume {

QSystemTrayIcon::ActivationReason TrayClickDecoder::decode(QSystemTrayIcon::ActivationReason reason, qint64 nowMs)
{
    if (reason != QSystemTrayIcon::Trigger)
        return reason;
    // With a 400 ms interval, Triggers at 1000 and 1350 give DoubleClick; a clock that went
    // backwards does not.
    if (pendingClick_ && nowMs >= lastClickMs_ && nowMs - lastClickMs_ <= interval_) {
        pendingClick_ = false;
        return QSystemTrayIcon::DoubleClick;
    }
    pendingClick_ = true;
    lastClickMs_ = nowMs;
    return QSystemTrayIcon::Trigger;
}

} // namespace horalume
