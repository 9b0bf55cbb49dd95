#pragma once
#include <QColor>
#include <QImage>
#include <QObject>
#include <QPoint>
#include <QRect>
#include <variant>

namespace horalume {

// Why no wallpaper could be had for a window; its background is then the desktop colour.
enum class WallpaperError {
    NoDisplay,         // not on X11
    NoRootPixmap,      // no wallpaper setter has published one (_XROOTPMAP_ID, ESETROOT_PMAP_ID)
    PixmapGone,        // the published pixmap has been freed, or the id names none
    UnsupportedFormat, // pixels in a layout this program does not read
    OutsideWallpaper,  // the window lies wholly beyond the wallpaper
};

// The part of the wallpaper under a window, and where it goes in the window (native pixels).
struct WallpaperPiece {
    QImage pixels;
    QPoint offset;
};

using WallpaperResult = std::variant<WallpaperPiece, WallpaperError>;

// The desktop's wallpaper as a wallpaper setter published it, read where a window lies over it.
class DesktopWallpaper : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
    // The wallpaper under area, in the root window's native pixels, cut to the wallpaper's bounds.
    virtual WallpaperResult pieceUnder(const QRect& area) = 0;

signals:
    // A wallpaper was published, replaced or taken away.
    void changed();
};

} // namespace horalume
