#include "AddOnIcon.h"

#include "shell/SvgIcon.h"

namespace horalume {

QIcon AddOnIcon(const AddOnConfig& config)
{
    return IconFromSvg(config.icon);
}

} // namespace horalume
