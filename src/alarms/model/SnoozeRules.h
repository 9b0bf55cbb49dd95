#pragma once
#include <QDateTime>
#include <QString>
#include <array>
#include <functional>
#include <optional>

namespace horalume {

// How a snoozed alarm popup comes back: plain functions of their inputs, the clock read by the caller.
//
// A snooze is one moment of local time, compared as a moment (never as a time of day), so a date change
// at midnight, a change of daylight saving time or a clock set back need no rule of their own: a snooze
// comes when the wall clock has reached its moment, never before, and waits while the clock shows an
// earlier time.

// The lengths an alarm popup offers, in minutes, and the one it offers when none was chosen yet.
inline constexpr std::array<int, 5> SnoozeMinuteChoices{5, 10, 15, 30, 60};
inline constexpr int DefaultSnoozeMinutes = 5;

// A stored "SnoozeMinutes" text as one of the choices; anything else (absent, hand-edited) is the default.
int SnoozeMinutesFromText(const QString& text);

// The moment a popup snoozed at `now` for `minutes` comes back: that much later, rounded up to a whole
// second, so that the stored form (which has no fraction) never makes it early.
QDateTime SnoozeDueAfter(const QDateTime& now, int minutes);

// The stored form of a snooze's moment: local date and time, "2026-03-02 07:35:04".
QString SnoozeDueText(const QDateTime& due);
// The stored form read back; none for any other text (hand-edited, cut short, a time that local time
// skips), so that a broken value is simply no snooze.
std::optional<QDateTime> SnoozeDueFromText(const QString& text);

// What a snooze is at `now`.
enum class SnoozeState {
    Waiting, // its moment has not come (also after a clock set back before it)
    OnTime,  // come, and seen within SnoozeOnTimeSeconds of it: shown as asked for, its sound played
    Late,    // come while nothing could show it (the machine asleep, the program not running, the clock
             // set forward past it): shown once, marked with its moment, without sound
    Expired, // came longer ago than a missed alarm reaches back (MissedReachSeconds): let go unseen
};

// The time a snooze may be seen after its moment and still count as on time: ticks held by a pause or a
// sound, a clock moved a little.
constexpr qint64 SnoozeOnTimeSeconds = 60;

SnoozeState SnoozeStateAt(const QDateTime& due, const QDateTime& now);

// The popup's line for a snoozed alarm: "Snoozed", or "Snoozed until 07:35" when it is shown late.
QString SnoozedLineText(const QDateTime& due, bool late);

} // namespace horalume
