/*
 * Builds and runs the class picker dialog. The constructor lays out the instruction lines and a
 * framed, enlarged red label for the class name. It then starts a 100 ms timer whose tick asks the
 * window system for the window under the pointer, and refreshes the label only when that window
 * has changed. Enter copies the label's text to the clipboard and accepts. The finished handler
 * stops the timer and schedules deletion. ShowClassPicker places the picker beside the
 * preferences, or centres it, and ticks once before showing it off the taskbar.
 */
#include "dialogs/ClassPicker.h"

#include "ui/FrameCaption.h"
#include "ui/WindowPlacement.h"
#include "ui/WindowHints.h"
#include "ui/DialogTwips.h"
#include "ui/WindowOpenFlags.h"
#include "ui/DesignGridLayout.h"

#include <QClipboard>
#include <QCoreApplication>
#include <QGroupBox>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>

namespace horalume {

namespace {

// One paragraph broken into the lines the window shows; a translation breaks it where it fits.
const char* const InstructionLines[] = {
    QT_TRANSLATE_NOOP("ClassPicker", "Move the mouse cursor over the Title Bar of the"),
    QT_TRANSLATE_NOOP("ClassPicker", "window, that should not display date and/or time,"),
    QT_TRANSLATE_NOOP("ClassPicker", "to get the Class Name. Then press Enter to copy"),
    QT_TRANSLATE_NOOP("ClassPicker", "the Class Name to the Clipboard and paste it un-"),
    QT_TRANSLATE_NOOP("ClassPicker", "der \"Disabled Window Classes\"."),
};

// Ten ticks a second, so the label follows the pointer and the foreground is taken back within a
// tenth of a second.
constexpr int TickMs = 100;

} // namespace

QPoint ClassPickerTopLeft(const QPoint& preferencesTopLeft)
{
    return preferencesTopLeft + QPoint(Twips(50), Twips(330));
}

ClassPicker::ClassPicker(WindowSystem& windows, WindowOpenFlags* flags, QWidget* preferences)
    : QDialog(preferences, FixedDialogFlags), windows_(windows), flags_(flags)
{
    setObjectName(QStringLiteral("frmClass"));
    setWindowTitle(QCoreApplication::translate("ClassPicker", "Horalume - Get Class Name"));
    setFocusPolicy(Qt::NoFocus);
    UseDesignLayout(this, Twips(3690, 1890));

    int top = 60;
    for (const char* text : InstructionLines) {
        auto* line = new QLabel(QCoreApplication::translate("ClassPicker", text), this);
        // Names run Label1 to Label5. `top` starts at 60 and grows by 195 per line, so (top - 60)
        // / 195 + 1 is 1 for the first line and 3 for the third (top 450).
        line->setObjectName(QStringLiteral("Label%1").arg((top - 60) / 195 + 1));
        PlaceAsDesigned(line, Twips(90, top, 3510, 195));
        top += 195;
    }

    auto* frame = new QGroupBox(QCoreApplication::translate("ClassPicker", "Class Name"), this);
    frame->setObjectName(QStringLiteral("Frame1"));
    PlaceAsDesigned(frame, Twips(90, 1080, 3510, 720));
    UseDesignLayout(frame, Twips(3510, 720));
    classNameLabel_ = new QLabel(frame);
    classNameLabel_->setObjectName(QStringLiteral("ClassNameLabel"));
    classNameLabel_->setAlignment(Qt::AlignCenter);
    // Plain text, so a class name with markup-like characters is shown exactly as the clipboard
    // will get it.
    classNameLabel_->setTextFormat(Qt::PlainText);
    PlaceAsDesigned(classNameLabel_, Twips(60, 270, 3390, 375));
    ColourFrameCaption(frame, FrameCaptionBlue);
    QPalette red = classNameLabel_->palette();
    red.setColor(QPalette::WindowText, QColor(255, 0, 0));
    classNameLabel_->setPalette(red);
    // The class name stands out a little larger than the instructions, in whatever font the desktop uses.
    QFont nameFont = classNameLabel_->font();
    // An 11-point desktop font becomes 13 points; a 9-point one becomes about 10.6.
    nameFont.setPointSizeF(nameFont.pointSizeF() * 13.0 / 11.0);
    classNameLabel_->setFont(nameFont);

    // Sized and placed now, so that its size is known before it is shown.
    layout()->activate();

    timer_.setObjectName(QStringLiteral("Timer1"));
    timer_.setInterval(TickMs);
    connect(&timer_, &QTimer::timeout, this, &ClassPicker::tick);
    // The timer runs from construction, before the dialog is shown; tick only forces the
    // foreground once the dialog is visible.
    timer_.start();

    // Both ways of closing (accept on Enter, the close box) end here. The picker is deleted later
    // from the event loop, so anyone holding it should use a QPointer.
    connect(this, &QDialog::finished, this, [this] {
        timer_.stop();
        deleteLater();
    });
    // With no flags object the picker opens without marking itself open.
    if (flags_)
        flags_->holdWhileOpen(WindowOpenFlags::frmClassOpen, this);
}

void ClassPicker::tick()
{
    const WindowId window = windows_.windowUnderPointer();
    // lastClassWindow_ starts at 0, so if the first tick also sees window 0, the label keeps its
    // initial empty text.
    if (window != lastClassWindow_) {
        lastClassWindow_ = window;
        classNameLabel_->setText(windows_.className(window));
    }
    // The user points at other windows (and may click them): the picker keeps the keyboard.
    if (isVisible())
        ForceForeground(this);
}

QString ClassPicker::className() const
{
    return classNameLabel_->text();
}

void ClassPicker::keyPressEvent(QKeyEvent* event)
{
    // Return and the keypad Enter both copy. accept() emits finished, which deletes the picker.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        QGuiApplication::clipboard()->setText(className());
        accept();
    }
    // Every other key, Esc included, does nothing.
    event->accept();
}

ClassPicker* ShowClassPicker(WindowSystem& windows, WindowOpenFlags* flags, QWidget* preferences)
{
    auto* picker = new ClassPicker(windows, flags, preferences);
    // Window-modal: only the preferences window is blocked while the picker is open.
    picker->setWindowModality(Qt::WindowModal);
    if (preferences)
        picker->move(ClassPickerTopLeft(preferences->pos()));
    else
        CentreOnScreen(picker);
    // Ticking before showing fills the label first; isVisible is still false, so no foreground is
    // forced yet.
    picker->tick();
    ShowOffTaskbar(picker);
    picker->activateWindow();
    return picker;
}

} // namespace horalume

#include "moc_ClassPicker.cpp"
