#pragma once

#include <QImage>
#include <QtGlobal>

#include <optional>

namespace horalume {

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
