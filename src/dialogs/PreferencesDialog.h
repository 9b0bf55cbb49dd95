#pragma once
#include "dialogs/ClassPicker.h"
#include "core/ClockSettings.h"

#include <QDialog>
#include <QPointer>
#include <functional>

class QAbstractButton;
class QButtonGroup;
class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;

namespace horalume {

class Launcher;
class SystemInfo;
class WindowOpenFlags;
class WindowSystem;

// What the preferences work on and with.
struct PreferencesServices {
    ClockSettings& settings; // the run's in-memory settings: read on opening, replaced by OK
    Launcher& launcher;            // help page, region settings tool
    SystemInfo& system;      // the program folder (add-on files, help page)
    WindowSystem& windows;   // the class picker's window under the pointer
    WindowOpenFlags* flags;  // frmPrefsOpen, frmClassOpen; may be null
    // Starts every add-on that is switched on in the settings and present in the program folder. OK calls
    // it after the new settings are in effect.
    std::function<void()> startAddOns;
};

// The preferences dialog, `frmPrefs`: every setting of the title clock, the chimes, the excluded window
// classes and the add-ons. Option groups keep pending values, the other controls their own; OK stores
// them all at once and only then puts them into effect, so a store that cannot be written loses nothing:
// the user is told and the dialog stays open with the edits. Cancel, Esc and the close box change nothing.
// However it closes, closed() is emitted (the tray program then runs the clock again) and it deletes itself.
class PreferencesDialog : public QDialog {
    Q_OBJECT
public:
    explicit PreferencesDialog(PreferencesServices services, QWidget* parent = nullptr);

    // The additional-strings editor, opened modal over this dialog by `PersStringsButton`. Until one is
    // given the button stays disabled.
    void setAdditionalStringsEditor(std::function<void(QWidget* over)> open);

    // The class picker while it is open.
    ClassPicker* classPicker() const { return classPicker_; }

public slots:
    void okClicked();
    void classCheckClicked();
    // The second clock's time zone, chosen in a dialog of its own; OK stores it with everything else.
    void zoneClicked();
    void regionSettingsClicked();
    void helpClicked();
    void additionalStringsClicked();

signals:
    void closed();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void buildControls();
    void load();
    void applyFormatControls(int dateTime);
    void applyDependants(const QString& checkBox, bool ticked);
    void setControlsEnabled(const std::vector<QString>& names, bool enabled);
    ClockSettings collect() const;
    void showMessage(const QString& text, bool warning);
    void showZoneState();

    PreferencesServices services_;
    ClockSettings pending_;
    std::function<void(QWidget*)> openStrings_;
    QPointer<ClassPicker> classPicker_;
    QPushButton* persStrings_ = nullptr;
    QPushButton* ok_ = nullptr;
    QLineEdit* zoneState_ = nullptr;
    std::vector<QLineEdit*> classBoxes_;
};

// Creates, centres and shows the preferences (modeless, no taskbar button).
PreferencesDialog* ShowPreferences(PreferencesServices services);

} // namespace horalume
