/*
 * Carries out the control interface's requests on the tray program through the same calls its tray
 * menu and alarm popups use. Most calls first check usable(): the program has not ended and its
 * tray controller exists. Otherwise they return an empty or zero result. The three window-opening
 * calls go through heldByOpenWindow() first. While any program window is open, it replays a
 * mouse-move tray message so that the tray brings that window forward, and it reports that window
 * instead of opening a new one.
 */
#include "app/TrayProgramControl.h"

#include "app/TrayProgram.h"
#include "tray/TrayMessages.h"

#include <QWidget>

namespace horalume {

TrayProgramControl::TrayProgramControl(TrayProgram& program) : program_(program) {}

bool TrayProgramControl::usable() const
{
    return !program_.hasEnded() && program_.trayController() != nullptr;
}

bool TrayProgramControl::clockRunning() const
{
    return program_.isClockRunning();
}

bool TrayProgramControl::clockSuspended() const
{
    return program_.isClockSuspended();
}

void TrayProgramControl::toggleClock()
{
    // Nothing happens while the preferences are open (the clock is suspended then), after the
    // program has ended, or while no tray controller exists.
    if (usable() && !program_.isClockSuspended())
        program_.toggleClock();
}

ProgramControl::NextAlarm TrayProgramControl::nextAlarm() const
{
    NextAlarm next;
    // An unusable program or no due alarm gives a default NextAlarm.
    if (!usable())
        return next;
    AlarmService& alarms = program_.alarms();
    const std::optional<NextAlarmDue> due = alarms.nextAlarm();
    if (!due)
        return next;
    next.moment = due->moment;
    next.alarm = due->alarm;
    next.text = alarms.record(due->alarm).AlarmText;
    // The tip's own line, so that a status bar shows what the tray shows.
    next.line = alarms.nextAlarmLine();
    return next;
}

QList<int> TrayProgramControl::ringingAlarms() const
{
    return usable() ? program_.alarmPresenter().openAlarms() : QList<int>();
}

int TrayProgramControl::stopAlarms()
{
    return usable() ? program_.alarmPresenter().pressOkOnAll() : 0;
}

int TrayProgramControl::snoozeAlarms()
{
    return usable() ? program_.alarmPresenter().pressSnoozeOnAll() : 0;
}

bool TrayProgramControl::setAlarmOn(int alarm, bool on)
{
    if (!usable())
        return false;
    // The tray menu's own way, which stores the switch and updates the menu's mark and the tip.
    program_.setAlarmOn(alarm, on);
    // Success is read back from the stored switch, so a request the program did not carry out
    // returns false.
    return program_.alarmOn(alarm) == on;
}

bool TrayProgramControl::alarmOn(int alarm) const
{
    return program_.alarmOn(alarm);
}

std::optional<ProgramControl::WindowOutcome> TrayProgramControl::heldByOpenWindow()
{
    TrayController* tray = program_.trayController();
    if (!tray)
        return WindowOutcome{};
    const WindowOpenFlags& flags = tray->openFlags();
    if (!flags.anyOpen())
        return std::nullopt;
    const TrayDecision decision = DecideTrayMessage(TrayMessage::MouseMove, flags, program_.isCalendarAvailable());
    WindowOutcome outcome;
    // The loop keeps overwriting the name, so the last pull-back step that resolves to a widget
    // names the window.
    for (const PullBackStep& step : decision.pullBack) {
        if (QWidget* window = flags.window(step.window))
            outcome.window = window->objectName();
    }
    // Any tray message does it while a window is open; a mouse move is the one that does nothing else.
    tray->trayMessage(TrayMessage::MouseMove);
    return outcome;
}

ProgramControl::WindowOutcome TrayProgramControl::opened(const QWidget* window) const
{
    if (!window)
        return {};
    // A null window gives a default outcome, meaning nothing opened.
    return WindowOutcome{true, window->objectName()};
}

ProgramControl::WindowOutcome TrayProgramControl::openPreferences()
{
    if (!usable())
        return {};
    // An already open window wins: its outcome is returned and the request is dropped.
    if (const auto held = heldByOpenWindow())
        return *held;
    program_.openPreferences();
    return opened(program_.preferences());
}

ProgramControl::WindowOutcome TrayProgramControl::openCalendar()
{
    if (!usable())
        return {};
    if (const auto held = heldByOpenWindow())
        return *held;
    program_.trayController()->showCalendar();
    return opened(program_.trayController()->calendar());
}

ProgramControl::WindowOutcome TrayProgramControl::openAlarm(int alarm)
{
    if (!usable())
        return {};
    if (const auto held = heldByOpenWindow())
        return *held;
    program_.openAlarmDialog(alarm);
    return opened(program_.alarmDialog());
}

} // namespace horalume
