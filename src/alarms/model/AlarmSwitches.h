#pragma once
#include <QObject>
#include <array>

namespace horalume {

class AlarmStateWriter;

// The on/off switches of alarms 1..5, held in one place. The tray menu shows them as the check marks of its
// "Alarm (&n) On/Off" items (bind to changed()); the checker reads them every tick; the alarm dialog's OK
// and the popup's OK set them. Saving hands the switch to the store it was given.
// Alarm numbers outside 1..5 read as off and are ignored by the setters.
class AlarmSwitches : public QObject {
    Q_OBJECT
public:
    explicit AlarmSwitches(AlarmStateWriter& store, QObject* parent = nullptr);

    bool isOn(int alarm) const
    {
        return alarm >= 1 && alarm <= 5 && on_[static_cast<std::size_t>(alarm - 1)];
    }
    // Sets the switch; with save the key is written even when the value did not change (a menu item toggled
    // twice writes its key twice). changed() is emitted only for a real change. A save that fails leaves
    // the switch as it was and emits writeFailed(); false then.
    bool setOn(int alarm, bool on, bool save);
    // The tray menu item's click: flips the switch and saves it.
    void toggle(int alarm);

signals:
    void changed(int alarm, bool on);
    // The settings file refused a switch.
    void writeFailed();

private:
    AlarmStateWriter& store_;
    std::array<bool, 5> on_{};
};

} // namespace horalume
