/*
 * Builds the additional-strings dialog from twip positions, fills its ten boxes from the strings
 * file and, on OK, saves them back, asking first when the file is unreadable or read-only. The
 * constructor lays out the frame, the labelled boxes and three buttons, then reads the file.
 * eventFilter handles Enter on buttons and boxes and selects a box's text when it gains focus.
 * okClicked checks the file again, saves, stores the longest length in settings, runs the saved
 * callback and accepts. EditAdditionalStrings builds, places and runs the dialog modally.
 */
#include "dialogs/AdditionalStringsDialog.h"

#include "ui/FrameCaption.h"
#include "ui/WindowPlacement.h"
#include "ui/DialogTwips.h"
#include "ui/WindowOpenFlags.h"
#include "core/AdditionalStrings.h"
#include "core/SettingsSchema.h"
#include "core/SettingsStore.h"
#include "ui/DesignGridLayout.h"
#include "ui/WindowHints.h"
#include "ui/TextButton.h"

#include <QCoreApplication>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>

namespace horalume {

namespace {

const QColor LabelBlue(0, 0, 192);

// Layout in twips: the frame with ten rows of label and box, the buttons below it.
constexpr int FrameLeft = 120, FrameTop = 60, FrameWidth = 3765, FrameHeight = 3405;
// Row i (from 0) starts at 180 + 315·i: the tenth starts at 3015 and ends at 3300, inside the
// frame's height of 3405.
constexpr int RowTop = 180, RowPitch = 315, RowHeight = 285;
constexpr int LabelLeft = 150, LabelWidth = 855, BoxLeft = 1050, BoxWidth = 2565;
// The button row starts at 3570, just below the frame's bottom at 60 + 3405 = 3465.
constexpr int ButtonTop = 3570, ButtonWidth = 1095, ButtonHeight = 345;

QPushButton* MakeButton(QDialog* parent, const char* name, const QString& text, int left)
{
    auto* button = new TextButton(text, parent);
    // The dialog filters the button's key presses, so Enter presses it.
    button->installEventFilter(parent);
    button->setObjectName(QString::fromLatin1(name));
    PlaceAsDesigned(button, Twips(left, ButtonTop, ButtonWidth, ButtonHeight));
    // No button is the default, not even the first one a dialog would pick by itself; Enter on a button
    // that has the focus still presses it (see eventFilter).
    button->setAutoDefault(false);
    return button;
}

} // namespace

AdditionalStringsDialog::AdditionalStringsDialog(const QString& stringsFilePath, WindowOpenFlags* flags, std::function<void()> saved,
                 QWidget* parent)
    : QDialog(parent, FixedDialogFlags), path_(stringsFilePath), flags_(flags), saved_(std::move(saved))
{
    setObjectName(QStringLiteral("frmPers"));
    setWindowTitle(QCoreApplication::translate("AdditionalStrings", "Horalume - Additional Strings"));
    UseDesignLayout(this, Twips(4005, 3990));

    auto* frame = new QGroupBox(this);
    frame->setObjectName(QStringLiteral("Frame1"));
    PlaceAsDesigned(frame, Twips(FrameLeft, FrameTop, FrameWidth, FrameHeight));
    // The labels and boxes are children of the frame, so their positions are measured from the
    // frame's corner, not the dialog's.
    UseDesignLayout(frame, Twips(FrameWidth, FrameHeight));
    for (int i = 0; i < AdditionalStringCount; ++i) {
        const int top = RowTop + i * RowPitch;
        // Numbers are padded to two digits, from "String 01:" to "String 10:".
        auto* label = new QLabel(QCoreApplication::translate("AdditionalStrings", "String %1:").arg(i + 1, 2, 10, QLatin1Char('0')), frame);
        label->setObjectName(QStringLiteral("Label%1").arg(i + 1));
        PlaceAsDesigned(label, Twips(LabelLeft, top, LabelWidth, RowHeight));
        QPalette palette = label->palette();
        palette.setColor(QPalette::WindowText, LabelBlue);
        label->setPalette(palette);

        auto* box = new QLineEdit(frame);
        box->setObjectName(QStringLiteral("TxtString%1").arg(i + 1));
        PlaceAsDesigned(box, Twips(BoxLeft, top, BoxWidth, RowHeight));
        box->setMaxLength(MaxAdditionalStringLength);
        // Each box goes through eventFilter, for Enter and for selecting its text on focus-in.
        box->installEventFilter(this);
        label->setBuddy(box);
        boxes_[std::size_t(i)] = box;
    }

    // Esc presses Cancel (the dialog's reject); Enter in a box moves on and presses no button.
    QPushButton* clearAll = MakeButton(this, "ClearAllButton", QCoreApplication::translate("AdditionalStrings", "Clear &All"), FrameLeft);
    // ok_ is kept so that Enter in the last box can move the focus to OK.
    ok_ = MakeButton(this, "OKButton", QCoreApplication::translate("AdditionalStrings", "&OK"), 1575);
    QPushButton* cancel = MakeButton(this, "CancelButton", QCoreApplication::translate("AdditionalStrings", "&Cancel"), 2790);
    connect(clearAll, &QPushButton::clicked, this, &AdditionalStringsDialog::clearAllClicked);
    connect(ok_, &QPushButton::clicked, this, &AdditionalStringsDialog::okClicked);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);

