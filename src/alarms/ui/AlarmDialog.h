#pragma once
#include "alarms/ui/AlarmDialogRules.h"
#include "alarms/run/ExecuteEntry.h"

#include <QDialog>
#include <QMessageBox>
#include <QSortFilterProxyModel>
#include <functional>

class QCheckBox;
class QComboBox;
class QFileDialog;
class QGroupBox;
class QLineEdit;
class QPushButton;

namespace horalume {

class AlarmService;

// Which file the "..." buttons choose.
enum class AlarmFileKind { Picture, Execute };

// What the alarm dialog needs beyond the alarms. The two last, left empty, are a message box titled
// "Horalume" over the dialog and the program's own open-file dialog.
struct AlarmDialogServices {
    // The Test button runs the entry through these, as the checker does.
    EntryActions actions;
    // Test with an exit command: start it and end the program (the tray's "End &Session" items).
    std::function<void(ExitCommand)> exitCommand;
    // The help page at its alarm settings topic.
    std::function<void()> openHelp;
    std::function<void(QMessageBox::Icon icon, const QString& text)> showMessage;
    // The path the user chose, exactly as chosen; empty when cancelled.
    std::function<QString(AlarmFileKind kind, const QString& current)> chooseFile;
};

// The alarm settings dialog `frmAlarm`: edits one alarm's time, weekdays, popup text and picture,
// Execute entry and its parameters. Modeless, fixed size, without a taskbar button; it deletes itself when
// it closes. OK checks the two paths, then hands the alarm to AlarmService::applyEditedAlarm, which stores
// it whole and switches it on; the dialog closes only when that worked. Cancel, Esc and the close box
// discard the edits. A sound the Test button started plays without holding the dialog, and stops when
// the dialog closes in any way or Test is pressed again. The deciding rules are the plain functions of AlarmDialogRules.h; this class shows
// them and forwards the user's actions.
class AlarmDialog : public QDialog {
    Q_OBJECT
public:
    // alarm: 1..5 edits that alarm; any other number keeps the design contents and OK saves nothing.
    AlarmDialog(AlarmService& alarms, int alarm, AlarmDialogServices services, QWidget* parent = nullptr);

    int alarm() const { return alarm_; }
    // What the controls hold now.
    AlarmDialogValues values() const;

    // Shows the dialog centred on the screen, in front; a message the loading left for the user follows.
    void showCentred();

    // The buttons' handlers (also reachable by their clicks).
    void ok();
    void test();
    void help();
    void choosePicture();
    void chooseExecuteFile();
    // Every way the dialog closes comes here.
    void done(int result) override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void buildControls();
    void load();
    void setValues(const AlarmDialogValues& values);
    void applyGroup(QCheckBox* box);
    // Runs the `FileText` rule for exit commands on the field's text; true when the text may stay.
    bool applyFileTextRule(EntrySource source);
    void message(QMessageBox::Icon icon, const QString& text);
    QString chooseFile(AlarmFileKind kind, const QString& current);
    void stopTestSound();

    AlarmService& alarms_;
    int alarm_;
    AlarmDialogServices services_;
    QString pendingMessage_; // a refusal found while loading, shown once the dialog is on screen
    SoundId testSound_ = 0;  // the sound Test started last

    QGroupBox* frame_ = nullptr;
    QComboBox* clockComboH_ = nullptr;
    QComboBox* clockComboM_ = nullptr;
    std::array<QCheckBox*, 7> days_{};
    QLineEdit* textText_ = nullptr;
    QString filledText_; // the stored text the box was filled with, which may be longer than the box holds
    QCheckBox* textChecked_ = nullptr;
    QLineEdit* pictureText_ = nullptr;
    QPushButton* pictureButton_ = nullptr;
    QComboBox* fileText_ = nullptr;
    QPushButton* fileButton_ = nullptr;
    QCheckBox* fileChecked_ = nullptr;
    QLineEdit* parameterText_ = nullptr;
    QPushButton* testButton_ = nullptr;
    QPushButton* helpButton_ = nullptr;
    QPushButton* okButton_ = nullptr;
    QPushButton* cancelButton_ = nullptr;
};

// The program's open-file dialog for the picture or the Execute entry; starts in the folder of `current`
// when there is one. Returns the chosen path as chosen, empty when cancelled.
QString OpenAlarmFileDialog(QWidget* parent, AlarmFileKind kind, const QString& current,
                            const QStringList& soundExtensions);
// Lists, while active, only folders and the files the user may run.
class ProgramsOnlyFilter : public QSortFilterProxyModel {
    Q_OBJECT
public:
    explicit ProgramsOnlyFilter(QObject* parent = nullptr);
    void setActive(bool active);

protected:
    bool filterAcceptsRow(int row, const QModelIndex& parent) const override;

private:
    bool active_ = false;
};

// Its title, filters and start folder, set on a dialog that is not shown yet.
void SetUpAlarmFileDialog(QFileDialog& dialog, AlarmFileKind kind, const QString& current,
                          const QStringList& soundExtensions);

} // namespace horalume
