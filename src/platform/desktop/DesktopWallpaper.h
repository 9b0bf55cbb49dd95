#pragma once
#include <QColor>
#include <QImage>
#include <QObject>
#include <QPoint>
#include <QRect>
#include <optional>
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

// A window's background of size (native pixels): the desktop colour, with the wallpaper's piece over it
// where the wallpaper reaches.
QImage ComposeBackground(const QSize& size, const WallpaperPiece& piece, const QColor& desktopColour);

// How the server lays out the pixels of a pixmap (ZPixmap format), as far as this program reads them.
struct PixelLayout {
    int depth = 0;
    int bitsPerPixel = 0;
    quint32 redMask = 0;
    quint32 greenMask = 0;
    quint32 blueMask = 0;
    bool leastSignificantByteFirst = true;
};

// The pixels of a ZPixmap image of width x height in layout, copied into an image of its own; none for a
// layout other than 24 or 32 bit RGB/BGR and 16 bit 5-6-5 in the machine's byte order, or for data too
// short for the size.
std::optional<QImage> ImageFromZPixmap(const uchar* data, qsizetype length, int width, int height,
                                       const PixelLayout& layout);

} // namespace horalume
