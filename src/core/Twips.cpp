/*
 * Converts between twips and logical pixels at TwipsPerPixel twips a pixel; sizes and rectangles
 * convert each of their numbers separately.
 */
#include "core/Twips.h"

#include <cmath>

namespace horalume {

int TwipsToPixels(double twips)
{
    // std::lround rounds halves away from zero: 22.5 twips is 1.5 pixels, giving 2, and -22.5
    // gives -2.
    return int(std::lround(twips / TwipsPerPixel));
}

QSize TwipsToPixels(const QSize& twips)
{
    return {TwipsToPixels(twips.width()), TwipsToPixels(twips.height())};
}

QRect TwipsToPixels(const QRect& twips)
{
    return {TwipsToPixels(twips.left()), TwipsToPixels(twips.top()), TwipsToPixels(twips.width()),
            TwipsToPixels(twips.height())};
}

double PixelsToTwips(int pixels)
{
    return double(pixels) * TwipsPerPixel;
}

} // namespace horalume
