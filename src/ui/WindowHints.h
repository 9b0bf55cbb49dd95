#pragma once

#include <Qt>

class QWindow;
class QWidget;

namespace horalume {

class OwnWindowHints;

// The program's dialogs: fixed size, a title bar with a close box only (no minimise or maximise button).
constexpr Qt::WindowFlags FixedDialogFlags = Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint
    | Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint;

// The program picks its window system's hints once, at start, before it shows a window; every window of
// the program goes through them. Until then (and with null) nothing is marked and every question answers
// false, as off X11.
void UseOwnWindowHints(OwnWindowHints* hints);

bool CompositingManagerRunning();
bool WindowManagerManagesEveryWindowAlike();
// See OwnWindowHints. Call before every show: the marks only count when the window is mapped.
void KeepOffTaskbar(QWindow* window);
// The same for a widget that is about to be shown: its native window is made now if it has none. A shown
// widget is left alone; the mark only counts at the next map.
void KeepOffTaskbar(QWidget* window);
void KeepOnEveryWorkspace(QWindow* window);

} // namespace horalume
