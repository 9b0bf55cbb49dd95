#pragma once

#include <QPoint>
#include <QRect>
#include <QSize>
#include <functional>

class QWidget;

namespace horalume {

// Where the program's windows go on the screen, and how they come to the front. Every window that opens
// centred goes through CentredTopLeft, so dialogs, the calendar and the alarm windows agree.

// Top-left corner that centres a window of the given size on the screen: (screen - window) / 2 on each
// axis, from the screen's own origin.
QPoint CentredTopLeft(const QRect& screen, const QSize& window);
// The point the tray pulls the cursor to: the middle of the window's outer rectangle, each coordinate
// rounded to the nearest pixel (halves to even, so odd sizes do not all drift the same way).
QPoint WindowCentre(const QRect& outer);

// The monitor the window is centred on: the one that shows most of it while it is visible, else the one
// it opens on, which holds the pointer (OpeningMonitor).
QRect ScreenRect(QWidget* window);
// Centres the window by its outer rectangle on its monitor (ScreenRect).
void CentreOnScreen(QWidget* window);
// Shows a top-level window centred on the pointer's monitor by its outer rectangle, frame included, and
// brings it to the front. The window manager frames a new window only after it was asked to map it, so the window is
// centred by its own size first and once more as soon as its frame is known.
void ShowCentred(QWidget* window);
// Where a window of a given outer size goes: its top-left corner.
using WindowPlace = std::function<QPoint(QSize outer)>;
// Shows a top-level window where `place` puts it by its outer rectangle, frame included, and brings it to
// the front; ShowCentred with a place of the window's own. The window is placed by its own size first and
// once more as soon as its frame is known.
void ShowPlaced(QWidget* window, const WindowPlace& place);
// Shows a dialog without a taskbar button of its own; the mark must be on the window before it is mapped.
void ShowOffTaskbar(QWidget* window);
// Brings one of our windows to the front and gives it the focus, through the window manager. True when it
// already was the active window or the request was made; false for a missing window.
bool ForceForeground(QWidget* window);

} // namespace horalume