    // Sized and placed now, so that its size is known before it is shown.
    layout()->activate();

    const StringsFileLines file = ReadStringsFile(path_);
    const QStringList boxTexts = DialogTextsOf(file.lines);
    // boxTexts.at(i) requires DialogTextsOf to give at least AdditionalStringCount texts.
    for (int i = 0; i < AdditionalStringCount; ++i)
        boxes_[std::size_t(i)]->setText(boxTexts.at(i));
    boxes_[0]->setFocus(Qt::OtherFocusReason);
    if (!file.error.isEmpty()) {
        // Said once the dialog is up, so the user knows why the boxes are empty before typing into them.
        const QString shown = PresentStringsFile(path_).isEmpty() ? path_ : PresentStringsFile(path_);
        // A zero-delay timer runs after exec starts the event loop, so the warning appears over
        // the shown dialog. The lambda copies shown and the error because file goes out of scope
        // when the constructor returns.
        QTimer::singleShot(0, this, [this, shown, error = file.error] {
            QMessageBox::warning(this, QStringLiteral("Horalume"),
                                 QCoreApplication::translate("AdditionalStrings", "The additional strings file cannot be read:\n\"%1\".\n\n%2")
                                     .arg(shown, error));
        });
    }

    // flags_ is a QPointer, so this is false when no flags were passed or the flags object is
    // gone.
    if (flags_)
        flags_->holdWhileOpen(WindowOpenFlags::frmPersOpen, this);
}

QLineEdit* AdditionalStringsDialog::TxtString(int index) const
{
    // Indexes are 1-based: TxtString(1) is boxes_[0]. Anything outside 1..AdditionalStringCount
    // gives nullptr.
    if (index < 1 || index > AdditionalStringCount)
        return nullptr;
    return boxes_[std::size_t(index - 1)];
}

QStringList AdditionalStringsDialog::texts() const
{
    QStringList result;
    // In box order, so text i of the result comes from box i + 1.
    for (const QLineEdit* box : boxes_)
        result.append(box->text());
    return result;
}

void AdditionalStringsDialog::clearAllClicked()
{
    // Only the boxes are emptied; the file changes only when OK saves.
    for (QLineEdit* box : boxes_)
        box->clear();
}

bool AdditionalStringsDialog::confirmChange(const QString& text)
{
    QMessageBox question(QMessageBox::Question, QStringLiteral("Horalume"), text, QMessageBox::Yes | QMessageBox::No,
                         this);
    // No is the default, so Enter on the question leaves the file alone.
    question.setDefaultButton(QMessageBox::No);
    return question.exec() == QMessageBox::Yes;
}

