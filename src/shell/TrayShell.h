#pragma once
#include "AboutWindows.h"
#include "AlarmCaptions.h"
#include "CalendarWindow.h"
#include "TrayMenu.h"
#include "Translations.h"
#include "TrayMessages.h"
#include "WindowOpenFlags.h"

#include <QObject>
#include <QPointer>
#include <functional>
#include <QSystemTrayIcon>
#include <memory>

class QMenu;
class QWidget;

namespace horalume {

class Shell;
class SystemInfo;
struct ClockSettings;

// What the tray needs from the tray program. The program owns the clock, the alarms and the dialogs that
// are not the tray's own; the tray only forwards the user's commands to it.
class TrayMenuHost {
public:
    virtual ~TrayMenuHost() = default;
    // Left click; also after a double click (see DecideTrayMessage).
    virtual void ToggleRunStop() = 0;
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
// The default carries them out with Qt; tests record them.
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

// The help page in the program folder, and the address of one of its topics ("Preferences",
// "AlarmSettings") for the browser: the page in the language of the installed translation when the folder
// holds one, else the English page.
QString HelpFilePath(const QString& programFolder, const QString& language = TranslationLanguage());
QString HelpTopicAddress(const QString& programFolder, const QString& topic);
// Opens the help page, at the topic when one is named. Empty when it was handed to the desktop, else what
// went wrong, for the user; when the desktop finds no program to show it only afterwards, lateReport gets
// that text then.
QString OpenHelpPage(Shell& shell, const QString& programFolder, const QString& topic = QString(),
                     std::function<void(const QString&)> lateReport = {});

// The tray icon's menu and messages, and the windows the tray opens itself (About, calendar). The main
// form creates one, hands its QSystemTrayIcon's activations to trayActivated and its alarm state in
// through setAlarmCaptions and refreshAlarmChecks.
class TrayShell : public QObject, private TrayActions {
    Q_OBJECT
public:
    // screen may be null for the Qt screen. parent becomes the parent of the About box and the calendar.
    TrayShell(TrayMenuHost& host, Shell& shell, SystemInfo& system, TrayScreen* screen = nullptr,
              QWidget* windowParent = nullptr, QObject* parent = nullptr);
    ~TrayShell() override;

    TrayMenu& trayMenu() { return m_menu; }
    QMenu* menu() const { return m_menu.menu(); }
    // Every window of the program registers here while it is loaded.
    WindowOpenFlags& openFlags() { return m_flags; }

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
    bool isMenuExported() const { return m_menuExported; }
    // Tells the user something, in a plain window titled "Horalume".
    void tell(const QString& text);

    frmAbout* about() const { return m_about; }
    frmCalendar* calendar() const { return m_calendar; }

public slots:
    void trayActivated(QSystemTrayIcon::ActivationReason reason);
    void trayMessage(int message);
    void mnuSysTrayItem_Click(int index);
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

    TrayMenuHost& m_host;
    Shell& m_shell;
    SystemInfo& m_system;
    std::unique_ptr<TrayScreen> m_ownScreen;
    TrayScreen* m_screen;
    QPointer<QWidget> m_windowParent;
    WindowOpenFlags m_flags;
    TrayMenu m_menu;
    QPointer<frmAbout> m_about;
    QPointer<frmCalendar> m_calendar;
    bool m_menuExported = false;
};

} // namespace horalume
