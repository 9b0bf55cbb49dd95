#pragma once
#include "platform/DesktopWorkArea.h"

namespace horalume {

// _NET_WORKAREA of the root window, the entry of the workspace in _NET_CURRENT_DESKTOP (the first one
// when that is absent or out of range), read on Qt's own X connection.
class X11WorkArea final : public DesktopWorkArea {
public:
    std::optional<QRect> workArea() override;
};

} // namespace horalume
