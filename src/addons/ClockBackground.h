#pragma once

#include "platform/DesktopWallpaper.h"

#include <QColor>
#include <QImage>
#include <QSize>

namespace horalume {

// A window's background of size (native pixels): the desktop colour, with the wallpaper's piece over it
// where the wallpaper reaches.
QImage ComposeBackground(const QSize& size, const WallpaperPiece& piece, const QColor& desktopColour);

} // namespace horalume
