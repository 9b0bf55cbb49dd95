#pragma once
#include "ui/AboutWindows.h"
#include "tray/AlarmCaptions.h"
#include "dialogs/CalendarWindow.h"
#include "tray/TrayClickDecoder.h"
#include "tray/TrayKind.h"
#include "tray/TrayMenu.h"
#include "ui/Translations.h"
#include "tray/TrayMessages.h"
#include "ui/WindowOpenFlags.h"

#include <QElapsedTimer>
#include <QObject>
#include <QPointer>
#include <functional>
#include <QSystemTrayIcon>
#include <memory>

class QMenu;
class QWidget;

namespace horalume {

class TrayIcon;

class Launcher;
class SystemInfo;
struct ClockSettings;

// What the tray needs from the tray program. The program owns the clock, the alarms and the dialogs that
// are not the tray's own; the tray only forwards the user's commands to it.
class TrayMenuHost {
public:
    virtual ~TrayMenuHost() = default;
    // Left click; also after a double click (see DecideTrayMessage).
    virtual void toggleClock() = 0;
    // Whether a double click may open the calendar.
    virtual bool isCalendarAvailable() const = 0;
    // The in-memory settings ("WeekPre" decides the calendar's first weekday).
    virtual const ClockSettings& clockSettings() const = 0;
    // Whether "End &Session" is offered: SessionControl::exitCommandsAvailable().
    virtual bool exitCommandsAvailable() = 0;
    // The alarm switches 1..5. setAlarmOn also saves the switch in the store.
    virtual bool alarmOn(int alarm) const = 0;
    virtual void setAlarmOn(int alarm, bool on) = 0;
    // "&Preferences...": suspends the clock and shows the preferences.
    virtual void openPreferences() = 0;
    // An alarm caption line: edits alarm 1..5 in the alarm dialog.
    virtual void openAlarmDialog(int alarm) = 0;
    // "&ShutDown" (1), "&ReBoot" (2), "&LogOff" (3).
    virtual void endSession(int index) = 0;
    // "&Exit": ends the program.
    virtual void exitProgram() = 0;
};

// Where the tray's effects on the screen go: the cursor, the front window, the popup menu and messages.
// QtTrayScreen carries them out with Qt.
class TrayScreen {
public:
    virtual ~TrayScreen() = default;
    virtual void moveCursor(const QPoint& position) = 0;
    virtual void forceForeground(QWidget* window) = 0;
    virtual void popupMenu(QMenu* menu) = 0;
    // An information for the user, in a message box titled "Horalume".
    virtual void showMessage(const QString& text) = 0;
    // Whether moveCursor can move the pointer at all (not in a Wayland session).
    virtual bool canMovePointer() const { return true; }
};

class QtTrayScreen final : public TrayScreen {
public:
    void moveCursor(const QPoint& position) override;
    void forceForeground(QWidget* window) override;
    void popupMenu(QMenu* menu) override;
    void showMessage(const QString& text) override;
    bool canMovePointer() const override;
};

// The tray icon's menu and messages, and the windows the tray opens itself (About, calendar). The tray
// program creates one, hands its QSystemTrayIcon's activations to trayActivated and its alarm state in
// through setAlarmCaptions and refreshAlarmChecks.
class TrayController : public QObject, private TrayActions {
    Q_OBJECT
public:
    // screen may be null for the Qt screen. parent becomes the parent of the About box and the calendar.
    TrayController(TrayMenuHost& host, Launcher& launcher, SystemInfo& system, TrayScreen* screen = nullptr,
              QWidget* windowParent = nullptr, QObject* parent = nullptr);
    ~TrayController() override;

    TrayMenu& trayMenu() { return menu_; }
    QMenu* menu() const { return menu_.menu(); }
    // Every window of the program registers here while it is loaded.
    WindowOpenFlags& openFlags() { return flags_; }

    // The captions of the alarm lines, from UpdateMenuCaptions.
    void setAlarmCaptions(const std::array<QString, TrayAlarmCount>& captions);
    // Re-reads the five alarm switches from the host into the check marks.
    void refreshAlarmChecks();
    // Tells the user of a failure in a "Horalume" box that does not hold up the program.
    void reportFailure(const QString& text);
    // Re-asks the host whether End Session is offered (done once when the tray is made).
    void updateEndSessionVisibility();

    // The menu is also drawn by a StatusNotifierItem host (exported over D-Bus). Such a host opens it and
    // clicks its items whatever windows of ours are open; then, as for a click on the icon, the cursor is
    // pulled back to them and the item does nothing. Each time the host is about to show the menu the alarm
    // marks are read anew.
    void setMenuExported(bool exported);
    // Takes the icon's clicks from now on, as the kind of tray delivers them: a StatusNotifierItem host gets
    // the menu exported and its single Activate calls decoded into clicks and double clicks
    // (TrayClickDecoder); the XEmbed tray delivers both itself.
    void attach(TrayIcon& icon, TrayKind kind);
    bool isMenuExported() const { return menuExported_; }
    // Tells the user something, in a plain window titled "Horalume".
    void tell(const QString& text);

    AboutWindow* about() const { return about_; }
    CalendarWindow* calendar() const { return calendar_; }

public slots:
    void trayActivated(QSystemTrayIcon::ActivationReason reason);
    void trayMessage(int message);
    void trayMenuItemChosen(int index);
    void showAbout();
    void showCalendar() override;
    // The help page; with a topic ("AlarmSettings", "Preferences"), opened at that topic.
    void openHelp(const QString& topic = QString());

private:
    void exportedMenuAboutToShow();
    // True when an exported menu's command must not run because a window of ours is open; the cursor has
    // then been pulled back.
    bool heldByOpenWindow();
    void toggleRunStop() override;
    void popupMenu() override;
    void moveCursor(const QPoint& position) override;
    void forceForeground(QWidget* window) override;
    bool canMovePointer() const override;

    TrayMenuHost& host_;
    Launcher& launcher_;
    SystemInfo& system_;
    std::unique_ptr<TrayScreen> ownScreen_;
    TrayScreen* screen_;
    QPointer<QWidget> windowParent_;
    WindowOpenFlags flags_;
    TrayMenu menu_;
    QPointer<AboutWindow> about_;
    QPointer<CalendarWindow> calendar_;
    bool menuExported_ = false;
    TrayClickDecoder clickDecoder_{0};
    QElapsedTimer clickClock_;
};

} // namespace horalume
