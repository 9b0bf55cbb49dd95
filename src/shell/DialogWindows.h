#pragma once
#include "platform/desktop/DesktopWindowHints.h"

#include <QColor>
#include <QRect>
#include <Qt>

class QGroupBox;
class QLabel;
class QWidget;

namespace horalume {

// The screen the window is on (the primary screen before it has one).
QRect ScreenRect(QWidget* window);
void CentreOnScreen(QWidget* window);
// Shows a dialog without a taskbar button of its own; the mark must be on the window before it is mapped.
void ShowOffTaskbar(QWidget* window);

// Dark blue (red 0, green 0, blue 192): the captions of a dialog's top-level frames.
inline const QColor FrameCaptionBlue(0, 0, 192);
// Colours a frame's caption. The controls inside keep the dialog's text colour, nested frames included.
void ColourFrameCaption(QGroupBox* frame, const QColor& colour);

} // namespace horalume
