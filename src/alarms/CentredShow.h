#pragma once

class QWidget;

namespace horalume {

// Shows a top-level window centred on the primary screen by its outer rectangle, frame included. The
// window manager frames a new window only after it was asked to map it, so the window is centred by its
// own size first and once more as soon as its frame is known.
void ShowCentred(QWidget* window);

} // namespace horalume