void AdditionalStringsDialog::okClicked()
{
    const QString present = PresentStringsFile(path_);
    // The file is read again here instead of trusting the constructor's result, so the check sees
    // the file as it is now.
    if (!ReadStringsFile(path_).error.isEmpty()) {
        // The boxes could not show its lines, so saving them would lose those lines unseen.
        if (!confirmChange(QCoreApplication::translate("AdditionalStrings", "The additional strings file cannot be read:\n\"%1\".\n\n"
                                          "Are you sure that you want to replace its lines with these?")
                               .arg(present.isEmpty() ? path_ : present)))
            return;
        // With no present file, there is no permission to change.
        if (!present.isEmpty())
            MakeStringsFileWritable(present);
    } else if (!present.isEmpty() && StringsFileIsReadOnly(present)) {
        if (!confirmChange(QCoreApplication::translate("AdditionalStrings", "The file is read-only (its write permission is turned off):\n\"%1\".\n\n"
                                          "Are you sure that you want to change this file?")
                               .arg(present)))
            return;
        // Should this fail, the save below does too and says why.
        MakeStringsFileWritable(present);
    }
    // texts() gives the boxes in order; the result's longestLength is stored next.
    const StringsFileSaveResult result = SaveStringsFile(path_, texts());
    if (!result.saved) {
        QMessageBox::warning(this, QStringLiteral("Horalume"),
                             QCoreApplication::translate("AdditionalStrings", "The additional strings could not be saved to:\n\"%1\".\n\n%2")
                                 .arg(present.isEmpty() ? path_ : present, result.error));
        // The dialog stays open with the user's edits, so the save can be tried again or
        // cancelled.
        return;
    }
    if (!WriteInteger(Keys::PersStrgLength, result.longestLength)) {
        // The strings are saved; the clock pads them by the stored length until this is put right.
        QMessageBox::warning(this, QStringLiteral("Horalume"),
                             FailedWriteText(SettingsFilePath(ApplicationName),
                                             QCoreApplication::translate("AdditionalStrings", "The strings are saved, but the clock pads them "
                                                            "to the length stored before.")));
    }
    // saved_ runs before accept(), while the dialog is still open, and is skipped when the
    // callback is empty.
    if (saved_)
        saved_();
    accept();
}

bool AdditionalStringsDialog::eventFilter(QObject* watched, QEvent* event)
{
    // Enter presses whichever button has the focus instead of any default button; all other events
    // go on to the base class.
    if (auto* button = qobject_cast<QPushButton*>(watched)) {
        if (event->type() == QEvent::KeyPress) {
            const int key = static_cast<QKeyEvent*>(event)->key();
            if (key == Qt::Key_Return || key == Qt::Key_Enter) {
                button->click();
                return true;
            }
        }
        return QDialog::eventFilter(watched, event);
    }
    auto* box = qobject_cast<QLineEdit*>(watched);
    if (!box)
        return QDialog::eventFilter(watched, event);
    if (event->type() == QEvent::FocusIn) {
        // After the event, so that a mouse click that brought the focus does not undo the selection.
        QTimer::singleShot(0, box, &QLineEdit::selectAll);
    } else if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            // Among line edits, only the ten boxes install this filter, so it points into boxes_.
            const auto it = std::find(boxes_.begin(), boxes_.end(), box);
            // Enter moves the focus on: box 3 goes to box 4, and the last box goes to OK, which a
            // further Enter presses.
            if (it + 1 != boxes_.end())
                (*(it + 1))->setFocus(Qt::TabFocusReason);
            else
                ok_->setFocus(Qt::TabFocusReason);
            // Consumed here, so neither the line edit nor the dialog's default-button handling
            // sees this Enter.
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

bool EditAdditionalStrings(QWidget* parent, const QString& stringsFilePath, WindowOpenFlags* flags,
                           const std::function<void()>& saved)
{
    AdditionalStringsDialog dialog(stringsFilePath, flags, saved, parent);
    // Window-modal blocks only the parent's window; with no parent, the whole application is
    // blocked.
    dialog.setWindowModality(parent ? Qt::WindowModal : Qt::ApplicationModal);
    CentreOnScreen(&dialog);
    KeepOffTaskbar(&dialog); // no taskbar button of its own
    // The dialog lives on the stack and is destroyed when exec returns, which ends its hold on
    // frmPersOpen.
    return dialog.exec() == QDialog::Accepted;
}

} // namespace horalume

#include "moc_AdditionalStringsDialog.cpp"
