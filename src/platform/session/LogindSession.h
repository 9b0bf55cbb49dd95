#pragma once
#include "SessionControl.h"

#include <memory>

namespace horalume {

// Log off, restart and shut down through systemd-logind on the system bus (org.freedesktop.login1).
//
// - exitCommandsAvailable(): true when logind's Manager answers (CanPowerOff). Whether the answer is
//   "yes" or "challenge" does not matter: the commands are interactive, so the session's polkit agent
//   asks for a password where one is needed. Asked once; every later call gives the same answer, so the
//   tray menu, the alarm checker and the alarm dialog always agree.
// - logOff(): TerminateSession of the session this process runs in: found through GetSessionByPID,
//   else $XDG_SESSION_ID, else the user's display session.
// - reboot(), powerOff(): Reboot(true) and PowerOff(true): interactive, nothing forced, so logind's
//   inhibitors and the polkit rules apply as they do for the desktop's own menu.
// Every result is a plain bool: true when logind accepted the call. No bus, no logind or a refusal all
// give false.
std::unique_ptr<SessionControl> CreateLogindSession();

} // namespace horalume
