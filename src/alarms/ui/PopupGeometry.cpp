/*
 * Computes the alarm popup's layout in twips from a fixed design, plus the pixel sizes and
 * positions around it. PopupGeometry starts from the designed rectangles. With no picture it
 * narrows the window; with a picture it widens the window and may stretch the text.
 * AddNoteAndSnoozeRow then adds the optional note and the snooze row below the lowest control.
 * FitPicture reuses the same margins to shrink a picture until that layout and the frame fit the
 * screen. FitPopupText, PopupPosition and CascadePosition size and place the finished window in
 * pixels.
 */
#include "alarms/ui/PopupGeometry.h"

#include <algorithm>
#include <cmath>

namespace horalume {

namespace {
// The window as designed.
constexpr int DesignWidth = 5055;
constexpr int DesignHeight = 1785;
constexpr int NarrowWidth = 3570;
constexpr int ImageLeft = 3465;
constexpr int ImageTop = 210;
constexpr int RightMargin = 300;      // beside the picture
constexpr int BottomMargin = 585;     // below a tall picture
constexpr int TimeToTextGap = 90;
constexpr int TextToCheckGap = 120;
// The note line: one line of the standard font, below the lowest control.
constexpr int NoteGap = 90;
constexpr int NoteHeight = 285;
// The snooze row: buttons as high as a dialog's, the button wide enough for "&Snooze", the drop-down for
// "60 min" and its arrow; below it the margin the design leaves under the check box.
constexpr int SnoozeRowGap = 120;
constexpr int SnoozeRowHeight = 330;
constexpr int SnoozeButtonWidth = 975;
constexpr int SnoozeComboWidth = 1080;
constexpr int SnoozeControlGap = 90;
// The design's gap under the check box: its top 1395 plus height 195 ends at 1590, leaving 195 to
// the window's 1785.
constexpr int RowBottomMargin = DesignHeight - (1395 + 195);

// What the window needs below its lowest control (the check box, or a picture level with it).
int BelowLowest(bool noteLine)
{
    // With a note this is 90+285+120+330+195 = 1020 twips, without one 645.
    return (noteLine ? NoteGap + NoteHeight : 0) + SnoozeRowGap + SnoozeRowHeight + RowBottomMargin;
}

void AddNoteAndSnoozeRow(PopupLayout& l, bool noteLine)
{
    // QRect::bottom is top+height-1, hence the +1; a hidden picture counts as 0, so only the check
    // box decides.
    int lowest = std::max(l.checkAlarm.bottom(), l.imageVisible ? l.imageAlarm.bottom() : 0) + 1;
    if (noteLine) {
        l.labelNote = QRect(l.labelTime.left(), lowest + NoteGap, l.labelText.width(), NoteHeight);
        lowest = l.labelNote.bottom() + 1;
    }
    const int top = lowest + SnoozeRowGap;
    // The combo's right edge matches the text label's: with the designed label, 210+3060 = 3270,
    // so the combo spans 2190 to 3270 and the button 1125 to 2100.
    const int right = l.labelText.left() + l.labelText.width();
    l.snoozeCombo = QRect(right - SnoozeComboWidth, top, SnoozeComboWidth, SnoozeRowHeight);
    l.snoozeButton = QRect(l.snoozeCombo.left() - SnoozeControlGap - SnoozeButtonWidth, top, SnoozeButtonWidth,
                           SnoozeRowHeight);
    // The height only grows: with no picture and no note, the row's top is 1590+120 = 1710 and the
    // window 1710+330+195 = 2235, above the designed 1785.
    l.windowHeight = std::max(l.windowHeight, top + SnoozeRowHeight + RowBottomMargin);
}
} // namespace

PopupLayout PopupGeometry(std::optional<QSize> imageTwips, bool noteLine)
{
    PopupLayout l;
    l.windowWidth = DesignWidth;
    l.windowHeight = DesignHeight;
    l.labelTime = QRect(210, 210, 2430, 435);
    l.labelText = QRect(210, 735, 3060, 540);
    l.checkAlarm = QRect(210, 1395, 3060, 195);
    l.okButton = QRect(2730, 210, 540, 435);
    l.imageAlarm = QRect(ImageLeft, ImageTop, 1380, 1380);

    // A zero or negative size counts as no picture.
    if (!imageTwips || imageTwips->width() <= 0 || imageTwips->height() <= 0) {
        l.imageVisible = false;
        l.windowWidth = NarrowWidth;
        AddNoteAndSnoozeRow(l, noteLine);
        return l;
    }

    l.imageVisible = true;
    // The picture keeps its designed top left at (3465, 210); only its size follows the control.
    l.imageAlarm.setSize(*imageTwips);
    l.windowWidth = l.imageAlarm.left() + l.imageAlarm.width() + RightMargin;
    const int imageBottom = l.imageAlarm.top() + l.imageAlarm.height();
    const int checkBottom = l.checkAlarm.top() + l.checkAlarm.height();
    // E.g. a 2000-twip-high picture ends at 2210, so the window becomes 2795 high and the text
    // label 2000-435-90-120-195 = 1160; the check box then starts at 2015 and ends at 2210, level
    // with the picture.
    if (imageBottom > checkBottom) {
        l.windowHeight = imageBottom + BottomMargin;
        l.labelText.setHeight(l.imageAlarm.height() - l.labelTime.height() - TimeToTextGap - TextToCheckGap
                              - l.checkAlarm.height());
        l.checkAlarm.moveTop(l.labelText.top() + l.labelText.height() + TextToCheckGap);
    }
    AddNoteAndSnoozeRow(l, noteLine);
    return l;
}

QSize FitPicture(QSize picture, QSize room, bool noteLine)
{
    // Returning an empty picture here also keeps the ratios below from dividing by zero.
    if (picture.isEmpty())
        return picture;
    // What the window needs besides the picture and its border, once the picture sets its size.
    const QSize around(TwipsToPixels(ImageLeft + RightMargin),
                       TwipsToPixels(ImageTop + std::max(BottomMargin, BelowLowest(noteLine))));
    const QSize border(2 * PictureBorderPixels, 2 * PictureBorderPixels);
    const QSize free = room - FrameAllowance - around - border;
    // The smaller ratio keeps the aspect ratio and the 1.0 cap forbids enlarging; a room too small
    // gives a negative scale, which max(1, ...) below turns into 1 x 1.
    const double scale = std::min({1.0, double(free.width()) / picture.width(), double(free.height()) / picture.height()});
    if (scale >= 1.0)
        return picture;
    return QSize(std::max(1, int(picture.width() * scale)), std::max(1, int(picture.height() * scale)));
}

PopupTextRoom FitPopupText(int textHeight, int designHeight, int outerRest, int availableHeight)
{
    // E.g. text 800, design 60, rest 300, available 900: room 600, height max(60, min(800, 600)) =
    // 600, and it scrolls since 800 > 600.
    const int screenRoom = availableHeight - outerRest;
    const int height = std::max(designHeight, std::min(textHeight, screenRoom));
    return {height, textHeight > height};
}

QPoint PopupPosition(QSize outer, const QRect& screen, const QRect& available)
{
    // Clamps so the window ends inside the area, then so it starts no earlier; the start wins for
    // a window larger than the area.
    auto place = [](int centred, int size, int first, int extent) {
        return std::max(first, std::min(centred, first + extent - size));
    };
    return QPoint(place(screen.left() + screen.width() / 2 - outer.width() / 2, outer.width(), available.left(),
                        available.width()),
                  place(screen.top() + screen.height() / 2 - outer.height() / 2, outer.height(), available.top(),
                        available.height()));
}

QPoint CascadePosition(QSize outer, QPoint last, const QRect& available)
{
    const QRect next(last + QPoint(CascadeStepPixels, CascadeStepPixels), outer);
    // The step must fit whole, or the cascade restarts at the area's corner rather than near the
    // last popup.
    if (available.contains(next))
        return next.topLeft();
    return available.topLeft();
}

} // namespace horalume
