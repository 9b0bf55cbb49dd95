#pragma once
#include "alarms/ui/PopupGeometry.h"
#include "platform/AlarmNotifier.h"
#include "alarms/model/SnoozeRules.h"
#include "ui/Monitors.h"

#include <QDialog>
#include <QIcon>
#include <QPointer>
#include <QString>

class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;
class QScrollArea;

namespace horalume {

class DesignGridLayout;
struct AlarmRecord;

// The alarm popup `frmNerv`: the alarm's time in the user's time format, its text and picture, and an
// "Alarm enabled" box with which the user switches the alarm off while confirming. Not modal, above all
// windows, centred on the screen, with a taskbar button of its own; every firing makes a new one, so
// several can be open at once. It deletes itself when closed.
//
// Each popup keeps the number of its own alarm: OK (also Enter and Esc) with the box cleared asks for that
// alarm to be switched off (switchOffRequested), even when later popups were shown since. The close box
// closes without looking at the box.
//
// "&Snooze" (Alt+S) closes the popup as OK does, box included, and asks for the alarm to come back after
// the minutes chosen beside it (snoozeRequested); whether it may is the caller's business. Enter and Esc
// never snooze.
//
// A line below the check box tells when a popup comes other than on time: "Missed at hh:mm" for an alarm
// shown late, after a sleep or a clock jump; "Snoozed" for one that was snoozed.
// A picture larger than the screen is scaled down, keeping its aspect, so that the whole window fits the
// screen's available area.
class AlarmPopup : public QDialog {
    Q_OBJECT
public:
    // record: the alarm's fields, read only while building; null or an alarm number outside 1..5 keeps
    // the design texts and shows no picture. timeFormat: the TimeFormat of the clock settings.
    // noteLine: "Missed at hh:mm" for an alarm shown late (MissedLineText), "Snoozed ..." for a snoozed
    // one (SnoozedLineText), empty for one on time. snoozeMinutes: the length the drop-down shows first.
    AlarmPopup(int alarm, const AlarmRecord* record, const QString& timeFormat, const QIcon& icon = QIcon(),
               QWidget* parent = nullptr, const QString& noteLine = QString(),
               int snoozeMinutes = DefaultSnoozeMinutes);
    ~AlarmPopup() override;

    int alarm() const { return alarm_; }
    // The layout in twips the window was built with.
    const PopupLayout& layoutTwips() const { return layout_; }

    // Centres the window on the primary screen, inside its available area, and shows it above the others.
    // With `cascadeFrom`, another popup still open, it goes a step down and to the right of that one
    // instead (CascadePosition), so that popups that come together never hide one another.
    void showCentred(AlarmPopup* cascadeFrom = nullptr);

    // The buttons, pressed from elsewhere (the notification's actions); a greyed Snooze does nothing.
    void pressOk();
    void pressSnooze();

    // The picture control's size in twips for a picture file (its natural size plus a one-pixel border),
    // or none when the path is empty, names no regular file, or the file is no picture Qt can read. With
    // a room (logical pixels), a picture too large for it is read scaled down by FitPicture.
    static std::optional<QSize> PictureTwips(const QString& path, QImage* image = nullptr, QSize room = QSize(),
                                             bool noteLine = false);

signals:
    // Snooze was pressed: the popup closes; the alarm is to come back after `minutes`.
    void snoozeRequested(int alarm, int minutes);
    // OK (or Snooze) was pressed with "Alarm enabled" cleared: the alarm is to be switched off.
    void switchOffRequested(int alarm);

protected:
    bool event(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void confirm();
    void snooze();
    // OK's rule for the "Alarm enabled" box: cleared, it switches the popup's alarm off.
    void applyEnabledBox();
    // Where the window goes with outer size `outer`: centred on its monitor, or cascaded from the popup
    // that was open last when this one was shown.
    QPoint placeFor(QSize outer) const;
    // Gives the text label the height its whole text needs, within the screen (FitPopupText).
    void fitText();

    int alarm_;
    PopupLayout layout_;
    QLabel* labelTime_ = nullptr;
    QLabel* labelText_ = nullptr;
    QScrollArea* textArea_ = nullptr;
    DesignGridLayout* grid_ = nullptr;
    QCheckBox* checkAlarm_ = nullptr;
    QPushButton* okButton_ = nullptr;
    QLabel* imageAlarm_ = nullptr;
    QLabel* labelNote_ = nullptr;
    QPushButton* snoozeButton_ = nullptr;
    QComboBox* snoozeCombo_ = nullptr;
    QPointer<AlarmPopup> cascadeFrom_;
    // The monitor the popup opens on: the pointer's, or that of the popup it cascades from.
    Monitor monitor_;
};

// What an alarm's notification says, in its popup's words: the popup's caption, the alarm's text and the
// buttons' captions.
AlarmNotice PopupNotice(const AlarmRecord& record);

// The alarm's time text ("07:30:00") shown in the given TimeFormat with the locale's conventions; a text
// that is no time of day is shown as it is.
QString PopupTimeText(const QString& alarmTimeText, const QString& timeFormat, const QLocale& locale);

} // namespace horalume
