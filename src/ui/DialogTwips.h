#pragma once

#include "core/Twips.h"

#include <QRect>
#include <QSize>

namespace horalume {

// Shorthand for dialog layouts written in twips (see TwipsToPixels).
int Twips(int twips);
QSize Twips(int width, int height);
QRect Twips(int left, int top, int width, int height);

} // namespace horalume
