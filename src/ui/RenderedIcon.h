#pragma once
#include <QIcon>
#include <QString>

namespace horalume {

// The sizes at which the build renders each SVG drawing into a PNG (what trays, window managers and
// dialogs ask for), handed over from the build's RENDERED_ICON_SIZES.
inline constexpr int RenderedIconSizes[] = {HORALUME_RENDERED_ICON_SIZES};

// An icon from the PNGs the build rendered from one drawing ("<base>-<size>.png" among the resources);
// a null icon when none of them is there.
QIcon RenderedIcon(const QString& base);

} // namespace horalume
