#pragma once
#include "SessionControl.h"
#include "Shell.h"
#include "Sound.h"
#include "SystemInfo.h"
#include "WindowSystem.h"

namespace horalume {

// Everything the main program reaches the system through, handed in at start so tests can give fakes.
struct PlatformServices {
    WindowSystem& windows;
    Sound& sound;
    Shell& shell;
    SessionControl& session;
    SystemInfo& system;
};

} // namespace horalume
