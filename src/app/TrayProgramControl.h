#pragma once
#include "platform/ProgramControl.h"

#include <optional>

class QWidget;

namespace horalume {

class TrayProgram;

// The control interface's calls carried out on the tray program, by the same actions its tray icon, tray
// menu and alarm popups use. Opening a window obeys the tray's rule: while a window of the program is
// open, that window is brought to the front (the tray's pull-back) and nothing new opens.
class TrayProgramControl final : public ProgramControl {
public:
    explicit TrayProgramControl(TrayProgram& program);

    bool clockRunning() const override;
    bool clockSuspended() const override;
    void toggleClock() override;
    NextAlarm nextAlarm() const override;
    QList<int> ringingAlarms() const override;
    int stopAlarms() override;
    int snoozeAlarms() override;
    bool setAlarmOn(int alarm, bool on) override;
    bool alarmOn(int alarm) const override;
    WindowOutcome openPreferences() override;
    WindowOutcome openCalendar() override;
    WindowOutcome openAlarm(int alarm) override;

private:
    // When a window of the program is open: pulls back to it as the tray does and names the window that
    // ends in front. None when no window is open.
    std::optional<WindowOutcome> heldByOpenWindow();
    // The window that opened for the request; not opened when there is none.
    WindowOutcome opened(const QWidget* window) const;
    bool usable() const;

    TrayProgram& program_;
};

} // namespace horalume
