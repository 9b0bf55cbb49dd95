#pragma once
#include "core/Twips.h"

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
    // A line about when the popup comes ("Missed at 07:30", "Snoozed"), below the check box and the
    // picture; empty when there is none.
    QRect labelNote;
    // The "&Snooze" button and its drop-down of minutes: one row at the bottom, ending where the text
    // label ends.
    QRect snoozeButton;
    QRect snoozeCombo;
};

// The picture control's border around the picture, on each side.
constexpr int PictureBorderPixels = 1;

// imageTwips: the size the picture control takes (the picture's natural size plus its border), or none
// when there is no picture to show. Without a picture the window is narrow and the picture area hidden;
// with one the window widens to hold it, and a picture that reaches lower than the check box makes the
// window taller, the text label taller and moves the check box down so its bottom is level with the
// picture's. With noteLine a line follows below the check box and the picture. The snooze row comes
// last; the window grows only as far as the row and the margin below it need.
PopupLayout PopupGeometry(std::optional<QSize> imageTwips, bool noteLine = false);

// Room the window manager's frame may take around the popup, in logical pixels: a title bar and borders.
inline constexpr QSize FrameAllowance{40, 64};

// The size, in logical pixels and without its border, to show a picture at so that the popup built
// around it (PopupGeometry) and a window manager's frame (FrameAllowance) fit into `room`, the screen's
// available area: the picture scaled down keeping its aspect ratio, never up; at least 1 x 1.
QSize FitPicture(QSize picture, QSize room, bool noteLine = false);

// Where the popup's outer window goes: centred on the screen, then moved as little as needed to lie in
// the available area (off a panel); a window larger than the area keeps its top left corner in it.
QPoint PopupPosition(QSize outer, const QRect& screen, const QRect& available);

// How tall the popup's text label is and whether its text scrolls. The label keeps its designed height while
// the whole text fits it; a longer text makes it (and the popup) taller, as far as the screen's available
// height allows: `outerRest` is the popup's outer height, window manager's frame included, without the
// label. Past that the label stays as tall as the screen allows and its text scrolls. All in pixels.
struct PopupTextRoom {
    int height = 0;
    bool scrolls = false;
};
PopupTextRoom FitPopupText(int textHeight, int designHeight, int outerRest, int availableHeight);

// How far each popup opened while others are open stands down and to the right of the last one.
inline constexpr int CascadeStepPixels = 32;

// Where a popup's outer window goes while another popup is open whose outer top left corner is at
// `last`: one step down and to the right of it. Where that would leave the available area, the cascade
// starts again at the area's top left corner.
QPoint CascadePosition(QSize outer, QPoint last, const QRect& available);

} // namespace horalume
