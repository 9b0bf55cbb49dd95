#pragma once
#include "platform/WindowSystem.h"

#include <QDialog>
#include <QPointer>
#include <QTimer>

class QLabel;

namespace horalume {

class WindowOpenFlags;

// Where the picker opens: 50 twips right of and 330 twips below the preferences' outer top-left corner.
QPoint ClassPickerTopLeft(const QPoint& preferencesTopLeft);

// The window class picker, `frmClass`: shows, live, the class of the window under the mouse pointer (a
// title bar drawn by the window manager counts as its client's) and copies it to the clipboard on Enter.
// It writes no setting. Ten times a second it takes the foreground back, so the Enter key reaches it
// while the user points at other windows. It has no control that takes the focus; every key but Enter,
// Esc included, is ignored; Enter or the close box closes it.
class ClassPicker : public QDialog {
    Q_OBJECT
public:
    ClassPicker(WindowSystem& windows, WindowOpenFlags* flags, QWidget* preferences);

    // One tick of `Timer1`: the class is asked for only when the window under the pointer has changed.
    void tick();
    QString className() const;

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    WindowSystem& windows_;
    QPointer<WindowOpenFlags> flags_;
    QLabel* classNameLabel_ = nullptr;
    QTimer timer_;
    WindowId lastClassWindow_ = 0; // the window whose class the label shows
};

// Creates the picker window-modal over the preferences, places and shows it, and fills its label at
// once. It deletes itself when closed.
ClassPicker* ShowClassPicker(WindowSystem& windows, WindowOpenFlags* flags, QWidget* preferences);

} // namespace horalume
