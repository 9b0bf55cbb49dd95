#pragma once
#include <QRect>
#include <QSize>

namespace horalume {

// Every window and dialog of the suite is laid out in twips (1/1440 inch). The window system sees
// logical pixels: 15 twips make one, whatever the screen's real density, so layouts scale with the
// desktop.
constexpr int TwipsPerPixel = 15;

// Rounded to the nearest pixel, halves away from zero.
int TwipsToPixels(double twips);
QSize TwipsToPixels(const QSize& twips);
QRect TwipsToPixels(const QRect& twips);
double PixelsToTwips(int pixels);

} // namespace horalume
