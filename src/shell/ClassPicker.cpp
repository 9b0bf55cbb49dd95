/*
 * Shows a small window that reads, ten times a second, the class name of the window under the
 * mouse pointer and shows it in red. On each tick it also pulls itself to the front so that it
 * keeps the keyboard. Enter copies the shown name to the clipboard, closes the window and deletes
 * it. ShowClassPicker builds the window, places it over the preferences window, fills in the name
 * once and shows it. The open-window flags mark the picker as open for as long as it exists.
 */
#include "ClassPicker.h"

#include "DialogWindows.h"
#include "ShellGeometry.h"
#include "TrayMessages.h"
#include "WindowOpenFlags.h"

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

// The polling period: the name under the pointer is read every 100 ms.
constexpr int TickMs = 100;

} // namespace

QPoint ClassPickerTopLeft(const QPoint& preferencesTopLeft)
{
    // The offset is given in twips and turned into pixels, so it scales with the screen like the
    // rest of the layout.
    return preferencesTopLeft + QPoint(Twips(50), Twips(330));
}

ClassPicker::ClassPicker(WindowSystem& windows, WindowOpenFlags* flags, QWidget* preferences)
    : QDialog(preferences, FixedDialogFlags), m_windows(windows), m_flags(flags)
{
    setObjectName(QStringLiteral("frmClass"));
    setWindowTitle(QCoreApplication::translate("ClassPicker", "Horalume - Get Class Name"));
    setFocusPolicy(Qt::NoFocus);
    QFont small = font();
    small.setPixelSize(11);
    setFont(small);
    setFixedSize(Twips(3690, 1890));

    // One line each, all in one size: the longest line decides it.
    QList<QLabel*> lines;
    int top = 60;
    for (const char* text : InstructionLines) {
        auto* line = new QLabel(QCoreApplication::translate("ClassPicker", text), this);
        line->setObjectName(QStringLiteral("Label%1").arg(lines.size() + 1));
        line->setGeometry(Twips(90, top, 3510, 195));
        FitText(line, line->width());
        lines.append(line);
        top += 195;
    }
    // Starts from the dialog's 11-pixel size, so no line ends up larger than that. The smallest
    // size that any line needed in order to fit then becomes the size of every line.
    int pixelSize = small.pixelSize();
    for (QLabel* line : lines)
        pixelSize = std::min(pixelSize, line->font().pixelSize());
    for (QLabel* line : lines) {
        QFont lineFont = line->font();
        lineFont.setPixelSize(pixelSize);
        line->setFont(lineFont);
    }

    auto* frame = new QGroupBox(QCoreApplication::translate("ClassPicker", "Class Name"), this);
    frame->setObjectName(QStringLiteral("Frame1"));
    frame->setGeometry(Twips(90, 1080, 3510, 720));
    m_classNameLabel = new QLabel(frame);
    m_classNameLabel->setObjectName(QStringLiteral("ClassNameLabel"));
    m_classNameLabel->setGeometry(Twips(60, 270, 3390, 375));
    m_classNameLabel->setAlignment(Qt::AlignCenter);
    m_classNameLabel->setTextFormat(Qt::PlainText);
    ColourFrameCaption(frame, FrameCaptionBlue);
    QPalette red = m_classNameLabel->palette();
    red.setColor(QPalette::WindowText, QColor(255, 0, 0));
    m_classNameLabel->setPalette(red);
    QFont nameFont = m_classNameLabel->font();
    nameFont.setPixelSize(13);
    m_classNameLabel->setFont(nameFont);

    m_timer.setObjectName(QStringLiteral("Timer1"));
    m_timer.setInterval(TickMs);
    connect(&m_timer, &QTimer::timeout, this, &ClassPicker::tick);
    m_timer.start();

    // The timer stops when the dialog ends, so no later tick reads windows or pulls a closed
    // dialog forward; the object is deleted afterwards.
    connect(this, &QDialog::finished, this, [this] {
        m_timer.stop();
        deleteLater();
    });
    if (m_flags)
        m_flags->holdWhileOpen(WindowOpenFlags::frmClassOpen, this);
}

void ClassPicker::tick()
{
    const WindowId window = m_windows.windowUnderPointer();
    // The label is rewritten only when the pointer moves to another window, not on every tick.
    if (window != LastClassWindow) {
        LastClassWindow = window;
        m_classNameLabel->setText(m_windows.className(window));
    }
    // The user points at other windows (and may click them): the picker keeps the keyboard.
    if (isVisible())
        ForceForeground(this);
}

QString ClassPicker::className() const
{
    return m_classNameLabel->text();
}

void ClassPicker::keyPressEvent(QKeyEvent* event)
{
    // The main Return key and the keypad's Enter both copy the name.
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
    // Window-modal: the preferences window takes no input while the picker is open.
    picker->setWindowModality(Qt::WindowModal);
    if (preferences)
        picker->move(ClassPickerTopLeft(preferences->pos()));
    else
        CentreOnScreen(picker);
    // One tick before showing, so the label already holds a name rather than staying empty for the
    // first 100 ms.
    picker->tick();
    ShowOffTaskbar(picker);
    picker->activateWindow();
    return picker;
}

} // namespace horalume
