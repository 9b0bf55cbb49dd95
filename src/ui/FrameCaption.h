#pragma once

#include <QColor>

class QGroupBox;

namespace horalume {

// Dark blue (red 0, green 0, blue 192): the captions of a dialog's top-level frames.
inline const QColor FrameCaptionBlue(0, 0, 192);

// Colours a frame's caption. The controls inside keep the dialog's text colour, nested frames included.
void ColourFrameCaption(QGroupBox* frame, const QColor& colour = FrameCaptionBlue);

} // namespace horalume
