#include "AddOnIcon.h"

#include "shell/RenderedIcon.h"

namespace horalume {

QIcon AddOnIcon(const AddOnConfig& config)
{
    return RenderedIcon(config.icon);
}

} // namespace horalume
