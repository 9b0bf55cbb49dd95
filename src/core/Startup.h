#pragma once
#include "core/ClockSettings.h"
#include "core/SettingsSchema.h"

#include <QString>
#include <QStringList>
#include <array>

namespace horalume {

// The command-line switches, matched as patterns over the whole command line ("/h" anywhere, also inside a
// word; case-sensitive).
struct StartSwitches {
    bool noTrayIcon = false;        // "/h": no tray icon, and "/s" is not looked at
    bool stopIfStoredDisabled = false; // "/s": start stopped when the stored status is "disabled"
    bool openPreferences = false;   // "/p": the preferences, in the running copy when there is one
};
StartSwitches EvaluateCommandLine(const QString& commandLine);
bool StartsStopped(const StartSwitches& switches, const QString& storedStatus);

// The command line as one text, the way the switches are matched: the arguments after the program name,
// joined by blanks.
QString CommandLineText(const QStringList& arguments);

// The path of the file in folder whose name equals fileName regardless of letter case (hidden files
// count, folders do not); empty when there is none.
QString FindFileIgnoringCase(const QString& folder, const QString& fileName);

// The maker's other program counts as present when its stored path names an existing file called
// "pairvw" or "pairvw.exe" (any letter case).
bool PairviewFound(const QString& storedExePath);
QString PairviewClassFor(bool pairviewFound);

// The desktop clocks the main program starts, in their order.
struct AddOnProgram {
    QString program;                   // executable name in the program folder
    const SettingKey* switchKey;       // "AddOn_Horaface" ...
    qint16 ClockSettings::*switchField; // where the switch is kept for the run
};
const std::array<AddOnProgram, 3>& AddOnPrograms();

// Tray tips.
inline const QString RunningTip = QStringLiteral(QT_TRANSLATE_NOOP("TrayIcon", "Horalume - LeftClick: Stop / RightClick: Menu"));
inline const QString StoppedTip = QStringLiteral(QT_TRANSLATE_NOOP("TrayIcon", "Horalume - LeftClick: Run / RightClick: Menu"));
inline const QString SuspendedTip = QStringLiteral(QT_TRANSLATE_NOOP("TrayIcon", "Horalume - Temporary disabled"));
inline const QString StatusEnabled = QStringLiteral("enabled");
inline const QString StatusDisabled = QStringLiteral("disabled");

} // namespace horalume
