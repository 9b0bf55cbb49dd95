#pragma once
#include "platform/SessionControl.h"

#include <memory>

namespace horalume {

// Log off, restart and shut down through systemd-logind on the system bus (org.freedesktop.login1).
//
// - exitCommandsAvailable(): true when logind's Manager answers (CanPowerOff). Whether the answer is
//   "yes" or "challenge" does not matter: the commands are interactive, so the session's polkit agent
//   asks for a password where one is needed. Asked once, waiting at most 3 s; every later call gives the
//   same answer, so the tray menu, the alarm checker and the alarm dialog always agree.
// - logOff(): TerminateSession of the session this process runs in: found through GetSessionByPID,
//   else $XDG_SESSION_ID, else the user's display session.
// - reboot(), powerOff(): Reboot(true) and PowerOff(true): interactive, nothing forced, so logind's
//   inhibitors and the polkit rules apply as they do for the desktop's own menu.
// The three never wait: the answer comes to the handler from the event loop, after up to five minutes
// for the user to deal with a password prompt. Accepted means logind took the command; no bus, no logind,
// a refusal or no answer in time give a reason for the user.
std::unique_ptr<SessionControl> CreateLogindSession();

} // namespace horalume
