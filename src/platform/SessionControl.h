#pragma once
#include <QString>
#include <functional>

namespace horalume {

// The session manager's answer to a log off, restart or shut down.
struct ExitAnswer {
    bool accepted = false;
    // Why not, in words for the user (the session manager's own message where it gave one).
    QString reason;
};
using ExitAnswerHandler = std::function<void(const ExitAnswer&)>;

// Ending the desktop session or the machine, through the session manager. Interactive: the user may be
// asked for a password, and nothing is forced.
class SessionControl {
public:
    virtual ~SessionControl() = default;
    // Whether the three commands are offered at all. The tray menu, the alarm checker and the alarm dialog
    // all ask this one function.
    virtual bool exitCommandsAvailable() = 0;
    // Each asks without waiting and calls `done` exactly once with the answer, always later, from the
    // event loop of the calling thread, never from inside the call.
    virtual void logOff(ExitAnswerHandler done) = 0;
    virtual void reboot(ExitAnswerHandler done) = 0;
    virtual void powerOff(ExitAnswerHandler done) = 0;
};

} // namespace horalume
