#pragma once
#include "core/SettingsSchema.h"

#include <QString>
#include <array>

namespace horalume {

// The three desktop clocks are one program in three configurations; everything that differs between
// them is in this table.
enum class AddOn { Twinface, Horaface, Calface };

// What the label shows (and what it is sized for).
enum class ClockContent {
    DateAndTime, // the date, one blank, the time
    Time,        // the time alone
    Date,        // the date alone
};

struct AddOnConfig {
    AddOn id;
    QString program;         // executable name, also the name of the single-instance lock
    QString title;           // window title and the name in the About box
    QString labelName;       // objectName of the clock label
    QString keyCode;         // prefix of the add-on's own keys in section "AddOns"
    bool readsFormDate;      // reads "FormDate" of section "Settings"
    bool readsTimeFormat;    // reads "FormTime", "FormTimeAddSec" and "FormTimeAddDes"
    ClockContent content;    // clock text and sizing sample
    QString defaultPosition; // default and fallback screen position
    QString icon;            // the program icon: the base name of its rendered PNGs (RenderedIcon)

    // One of the add-on's six keys in section "AddOns".
    SettingKey key(AddOnKeys::Field field) const { return AddOnKeys::Key(keyCode, field, defaultPosition); }
    // Caption of the popup menu's About item ("&About Twinface...").
    QString aboutCaption() const;
};

const std::array<AddOnConfig, 3>& AddOnConfigurations();
const AddOnConfig& AddOnConfiguration(AddOn id);

} // namespace horalume
