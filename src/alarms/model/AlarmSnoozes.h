#pragma once
#include "alarms/model/SnoozeRules.h"

#include <QDateTime>
#include <QList>
#include <QObject>
#include <array>
#include <optional>
#include <vector>

namespace horalume {

class AlarmStateWriter;
class AlarmSwitches;

// The snoozed alarms: for each alarm 1..5 at most one moment its popup is to come back, and the snooze
// length chosen last. Both outlive the program through the store it was given; every change is handed
// to it at once, so a program ended any way leaves the truth behind. Alarm numbers outside 1..5 are ignored.
//
// Whoever switches an alarm off or edits it drops its snooze; an alarm that is off has none.
class AlarmSnoozes : public QObject {
    Q_OBJECT
public:
    explicit AlarmSnoozes(AlarmStateWriter& store, QObject* parent = nullptr);

    // What the store held at start-up: the length last chosen and each alarm's moment, none where there
    // was none or its text did not read as one (AlarmStore's ReadSnoozeSettings).
    struct Stored {
        int minutes = DefaultSnoozeMinutes;
        std::array<std::optional<QDateTime>, 5> due;
    };
    // Start-up, after the switches were read: takes the stored moment of every switched-on alarm. One of
    // an alarm that is off is ignored and left in the store as it is.
    void restore(const Stored& stored, const AlarmSwitches& switches);

    // Snoozes alarm n for `minutes` from `now` (SnoozeDueAfter), replacing its earlier snooze, and keeps
    // the length as the one to offer next.
    void snooze(int alarm, int minutes, const QDateTime& now);
    // Drops alarm n's snooze, if it has one.
    void drop(int alarm);

    std::optional<QDateTime> dueOf(int alarm) const;
    bool any() const;
    // Every snooze's moment, for the next-alarm line.
    QList<QDateTime> dueMoments() const;
    int minutes() const { return minutes_; }

    struct Come {
        int alarm = 0;
        QDateTime due;
        SnoozeState state = SnoozeState::Waiting;
    };
    // Takes out every snooze that is no longer waiting at `now` (SnoozeStateAt), alarm 1 first: each
    // comes once. Expired ones come too, for the caller to let go.
    std::vector<Come> takeCome(const QDateTime& now);

signals:
    // A snooze was added, dropped or taken.
    void changed();
    // The settings file refused a snooze or its end: held in this run only.
    void writeFailed();

private:
    void forget(int alarm);

    AlarmStateWriter& store_;
    std::array<std::optional<QDateTime>, 5> due_;
    int minutes_ = DefaultSnoozeMinutes;
};

} // namespace horalume
