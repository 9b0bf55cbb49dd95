#pragma once
#include "platform/AlarmNotifier.h"
#include "platform/SessionControl.h"
#include "platform/Launcher.h"
#include "platform/Sound.h"
#include "platform/SystemInfo.h"
#include "platform/WindowSystem.h"

namespace horalume {

// Everything the main program reaches the system through, chosen by the program at start and handed in, so
// the logic never reaches for a backend of its own.
struct PlatformServices {
    WindowSystem& windows;
    Sound& sound;
    Launcher& launcher;
    SessionControl& session;
    SystemInfo& system;
    // The desktop's notifications, which announce alarm popups.
    AlarmNotifier& notifier;
};

} // namespace horalume
