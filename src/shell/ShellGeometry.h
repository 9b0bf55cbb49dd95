#pragma once
#include "core/Twips.h"

#include <QPoint>
#include <QRect>
#include <QSize>

namespace horalume {

// Shorthand for dialog layouts written in twips (see TwipsToPixels).
int Twips(int twips);
QSize Twips(int width, int height);
QRect Twips(int left, int top, int width, int height);

// Top-left corner that centres a window of the given size on the screen: (screen - window) / 2 on each
// axis, from the screen's own origin.
QPoint CentredTopLeft(const QRect& screen, const QSize& window);

// The point the tray pulls the cursor to: the middle of the window's outer rectangle, each coordinate
// rounded to the nearest pixel (halves to even, so odd sizes do not all drift the same way).
QPoint WindowCentre(const QRect& outer);

} // namespace horalume
