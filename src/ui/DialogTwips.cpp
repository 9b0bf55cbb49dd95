/*
 * Forwards each Twips overload to TwipsToPixels, building a QSize or QRect from the twip values
 * first.
 */
#include "ui/DialogTwips.h"

namespace horalume {

int Twips(int twips)
{
    return TwipsToPixels(twips);
}

QSize Twips(int width, int height)
{
    return TwipsToPixels(QSize(width, height));
}

QRect Twips(int left, int top, int width, int height)
{
    return TwipsToPixels(QRect(left, top, width, height));
}

} // namespace horalume
