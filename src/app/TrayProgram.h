#pragma once
#include "dialogs/PreferencesDialog.h"
#include "tray/TrayIcon.h"
#include "tray/TrayKind.h"
#include "tray/TrayController.h"
#include "alarms/ui/AlarmDialog.h"
#include "alarms/ui/AlarmPresenter.h"
#include "alarms/run/AlarmService.h"
#include "core/ClockSettings.h"
#include "core/ClockText.h"
#include "core/Startup.h"
#include "core/TitleEngine.h"
#include "platform/PlatformServices.h"
#include "app/WindowSystemTitleWindows.h"

#include <QObject>
#include <QPointer>
#include <QTimer>
#include <memory>

namespace horalume {

// What the tray program is told at start about the desktop and its files.
struct TrayProgramConfig {
    // The class of the Pairview program's windows, which never carry the clock; empty when there is none.
    QString pairviewClass;
    // The additional strings file ("_strings.txt" in the settings folder).
    QString stringsFilePath;
    // The desktop is a Wayland session: windows of Wayland programs cannot carry the clock, and the user is
    // told so once and in the tray tip.
    bool waylandSession = false;
};

// The tray program Horlum itself, without a window of its own: it holds the settings of the run, drives
// the title clock once a second, owns the tray icon and brings the program up and down.
class TrayProgram : public QObject, public TrayMenuHost {
    Q_OBJECT
public:
    TrayProgram(PlatformServices services, TrayProgramConfig config, QObject* parent = nullptr);
    ~TrayProgram() override;

    // The tray the session offers (DetectTrayKind); the XEmbed tray unless told otherwise before start.
    void setTrayKind(TrayKind kind) { trayKind_ = kind; }
    TrayKind trayKind() const { return trayKind_; }
    // Brings the program up: settings, add-ons, alarms, the command line and the tray icon, in that order;
    // with "/p", then the preferences.
    void start(const QString& commandLine);
    // Stops a running clock (giving the title back) or starts a stopped one, and stores the new status.
    void toggleClock() override;
    // Ends the program: titles back, tray icon removed, every window closed.
    void quit();

    // What the tray menu asks of the program.
    // The calendar control is always there.
    bool isCalendarAvailable() const override { return true; }
    const ClockSettings& clockSettings() const override { return settings_; }
    bool exitCommandsAvailable() override;
    bool alarmOn(int alarm) const override;
    void setAlarmOn(int alarm, bool on) override;
    void openPreferences() override;
    void openAlarmDialog(int alarm) override;
    void endSession(int index) override;
    void exitProgram() override { quit(); }

    // Reads the additional strings for the clock from the strings file, padded by the stored
    // "PersStrgLength"; the running clock shows them from its next tick.
    void readPersonalStrings();
    // The additional-strings dialog, modal over parent; after a save the strings are read again. True
    // when it saved.
    bool openAdditionalStrings(QWidget* parent);

    bool isClockRunning() const { return clockRunning_; }
    // The preferences are open: the clock is suspended until they close.
    bool isClockSuspended() const { return preferences_ && preferences_->isVisible(); }
    bool hasEnded() const { return ended_; }
    TitleEngine& engine() { return engine_; }
    TrayIcon& trayIcon() { return tray_; }
    AlarmService& alarms() { return *alarms_; }
    // What the alarms show: their popups, notifications and sounds.
    AlarmPresenter& alarmPresenter() { return *presenter_; }
    TrayController* trayController() { return trayController_.get(); }
    PreferencesDialog* preferences() const { return preferences_; }
    // The alarm dialog while it is open.
    AlarmDialog* alarmDialog() const { return alarmDialog_; }

    // Start-up results kept for the run.
    const PersonalStrings& personalStrings() const { return personalStrings_; }
    int waveDeviceCount() const { return waveDeviceCount_; }

    // The running line of the tray tip: while a native Wayland window has the focus it says that this
    // window cannot show the clock.
    QString runningTip() const;
    // The words of the notice shown at the first start in a Wayland session.
    static QString WaylandNotice();

signals:
    void ended();
    // The title clock started or stopped (also suspended by the preferences, and run again after them).
    void clockRunningChanged(bool running);

private:
    // Stores "Status"; a refused write is reported.
    void storeStatus(const QString& status);
    // One "Horalume" box naming the settings file that refused a write, and what that means now.
    void reportFailedWrite(const QString& consequence);

    void startAddOns();
    void startSwitchedOnAddOns();
    void preferencesClosed();
    void titleClockTicked();
    void setClockRunning(bool running);
    void connectTray();
    void tellWhenStillNoTray();
    void tellOnceAboutWayland();
    // After a tick: follows whether the window in front is one the clock cannot reach.
    void noteFrontWindow();
    QString composeClockText();

    PlatformServices services_;
    const TrayProgramConfig config_;
    ClockSettings settings_;
    ClockTextState clockText_;
    PersonalStrings personalStrings_;
    int waveDeviceCount_ = 0;
    WindowSystemTitleWindows titleWindows_;
    TitleEngine engine_;
    TrayIcon tray_;
    std::unique_ptr<AlarmPresenter> presenter_;
    std::unique_ptr<AlarmService> alarms_;
    std::unique_ptr<TrayController> trayController_;
    QPointer<PreferencesDialog> preferences_;
    QPointer<AlarmDialog> alarmDialog_;
    TrayKind trayKind_ = TrayKind::XEmbed;
    bool clockRunning_ = false;
    bool ended_ = false;
    bool frontIsWayland_ = false;
    QDateTime tickLocal_; // the time of the running tick, read once for it
    QDateTime tickUtc_;
};

} // namespace horalume
