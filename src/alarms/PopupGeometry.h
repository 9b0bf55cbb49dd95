#pragma once
#include <QRect>
#include <QSize>
#include <optional>

namespace horalume {

// Layout of the alarm popup, in twips (1/1440 inch, 15 twips per logical pixel).
struct PopupLayout {
    int windowWidth = 0;
    int windowHeight = 0;
    QRect labelTime;
    QRect labelText;
    QRect checkAlarm;
    QRect okButton;
    QRect imageAlarm;
    bool imageVisible = false;
};

constexpr int TwipsPerPixel = 15;

// imageTwips: the size the picture control takes (the picture's natural size plus its border), or none
// when there is no picture to show. Without a picture the window is narrow and the picture area hidden;
// with one the window widens to hold it, and a picture that reaches lower than the check box makes the
// window taller, the text label taller and moves the check box down so its bottom is level with the
// picture's.
PopupLayout PopupGeometry(std::optional<QSize> imageTwips);

// Twips to logical pixels, rounded to the nearest pixel.
int TwipsToPixels(int twips);
QRect TwipsToPixels(const QRect& twips);

} // namespace horalume
