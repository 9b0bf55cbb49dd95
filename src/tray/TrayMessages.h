#pragma once
#include "core/ClockSettings.h"
#include "ui/WindowOpenFlags.h"

#include <QPoint>
#include <QSystemTrayIcon>
#include <vector>

class QWidget;

namespace horalume {

// Mouse messages of the tray icon, numbered as the tray has always numbered them. Qt's activation reasons
// map onto them: a left click is a left button release, a right click a right button release.
namespace TrayMessage {
constexpr int MouseMove = 512;
constexpr int LeftButtonDown = 513;
constexpr int LeftButtonUp = 514;
constexpr int LeftDoubleClick = 515;
constexpr int RightButtonDown = 516;
constexpr int RightButtonUp = 517;
constexpr int RightDoubleClick = 518;
constexpr int MiddleButtonUp = 520;
} // namespace TrayMessage

int TrayMessageFromReason(QSystemTrayIcon::ActivationReason reason);

enum class TrayAction { toggleClock, ShowCalendar, PopupMenu };

// One stop of the cursor while some window of ours is open: the cursor goes to the window's centre and,
// when raise is set, the window is brought to the front.
struct PullBackStep {
    WindowOpenFlags::Flag window;
    bool raise;
    bool operator==(const PullBackStep&) const = default;
};

struct TrayDecision {
    std::vector<TrayAction> actions;
    std::vector<PullBackStep> pullBack;
};

// What one tray message does. With none of our windows open: a left click toggles the clock, a right
// click opens the menu, a double click opens the calendar and toggles once more. Qt reports a double click
// as a click followed by the double click, so the click has toggled already and the second toggle puts
// the clock back as it was; with no calendar the double click still toggles back, so the clock again ends
// as it was. Everything else is ignored.
// With any of our windows open, every message only pulls the cursor back: to the alarm popup alone when
// it is open; otherwise to About (or its owner picture), the alarm dialog, the calendar and the
// preferences (or the strings dialog or class picker over them), one after another, so with several open
// the last one ends in front. The class picker raises itself, so it only gets the cursor.
TrayDecision DecideTrayMessage(int message, const WindowOpenFlags& flags, bool calendarAvailable);

// What carrying out a decision needs from the program and the screen.
class TrayActions {
public:
    virtual ~TrayActions() = default;
    virtual void toggleRunStop() = 0;
    virtual void showCalendar() = 0;
    virtual void popupMenu() = 0;
    virtual void moveCursor(const QPoint& position) = 0;
    virtual void forceForeground(QWidget* window) = 0;
    // False where the pointer cannot be moved (a Wayland session): the pull-back then brings each window to
    // the front and activates it instead.
    virtual bool canMovePointer() const { return true; }
};

// Decides and carries out one tray message. A window that has vanished since it registered is skipped.
void HandleTrayMessage(int message, const WindowOpenFlags& flags, bool calendarAvailable, TrayActions& actions);

// The tray tip's line about the second clock while it follows a time zone ("Second clock: America/New_York",
// with the user's short name when it shows one); empty while it is off, not shown (the clock shows the date
// alone) or shows the local time plus an offset.
QString SecondClockZoneTip(const ClockSettings& settings);

} // namespace horalume
