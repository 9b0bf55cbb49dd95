#pragma once
#include <QIcon>
#include <QString>

namespace horalume {

// The sizes at which the build renders each SVG drawing into a PNG (what trays, window managers and
// dialogs ask for). Kept in step with RENDERED_ICON_SIZES in src/CMakeLists.txt.
inline constexpr int RenderedIconSizes[] = {16, 22, 24, 32, 48, 64, 128};

// An icon from the PNGs the build rendered from one drawing ("<base>-<size>.png" among the resources);
// a null icon when none of them is there.
QIcon RenderedIcon(const QString& base);

} // namespace horalume
