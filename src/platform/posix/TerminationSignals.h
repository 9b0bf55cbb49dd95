#pragma once
#include <QObject>

class QSocketNotifier;

namespace horalume {

// Turns SIGTERM, SIGINT and SIGHUP into a Qt signal delivered on the event loop, so the program can end
// the normal way (giving titles back) instead of dying in the middle of a tick.
class TerminationSignals : public QObject {
    Q_OBJECT
public:
    explicit TerminationSignals(QObject* parent = nullptr);
    ~TerminationSignals() override;

signals:
    void terminationRequested(int signalNumber);

private:
    void readSignal();
    QSocketNotifier* notifier_ = nullptr;
};

} // namespace horalume
