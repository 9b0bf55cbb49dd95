#pragma once
#include "addons/AddOnConfig.h"

#include <QIcon>

namespace horalume {

// The add-on's program icon, drawn from its SVG at the sizes window managers and dialogs ask for; a null
// icon when the drawing cannot be read.
QIcon AddOnIcon(const AddOnConfig& config);

} // namespace horalume
