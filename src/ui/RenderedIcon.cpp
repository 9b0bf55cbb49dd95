#include "ui/RenderedIcon.h"

#include <QImage>
#include <QImageReader>
#include <QPixmap>

namespace horalume {

QIcon RenderedIcon(const QString& base)
{
    QIcon icon;
    for (int size : RenderedIconSizes) {
        // Read with Qt's own PNG reader only: probing the image-format plugins would load all of them
        // (and the SVG library with one) into a program that shows nothing but these pictures at start.
        QImageReader reader(QStringLiteral("%1-%2.png").arg(base).arg(size), "png");
        reader.setAutoDetectImageFormat(false);
        const QImage image = reader.read();
        if (!image.isNull())
            icon.addPixmap(QPixmap::fromImage(image));
    }
    return icon;
}

} // namespace horalume
