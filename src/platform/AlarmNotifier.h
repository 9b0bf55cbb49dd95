#pragma once
#include <QObject>
#include <QString>

namespace horalume {

// What an alarm's notification says, in the popup's own words.
struct AlarmNotice {
    QString summary;       // the popup's caption
    QString body;          // the alarm's text
    QString okCaption;     // the popup's OK button, without its mnemonic
    QString snoozeCaption; // the popup's Snooze button, likewise
    friend bool operator==(const AlarmNotice&, const AlarmNotice&) = default;
};

// Announces alarms through the desktop's notification service, beside their popups: the one bubble a
// desktop puts in front of everything, also where a window cannot push itself there. Nothing here waits
// for the service; without one, announcements simply come to nothing.
class AlarmNotifier : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    // Sends the notice; the handle (never 0) names this notification in withdraw() and the signals.
    virtual quint64 announce(const AlarmNotice& notice) = 0;
    // Takes the notification away (its popup has closed); a handle unknown by now is ignored.
    virtual void withdraw(quint64 handle) = 0;

signals:
    // The user chose the notification's OK or Snooze.
    void okChosen(quint64 handle);
    void snoozeChosen(quint64 handle);
};

} // namespace horalume
