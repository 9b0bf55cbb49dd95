/*
 * Turns tray icon activations into the tray's numbered mouse messages and decides what each
 * message does. TrayMessageFromReason maps Qt's reason to a message. DecideTrayMessage turns the
 * message and the window-open flags into a TrayDecision without touching any window.
 * HandleTrayMessage then carries that decision out through the TrayActions interface.
 * SecondClockZoneTip builds the tray tip's second-clock line on its own.
 */
#include "tray/TrayMessages.h"

#include "core/ClockText.h"
#include <QCoreApplication>

#include "ui/DialogTwips.h"
#include "ui/WindowPlacement.h"

#include <QWidget>

namespace horalume {

int TrayMessageFromReason(QSystemTrayIcon::ActivationReason reason)
{
    switch (reason) {
    case QSystemTrayIcon::Trigger:
        return TrayMessage::LeftButtonUp;
    case QSystemTrayIcon::DoubleClick:
        return TrayMessage::LeftDoubleClick;
    case QSystemTrayIcon::Context:
        return TrayMessage::RightButtonUp;
    case QSystemTrayIcon::MiddleClick:
        return TrayMessage::MiddleButtonUp;
    case QSystemTrayIcon::Unknown:
        break;
    }
    // Unknown becomes MouseMove, which triggers no action while every window is closed but still
    // pulls the cursor back while one is open.
    return TrayMessage::MouseMove;
}

TrayDecision DecideTrayMessage(int message, const WindowOpenFlags& flags, bool calendarAvailable)
{
    using F = WindowOpenFlags;
    TrayDecision decision;
    // With nothing open the message picks actions, and pullBack stays empty.
    if (!flags.anyOpen()) {
        switch (message) {
        case TrayMessage::LeftButtonUp:
            decision.actions = {TrayAction::toggleClock};
            break;
        case TrayMessage::RightButtonUp:
            decision.actions = {TrayAction::PopupMenu};
            break;
        case TrayMessage::LeftDoubleClick:
            if (calendarAvailable)
                decision.actions = {TrayAction::ShowCalendar, TrayAction::toggleClock};
            else
                decision.actions = {TrayAction::toggleClock};
            break;
        default:
            break;
        }
        return decision;
    }

    // frmNervOpen wins outright: it is the only stop, its raise is false, and no other open window
    // is visited.
    if (flags.isOpen(F::frmNervOpen)) {
        decision.pullBack = {{F::frmNervOpen, false}};
        return decision;
    }
    if (flags.isOpen(F::frmAboutOpen)) {
        if (flags.isOpen(F::frmOwnerOpen))
            decision.pullBack.push_back({F::frmOwnerOpen, true});
        else
            decision.pullBack.push_back({F::frmAboutOpen, true});
    }
    if (flags.isOpen(F::frmAlarmOpen))
        decision.pullBack.push_back({F::frmAlarmOpen, true});
    if (flags.isOpen(F::frmCalendarOpen))
        decision.pullBack.push_back({F::frmCalendarOpen, true});
    if (flags.isOpen(F::frmPrefsOpen)) {
        // Only the topmost of the preferences windows gets a stop. With Prefs and Pers open the
        // one step is {frmPersOpen, true}, and frmClassOpen gets raise false.
        if (flags.isOpen(F::frmClassOpen))
            decision.pullBack.push_back({F::frmClassOpen, false});
        else if (flags.isOpen(F::frmPersOpen))
            decision.pullBack.push_back({F::frmPersOpen, true});
        else
            decision.pullBack.push_back({F::frmPrefsOpen, true});
    }
    return decision;
}

void HandleTrayMessage(int message, const WindowOpenFlags& flags, bool calendarAvailable, TrayActions& actions)
{
    const TrayDecision decision = DecideTrayMessage(message, flags, calendarAvailable);
    for (TrayAction action : decision.actions) {
        switch (action) {
        case TrayAction::toggleClock:
            actions.toggleRunStop();
            break;
        case TrayAction::ShowCalendar:
            actions.showCalendar();
            break;
        case TrayAction::PopupMenu:
            actions.popupMenu();
            break;
        }
    }
    for (const PullBackStep& step : decision.pullBack) {
        QWidget* window = flags.window(step.window);
        if (!window)
            continue;
        // Asked for each step. Where the pointer cannot move, every step forces the window to the
        // front, even a step whose raise is false.
        const bool pointerMoves = actions.canMovePointer();
        if (pointerMoves)
            actions.moveCursor(WindowCentre(window->frameGeometry()));
        if (step.raise || !pointerMoves)
            actions.forceForeground(window);
    }
}

QString SecondClockZoneTip(const ClockSettings& s)
{
    // Only a clock text that shows the time has a second clock ("DateTime" 2 to 4).
    if (s.AddSecClock != 1 || s.DateTime < 2 || s.DateTime > 4 || !SecondClockFollowsZone(s))
        return {};
    const QString zone = s.SecClockZone.trimmed();
    const QString shortName = s.SecClockZoneText.trimmed();
    // With SecClockZoneLabel 2, zone "America/New_York" and short name "EST", the line reads
    // "America/New_York (EST)"; an empty short name falls back to the zone alone.
    const QString name = s.SecClockZoneLabel == 2 && !shortName.isEmpty() ? QStringLiteral("%1 (%2)").arg(zone, shortName) : zone;
    return QCoreApplication::translate("TrayIcon", "Second clock: %1").arg(name);
}

} // namespace horalume
