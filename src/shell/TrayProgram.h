#pragma once
#include "PreferencesDialog.h"
#include "TrayClickDecoder.h"
#include "TrayIcon.h"
#include "TrayKind.h"
#include "TrayShell.h"
#include "alarms/AlarmDialog.h"
#include "alarms/AlarmService.h"
#include "core/ClockSettings.h"
#include "core/ClockText.h"
#include "core/Startup.h"
#include "core/TitleEngine.h"
#include "platform/PlatformServices.h"
#include "platform/WindowSystemTitleWindows.h"

#include <QElapsedTimer>
#include <QObject>
#include <QPointer>
#include <QTimer>
#include <memory>

namespace horalume {

// The tray program Horlum itself, without a window of its own: it holds the settings of the run, drives
// the title clock once a second, owns the tray icon and brings the program up and down.
class TrayProgram : public QObject, public TrayMenuHost {
    Q_OBJECT
public:
    explicit TrayProgram(PlatformServices services, QObject* parent = nullptr);
    ~TrayProgram() override;

    // The tray the session offers (DetectTrayKind); the XEmbed tray unless told otherwise before start.
    void setTrayKind(TrayKind kind) { trayKind_ = kind; }
    TrayKind trayKind() const { return trayKind_; }
    // Brings the program up: settings, add-ons, alarms, the command line and the tray icon, in that order;
    // with "/p", then the preferences.
    void start(const QString& commandLine);
    // Stops a running clock (giving the title back) or starts a stopped one, and stores the new status.
    void ToggleRunStop() override;
    // Ends the program: titles back, tray icon removed, every window closed.
    void quit();

    // What the tray menu asks of the program.
    bool isCalendarAvailable() const override { return CalendarAvailable; }
    const ClockSettings& clockSettings() const override { return settings; }
    bool exitCommandsAvailable() override;
    bool alarmOn(int alarm) const override;
    void setAlarmOn(int alarm, bool on) override;
    void openPreferences() override;
    void openAlarmDialog(int alarm) override;
    void endSession(int index) override;
    void exitProgram() override { quit(); }

    // Reads the additional strings for the clock from StringsFilePath, padded by the stored
    // "PersStrgLength"; the running clock shows them from its next tick.
    void ReadPersonalStrings();
    // The additional-strings dialog, modal over parent; after a save the strings are read again. True
    // when it saved.
    bool openAdditionalStrings(QWidget* parent);

    bool isClockRunning() const { return clockRunning_; }
    bool hasEnded() const { return ended_; }
    TitleEngine& engine() { return engine_; }
    TrayIcon& trayIcon() { return tray_; }
    AlarmService& alarms() { return *alarms_; }
    TrayShell* trayShell() { return trayShell_.get(); }
    PreferencesDialog* preferences() const { return preferences_; }
    // The alarm dialog while it is open.
    AlarmDialog* alarmDialog() const { return alarmDialog_; }

    // Start-up results kept for the run.
    ClockSettings settings;
    ClockTextState clockText;
    PersonalStrings personalStrings;
    int WaveDeviceCount = 0;
    bool CalendarAvailable = true;
    QString HelpFilePath;
    QString PairviewClass;
    QString StringsFilePath;
    // Set before start when the desktop is a Wayland session: windows of Wayland programs cannot carry the
    // clock, and the user is told so once and in the tray tip.
    bool WaylandSession = false;

    // The running line of the tray tip: while a native Wayland window has the focus it says that this
    // window cannot show the clock.
    QString runningTip() const;
    // The words of the notice shown at the first start in a Wayland session.
    static QString WaylandNotice();

signals:
    void ended();

private:
    // Stores "Status"; a refused write is reported.
    void storeStatus(const QString& status);
    // One "Horalume" box naming the settings file that refused a write, and what that means now.
    void ReportFailedWrite(const QString& consequence);

    void startAddOns();
    void startSwitchedOnAddOns();
    void preferencesClosed();
    void onTimer1();
    void armTimer1(const QDateTime& now);
    void setClockRunning(bool running);
    void connectTray();
    void tellWhenStillNoTray();
    void tellOnceAboutWayland();
    // After a tick: follows whether the window in front is one the clock cannot reach.
    void noteFrontWindow();
    void trayActivated(QSystemTrayIcon::ActivationReason reason);
    QString composeClockText();

    PlatformServices services_;
    WindowSystemTitleWindows titleWindows_;
    TitleEngine engine_;
    QTimer timer1_{this};
    TrayIcon tray_;
    std::unique_ptr<AlarmService> alarms_;
    std::unique_ptr<TrayShell> trayShell_;
    QPointer<PreferencesDialog> preferences_;
    QPointer<AlarmDialog> alarmDialog_;
    TrayKind trayKind_ = TrayKind::XEmbed;
    TrayClickDecoder clickDecoder_{0};
    QElapsedTimer clickClock_;
    bool clockRunning_ = false;
    bool ended_ = false;
    bool frontIsWayland_ = false;
    QDateTime tickLocal_; // the time of the running tick, read once for it
    QDateTime tickUtc_;
};

} // namespace horalume
