#pragma once
#include <QObject>

namespace horalume {

// The machine's sleep and wake as systemd-logind announces them on the system bus: the signal
// PrepareForSleep of org.freedesktop.login1.Manager, true before the machine sleeps, false once it is
// awake again. Without a system bus or logind nothing is ever emitted (isListening() is false).
class LogindSleepWatch : public QObject {
    Q_OBJECT
public:
    explicit LogindSleepWatch(QObject* parent = nullptr);
    bool isListening() const { return listening_; }

signals:
    void goingToSleep();
    void wokeUp();

private slots:
    void prepareForSleep(bool start);

private:
    bool listening_ = false;
};

} // namespace horalume
