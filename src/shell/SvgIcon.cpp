/*
 * Makes a multi-size icon from an SVG drawing by rendering the drawing once for each size.
 */
#include "SvgIcon.h"

#include <QPainter>
#include <QPixmap>
#include <QSvgRenderer>

namespace horalume {

QIcon IconFromSvg(const QString& file)
{
    QSvgRenderer renderer(file);
    if (!renderer.isValid())
        return {};
    QIcon icon;
    for (int size : {16, 22, 24, 32, 48, 64, 128}) {
        QPixmap pixmap(size, size);
        pixmap.fill(Qt::transparent);
        QPainter painter(&pixmap);
        // The whole drawing is scaled to the square pixmap. The painter is ended first, so the
        // pixmap is complete when it is added.
        renderer.render(&painter);
        painter.end();
        icon.addPixmap(pixmap);
    }
    return icon;
}

} // namespace horalume
