#pragma once
#include "addons/AddOnConfig.h"

namespace horalume {

// The whole life of one desktop clock program: a second start ends at once and silently; otherwise the
// clock window is loaded and runs until its menu's Exit or the session closes it.
int RunDesktopClock(AddOn which, int argc, char** argv);

} // namespace horalume
