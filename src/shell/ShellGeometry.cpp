/*
 * Turns twip-based dialog coordinates into pixels and works out the points at which windows are
 * centred.
 */
#include "ShellGeometry.h"

#include <cmath>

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

QPoint CentredTopLeft(const QRect& screen, const QSize& window)
{
    // Halves are truncated by integer division: a 1920-wide screen and a 301-wide window give 809.
    // A window larger than the screen gets a corner before the screen's origin.
    return {screen.left() + (screen.width() - window.width()) / 2,
            screen.top() + (screen.height() - window.height()) / 2};
}

QPoint WindowCentre(const QRect& outer)
{
    const double x = outer.left() + outer.width() / 2.0;
    const double y = outer.top() + outer.height() / 2.0;
    // For a window at 0 that is 301 wide, 150.5 rounds to 150; for one that is 303 wide, 151.5
    // rounds to 152.
    return {static_cast<int>(std::nearbyint(x)), static_cast<int>(std::nearbyint(y))};
}

} // namespace horalume
