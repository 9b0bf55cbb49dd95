#pragma once
// Test doubles of the tray's two seams: the tray program (TrayMenuHost) and the screen (TrayScreen).
#include "core/ClockSettings.h"
#include "tray/TrayController.h"

#include <QFile>
#include <QMenu>
#include <QStringList>
#include <QWidget>
#include <array>

namespace horalume {

class FakeTrayHost final : public TrayMenuHost {
public:
    bool running = true;
    int toggles = 0;
    bool calendar = true;
    ClockSettings settings;
    bool exitOffered = true;
    std::array<bool, 5> switches{};
    QStringList calls; // "prefs", "alarm <n>", "switch <n> <on>", "end session <i>", "exit", "toggle"

    void toggleClock() override
    {
        running = !running;
        ++toggles;
        calls.append(QStringLiteral("toggle"));
    }
    bool isCalendarAvailable() const override { return calendar; }
    const ClockSettings& clockSettings() const override { return settings; }
    bool exitCommandsAvailable() override { return exitOffered; }
    bool alarmOn(int alarm) const override { return switches[alarm - 1]; }
    void setAlarmOn(int alarm, bool on) override
    {
        switches[alarm - 1] = on;
        calls.append(QStringLiteral("switch %1 %2").arg(alarm).arg(on ? "on" : "off"));
    }
    void openPreferences() override { calls.append(QStringLiteral("prefs")); }
    void openAlarmDialog(int alarm) override { calls.append(QStringLiteral("alarm %1").arg(alarm)); }
    void endSession(int index) override { calls.append(QStringLiteral("end session %1").arg(index)); }
    void exitProgram() override { calls.append(QStringLiteral("exit")); }
};

// A help page in the program folder, as the build puts it there.
inline bool WriteHelpPage(const QString& folder, const QString& name = QStringLiteral("horlum.html"))
{
    QFile page(folder + u'/' + name);
    return page.open(QIODevice::WriteOnly) && page.write("<html></html>") > 0;
}

// Records what the tray did to the screen, naming windows by their objectName.
class RecordingTrayScreen final : public TrayScreen {
public:
    QStringList log; // "cursor x,y", "raise <name>", "menu <name>", "message <text>"
    QPoint cursor;
    void moveCursor(const QPoint& position) override
    {
        cursor = position;
        log.append(QStringLiteral("cursor %1,%2").arg(position.x()).arg(position.y()));
    }
    void forceForeground(QWidget* window) override { log.append(QStringLiteral("raise ") + window->objectName()); }
    void popupMenu(QMenu* menu) override { log.append(QStringLiteral("menu ") + menu->objectName()); }
    void showMessage(const QString& text) override { log.append(QStringLiteral("message ") + text); }
};

} // namespace horalume
