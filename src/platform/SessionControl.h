#pragma once

namespace horalume {

// Ending the desktop session or the machine, through the session manager. Interactive: nothing is forced.
class SessionControl {
public:
    virtual ~SessionControl() = default;
    // Whether the three commands are offered at all. The tray menu, the alarm checker and the alarm dialog
    // all ask this one function.
    virtual bool exitCommandsAvailable() = 0;
    virtual bool logOff() = 0;
    virtual bool reboot() = 0;
    virtual bool powerOff() = 0;
};

} // namespace horalume
