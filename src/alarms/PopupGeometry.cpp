/*
 * Lays out the alarm popup in twips from one design layout, narrowing it without a picture or
 * sizing it around one, and converts twips to logical pixels by rounding.
 */
#include "PopupGeometry.h"

#include <cmath>

namespace horalume {

namespace {
// The window as designed.
constexpr int DesignWidth = 5055;
constexpr int DesignHeight = 1785;
constexpr int NarrowWidth = 3570;
constexpr int RightMargin = 300;      // beside the picture
constexpr int BottomMargin = 585;     // below a tall picture
constexpr int TimeToTextGap = 90;
constexpr int TextToCheckGap = 120;
} // namespace

PopupLayout PopupGeometry(std::optional<QSize> imageTwips)
{
    PopupLayout l;
    l.windowWidth = DesignWidth;
    l.windowHeight = DesignHeight;
    l.labelTime = QRect(210, 210, 2430, 435);
    l.labelText = QRect(210, 735, 3060, 540);
    l.checkAlarm = QRect(210, 1395, 3060, 195);
    l.okButton = QRect(2730, 210, 540, 435);
    l.imageAlarm = QRect(3465, 210, 1380, 1380);

    // A picture with a zero or negative side counts as none: the window is 3570 wide and keeps the
    // design height.
    if (!imageTwips || imageTwips->width() <= 0 || imageTwips->height() <= 0) {
        l.imageVisible = false;
        l.windowWidth = NarrowWidth;
        return l;
    }

    l.imageVisible = true;
    l.imageAlarm.setSize(*imageTwips);
    // With a 1380-wide picture at left 3465: 3465 + 1380 + 300 = 5145.
    l.windowWidth = l.imageAlarm.left() + l.imageAlarm.width() + RightMargin;
    const int imageBottom = l.imageAlarm.top() + l.imageAlarm.height();
    const int checkBottom = l.checkAlarm.top() + l.checkAlarm.height();
    // The check box ends at 1395 + 195 = 1590. A 1500-high picture ends at 1710, so the window
    // becomes 2295 high, the text label 1500 − 435 − 90 − 120 − 195 = 660 high, and the check box
    // top moves to 735 + 660 + 120 = 1515, ending at 1710.
    if (imageBottom > checkBottom) {
        l.windowHeight = imageBottom + BottomMargin;
        l.labelText.setHeight(l.imageAlarm.height() - l.labelTime.height() - TimeToTextGap - TextToCheckGap
                              - l.checkAlarm.height());
        l.checkAlarm.moveTop(l.labelText.top() + l.labelText.height() + TextToCheckGap);
    }
    return l;
}

int TwipsToPixels(int twips)
{
    // 210 twips give 14 pixels; 1395 give 93; a half pixel rounds away from zero.
    return static_cast<int>(std::lround(double(twips) / TwipsPerPixel));
}

QRect TwipsToPixels(const QRect& twips)
{
    return QRect(TwipsToPixels(twips.left()), TwipsToPixels(twips.top()), TwipsToPixels(twips.width()),
                 TwipsToPixels(twips.height()));
}

} // namespace horalume
