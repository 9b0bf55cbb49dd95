/*
 * Turns the raw bytes of a ZPixmap into a QImage that owns its pixels, always in RGB32. It accepts
 * only machine byte order and masks that match RGB/BGR 32-bit or 5-6-5 16-bit.
 */
#include "platform/x11/ZPixmapImage.h"

#include <QSysInfo>

namespace horalume {

std::optional<QImage> ImageFromZPixmap(const uchar* data, qsizetype length, int width, int height,
                                       const PixelLayout& layout)
{
    // Bytes in the other order would each need reversing, so such data is refused.
    const bool machineOrder = layout.leastSignificantByteFirst == (QSysInfo::ByteOrder == QSysInfo::LittleEndian);
    if (!data || width <= 0 || height <= 0 || !machineOrder)
        return std::nullopt;

    QImage::Format format = QImage::Format_Invalid;
    bool swapRedBlue = false;
    if ((layout.depth == 24 || layout.depth == 32) && layout.bitsPerPixel == 32 && layout.greenMask == 0xFF00u) {
        if (layout.redMask == 0xFF0000u && layout.blueMask == 0xFFu) {
            format = QImage::Format_RGB32;
        } else if (layout.redMask == 0xFFu && layout.blueMask == 0xFF0000u) {
            // Red in the low byte means BGR, which is read as RGB32 and then swapped.
            format = QImage::Format_RGB32;
            swapRedBlue = true;
        }
    } else if (layout.depth == 16 && layout.bitsPerPixel == 16 && layout.redMask == 0xF800u
               && layout.greenMask == 0x07E0u && layout.blueMask == 0x001Fu) {
        format = QImage::Format_RGB16;
    }
    if (format == QImage::Format_Invalid)
        return std::nullopt;

    // Rows are padded to whole 32-bit units; whatever the server padded, the rows are equally long.
    const qsizetype bytesPerLine = length / height;
    // For width 100 at 32 bits, a row needs 400 bytes: 40000 bytes over 100 rows passes, 39900
    // gives 399 and is refused.
    if (bytesPerLine < qsizetype(width) * layout.bitsPerPixel / 8)
        return std::nullopt;
    const QImage view(data, width, height, bytesPerLine, format);
    // The view only wraps the caller's buffer, so the copy makes the result outlive it.
    QImage copy = swapRedBlue ? view.rgbSwapped() : view.copy();
    if (copy.format() != QImage::Format_RGB32)
        copy = copy.convertToFormat(QImage::Format_RGB32);
    return copy;
}

} // namespace horalume
