#pragma once
#include "core/ClockSettings.h"
#include "core/SettingsSchema.h"
#include "core/Startup.h"

#include <QString>
#include <optional>
#include <vector>

namespace horalume {

// What the preferences decide, apart from the widgets that show it. The tables name the controls by their
// objectName; the dialog builds and wires its controls from them.

// An option group keeps its pending value in one setting; option n (1, 2, ...) is options[n - 1].
// Clicking an option makes its number the pending value; a pending value that is no option's number
// (a hand-edited store) selects nothing and is saved back as it was.
struct OptionGroupControls {
    qint16 ClockSettings::*pending;
    std::vector<QString> options;
};
const std::vector<OptionGroupControls>& PreferenceOptionGroups();

// A check box holds 1 while ticked and 0 while clear. A ticked box enables its dependants, a clear one
// disables them.
struct CheckBoxControls {
    QString checkBox;
    qint16 ClockSettings::*value;
    std::vector<QString> dependants;
};
const std::vector<CheckBoxControls>& PreferenceCheckBoxes();

// The check box that switches an add-on on ("AddOnHFChecked"), and its caption ("Horaface").
QString AddOnCheckBoxName(const AddOnProgram& addOn);
QString AddOnCaption(const AddOnProgram& addOn);

// "What to display" decides which format controls can be used: the date options for a date, the four
// time controls for a time. A value that is none of the four choices changes nothing (no value).
struct FormatControlsState {
    bool date = true;
    bool time = true;
    bool operator==(const FormatControlsState&) const = default;
};
std::optional<FormatControlsState> FormatControlsFor(int dateTime);
const std::vector<QString>& DateFormatControls();
const std::vector<QString>& TimeFormatControls();

// What the second clock's zone box shows: the zone's name when the clock follows it, else that the offset
// is used (and, for a name the zone database does not know, that name).
QString SecondClockZoneSummary(const ClockSettings& settings);

// The ten class boxes, `DisWinText01` ... `DisWinText10`; Enter moves from one to the next.
QString ClassBoxName(int number);

// The settings OK puts into effect: the dialog's values with the time format rebuilt from them.
ClockSettings AcceptedPreferences(ClockSettings values);
// Every key OK stores, with its text, in the order OK takes them.
SettingTexts PreferenceTexts(const ClockSettings& accepted);

} // namespace horalume
