/*
 * Creates one popup for each firing that shows one and keeps the popups still open in open_,
 * newest last. Each popup's closing drops it from that list, withdraws its notification and stops
 * any sound tied to it later. present builds the popup, cascades it from the last visible open
 * popup and shows it. It then returns a keeper that the caller invokes with the sound's id once
 * that sound starts. open_ shrinks through forget while it is in use, so closeAll and pressOnAll
 * walk a copy of it.
 */
#include "alarms/ui/AlarmPresenter.h"

#include "alarms/model/AlarmMoments.h"
#include "alarms/ui/PopupNotification.h"
#include "alarms/model/SnoozeRules.h"
#include "platform/AlarmNotifier.h"
#include "platform/Sound.h"

#include <utility>

namespace horalume {

// Picks the note by firing kind: on time gets no line, missed names the due time, and the two
// snoozed kinds differ only in the flag SnoozedLineText gets.
QString NoteLineOf(const AlarmFiring& firing)
{
    switch (firing.kind) {
    case AlarmFiring::Kind::OnTime:
        return {};
    case AlarmFiring::Kind::Missed:
        return MissedLineText(firing.due);
    case AlarmFiring::Kind::Snoozed:
        return SnoozedLineText(firing.due, false);
    case AlarmFiring::Kind::SnoozedLate:
        return SnoozedLineText(firing.due, true);
    }
    // Reached only for a kind value outside the four cases; it gives no line.
    return {};
}

AlarmPresenter::AlarmPresenter(Sound& sound, AlarmNotifier& notifier, std::function<QString()> timeFormat,
                               std::function<int()> snoozeMinutes, const QIcon& icon, QObject* parent)
    : QObject(parent)
    , sound_(sound)
    , notifier_(notifier)
    , timeFormat_(std::move(timeFormat))
    , snoozeMinutes_(std::move(snoozeMinutes))
    , icon_(icon)
{
}

// The list is taken out before deleting, so the destroyed handlers' forget finds it empty instead
// of changing it mid-loop; entries already deleted hold null, and deleting null does nothing.
AlarmPresenter::~AlarmPresenter()
{
    // The popups outlive nothing that made them: each goes with its sound and notification.
    const QList<QPointer<AlarmPopup>> popups = std::exchange(open_, {});
    for (const QPointer<AlarmPopup>& popup : popups)
        delete popup.data();
}

SoundKeeper AlarmPresenter::present(const AlarmFiring& firing, const AlarmRecord& record)
{
    // The empty keeper returned here ties no sound to anything, so such a sound plays out.
    if (!firing.showsPopup || !AlarmTable::IsAlarmNumber(firing.alarm))
        return {};
    AlarmPopup* cascadeFrom = nullptr;
    // The last visible entry wins, so a new popup steps from the newest one still on screen.
    for (const QPointer<AlarmPopup>& other : std::as_const(open_)) {
        if (other && other->isVisible())
            cascadeFrom = other;
    }
    // Both callbacks are read now, once per popup; an empty one gives an empty format or
    // DefaultSnoozeMinutes.
    auto* popup = new AlarmPopup(firing.alarm, &record, timeFormat_ ? timeFormat_() : QString(), icon_, nullptr,
                                 NoteLineOf(firing), snoozeMinutes_ ? snoozeMinutes_() : DefaultSnoozeMinutes);
    open_.append(popup);
    // Closed (hidden, deleted later) or deleted at once: no longer open either way.
    connect(popup, &QDialog::finished, this, [this, popup] { forget(popup); });
    connect(popup, &QObject::destroyed, this, [this, popup] { forget(popup); });
    // The popup's decisions leave as the presenter's own signals, for whoever owns the alarms.
    connect(popup, &AlarmPopup::switchOffRequested, this, &AlarmPresenter::switchOffRequested);
    connect(popup, &AlarmPopup::snoozeRequested, this, &AlarmPresenter::snoozeRequested);
    popup->showCentred(cascadeFrom);
    AnnounceAlongside(*popup, PopupNotice(record), notifier_);
    // The keeper holds a QPointer, so a popup gone before its sound starts is seen as gone.
    return [this, target = QPointer<AlarmPopup>(popup)](SoundId id) { keepSoundWith(target, id); };
}

void AlarmPresenter::forget(AlarmPopup* popup)
{
    // Also sweeps out entries whose popup was already deleted; the second call of a
    // finished-then-destroyed pair finds nothing left to remove.
    open_.removeIf([popup](const QPointer<AlarmPopup>& p) { return p.isNull() || p.data() == popup; });
}

void AlarmPresenter::keepSoundWith(const QPointer<AlarmPopup>& popup, SoundId id)
{
    // A missing popup or an id of 0 makes no ties.
    if (!popup || id == 0)
        return;
    // OK, Snooze, Esc and the close box all close the popup; a popup that goes any other way (the
    // program's end) takes its sound along too.
    const auto stop = [sound = &sound_, id] { sound->stop(id); };
    connect(popup, &QDialog::finished, this, stop);
    connect(popup, &QObject::destroyed, this, stop);
}

void AlarmPresenter::closeAll()
{
    // A copy, because close emits finished, which removes the popup from open_ during the loop.
    const QList<QPointer<AlarmPopup>> popups = open_;
    for (const QPointer<AlarmPopup>& popup : popups) {
        if (popup)
            popup->close();
    }
}

QList<int> AlarmPresenter::openAlarms() const
{
    QList<int> alarms;
    // Deleted entries are skipped, so this can list fewer alarms than openCount counts.
    for (const QPointer<AlarmPopup>& popup : open_) {
        if (popup)
            alarms.append(popup->alarm());
    }
    return alarms;
}

int AlarmPresenter::pressOkOnAll()
{
    return pressOnAll(&AlarmPopup::pressOk);
}

int AlarmPresenter::pressSnoozeOnAll()
{
    return pressOnAll(&AlarmPopup::pressSnooze);
}

int AlarmPresenter::pressOnAll(void (AlarmPopup::*press)())
{
    // Pressing closes the popup, which leaves the list: go through the popups open now.
    const QList<QPointer<AlarmPopup>> popups = open_;
    int closed = 0;
    for (const QPointer<AlarmPopup>& popup : popups) {
        if (!popup)
            continue;
        (popup.data()->*press)();
        // Counts a popup as closed when pressing deleted it or took it out of open_; one left
        // open, as with a greyed Snooze, does not count.
        if (!popup || !open_.contains(popup))
            ++closed;
    }
    return closed;
}

} // namespace horalume

#include "moc_AlarmPresenter.cpp"
