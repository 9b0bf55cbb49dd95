#pragma once
#include "alarms/ui/AlarmPopup.h"
#include "alarms/run/FiringPresenter.h"

#include <QIcon>
#include <QList>
#include <QObject>
#include <QPointer>
#include <functional>

namespace horalume {

class AlarmNotifier;
class Sound;

// Everything a firing shows and plays, in one place: its popup (with the note of a missed or snoozed
// alarm), the notification announced beside it, the sound its Execute entry starts, and the ties between
// them: the notification's buttons press the popup's, and the popup's closing, however it comes, takes its
// notification and its sound along. A firing without a popup shows nothing and leaves its sound to play
// to its end. It keeps the popups open now, newest last, for the tray and the program's end.
//
// What the user decides in a popup goes out as a request (switchOffRequested, snoozeRequested); whoever
// owns the switches and snoozes acts on it.
class AlarmPresenter final : public QObject, public FiringPresenter {
    Q_OBJECT
public:
    // timeFormat: the clock settings' live TimeFormat; snoozeMinutes: the length a popup offers first. Both
    // are read for each popup. icon: the popups' window icon. sound and notifier must outlive the presenter.
    AlarmPresenter(Sound& sound, AlarmNotifier& notifier, std::function<QString()> timeFormat,
                   std::function<int()> snoozeMinutes, const QIcon& icon = QIcon(), QObject* parent = nullptr);
    ~AlarmPresenter() override;

    SoundKeeper present(const AlarmFiring& firing, const AlarmRecord& record) override;

    // The popups open now (frmNervOpen while there is one), and the one opened last: the window the tray
    // callback moves the cursor to.
    int openCount() const { return int(open_.size()); }
    AlarmPopup* newest() const { return open_.isEmpty() ? nullptr : open_.constLast().data(); }
    // Closes every open popup (the program's end).
    void closeAll();
    // The alarms whose popups are open, oldest first.
    QList<int> openAlarms() const;
    // OK, or Snooze, pressed on every open popup, oldest first, as the user would press them: the popup's
    // "Alarm enabled" box counts. A greyed Snooze leaves its popup open. How many popups closed.
    int pressOkOnAll();
    int pressSnoozeOnAll();

signals:
    void switchOffRequested(int alarm);
    void snoozeRequested(int alarm, int minutes);

private:
    void forget(AlarmPopup* popup);
    int pressOnAll(void (AlarmPopup::*press)());
    // The sound stops when the popup closes; a popup already gone leaves it to play out.
    void keepSoundWith(const QPointer<AlarmPopup>& popup, SoundId id);

    Sound& sound_;
    AlarmNotifier& notifier_;
    std::function<QString()> timeFormat_;
    std::function<int()> snoozeMinutes_;
    QIcon icon_;
    QList<QPointer<AlarmPopup>> open_;
};

// The line a popup shows below its check box for a firing: "Missed at 07:30", "Snoozed", "Snoozed until
// 07:40", or nothing for an alarm on time.
QString NoteLineOf(const AlarmFiring& firing);

} // namespace horalume
