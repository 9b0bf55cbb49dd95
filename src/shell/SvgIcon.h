#pragma once
#include <QIcon>
#include <QString>

namespace horalume {

// An icon drawn from an SVG file or resource at the sizes trays, window managers and dialogs ask for, so no
// image-format plugin is needed at run time; a null icon when the drawing cannot be read.
QIcon IconFromSvg(const QString& file);

} // namespace horalume
