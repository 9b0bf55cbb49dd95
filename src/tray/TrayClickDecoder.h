#pragma once
#include <QSystemTrayIcon>
#include <QtGlobal>

namespace horalume {

// A StatusNotifierItem host reports every click on the icon as one Activate call (Qt's Trigger) and never a
// double click. This turns a second Trigger that follows the first within the double-click interval into
// DoubleClick, so the tray sees the same click, double click sequence the XEmbed tray delivers. A third
// click after a double click starts over as a single click. Every other reason passes unchanged.
class TrayClickDecoder {
public:
    explicit TrayClickDecoder(int doubleClickIntervalMs) : interval_(doubleClickIntervalMs) {}

    // nowMs: a monotonic clock in milliseconds.
    QSystemTrayIcon::ActivationReason decode(QSystemTrayIcon::ActivationReason reason, qint64 nowMs);

private:
    int interval_;
    bool pendingClick_ = false; // a single click that a second one may still turn into a double click
    qint64 lastClickMs_ = 0;
};

} // namespace horalume
