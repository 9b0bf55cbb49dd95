/*
 * Holds at most one snooze moment per alarm in a five-slot array indexed by alarm number minus
 * one, plus the length chosen last. Every change goes straight to the store through writeSnooze:
 * snooze() writes the moment with its length, while drop() and takeCome() clear the slot and call
 * forget() to write its end. Each of these, and restore(), emits changed(). A refused write emits
 * writeFailed(), but the change in memory stands. restore() only fills the slots and writes
 * nothing.
 */
#include "alarms/model/AlarmSnoozes.h"

#include "alarms/model/AlarmRecord.h"
#include "alarms/model/AlarmStateWriter.h"
#include "alarms/model/AlarmSwitches.h"

#include <algorithm>

namespace horalume {

AlarmSnoozes::AlarmSnoozes(AlarmStateWriter& store, QObject* parent)
    : QObject(parent)
    , store_(store)
{
}

void AlarmSnoozes::restore(const Stored& stored, const AlarmSwitches& switches)
{
    minutes_ = stored.minutes;
    for (int n = 1; n <= AlarmCount; ++n)
        due_[std::size_t(n - 1)] = switches.isOn(n) ? stored.due[std::size_t(n - 1)] : std::nullopt;
    emit changed();
}

void AlarmSnoozes::snooze(int alarm, int minutes, const QDateTime& now)
{
    if (!AlarmTable::IsAlarmNumber(alarm))
        return;
    // The length goes through the stored-text rule, so one outside 5, 10, 15, 30 and 60 becomes
    // the default: snooze(2, 7, now) is due five minutes on and stores 5.
    minutes_ = SnoozeMinutesFromText(QString::number(minutes));
    const QDateTime due = SnoozeDueAfter(now, minutes_);
    due_[std::size_t(alarm - 1)] = due;
    // Kept for this run even when the file refuses it; the user hears of that.
    if (!store_.writeSnooze(alarm, due, minutes_))
        emit writeFailed();
    emit changed();
}

void AlarmSnoozes::drop(int alarm)
{
    if (!dueOf(alarm))
        return;
    due_[std::size_t(alarm - 1)].reset();
    forget(alarm);
    emit changed();
}

std::optional<QDateTime> AlarmSnoozes::dueOf(int alarm) const
{
    return AlarmTable::IsAlarmNumber(alarm) ? due_[std::size_t(alarm - 1)] : std::nullopt;
}

bool AlarmSnoozes::any() const
{
    return std::any_of(due_.begin(), due_.end(), [](const auto& due) { return due.has_value(); });
}

QList<QDateTime> AlarmSnoozes::dueMoments() const
{
    QList<QDateTime> moments;
    for (const auto& due : due_) {
        if (due)
            moments.append(*due);
    }
    return moments;
}

std::vector<AlarmSnoozes::Come> AlarmSnoozes::takeCome(const QDateTime& now)
{
    std::vector<Come> come;
    for (int n = 1; n <= AlarmCount; ++n) {
        std::optional<QDateTime>& due = due_[std::size_t(n - 1)];
        if (!due)
            continue;
        const SnoozeState state = SnoozeStateAt(*due, now);
        if (state == SnoozeState::Waiting)
            continue;
        come.push_back({n, *due, state});
        due.reset();
        forget(n);
    }
    if (!come.empty())
        emit changed();
    return come;
}

void AlarmSnoozes::forget(int alarm)
{
    // No length is passed, so the stored length stays the one chosen last.
    if (!store_.writeSnooze(alarm, std::nullopt, std::nullopt))
        emit writeFailed();
}

} // namespace horalume

#include "moc_AlarmSnoozes.cpp"
