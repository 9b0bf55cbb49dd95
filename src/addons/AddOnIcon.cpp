/*
 * Looks up the add-on's program icon by its configured base name.
 */
#include "addons/AddOnIcon.h"

#include "ui/RenderedIcon.h"

namespace horalume {

QIcon AddOnIcon(const AddOnConfig& config)
{
    return RenderedIcon(config.icon);
}

} // namespace horalume
