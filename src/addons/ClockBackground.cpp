/*
 * Fills a background with the desktop colour, then copies the wallpaper piece over it at its
 * offset.
 */
#include "addons/ClockBackground.h"

#include <QPainter>

namespace horalume {

QImage ComposeBackground(const QSize& size, const WallpaperPiece& piece, const QColor& desktopColour)
{
    QImage background(size, QImage::Format_RGB32);
    background.fill(desktopColour);
    QPainter painter(&background);
    // Source mode copies the piece's pixels without blending them.
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    painter.drawImage(piece.offset, piece.pixels);
    return background;
}

} // namespace horalume
