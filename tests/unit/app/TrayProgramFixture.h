#pragma once
// The tray program against the fakes: a temporary program folder, a fixed clock and one xterm in front
// (window 7, titled "shell"). Not started yet.
#include "fakes/Fakes.h"
#include "app/TrayProgram.h"

#include <QTemporaryDir>
#include <memory>

namespace horalume {

struct TrayProgramFixture {
    FakeWindowSystem windows;
    FakeSound sound;
    FakeLauncher launcher;
    FakeSessionControl session;
    FakeSystemInfo system;
    FakeAlarmNotifier notifier;
    QTemporaryDir programFolder;
    TrayProgramConfig config;
    std::unique_ptr<TrayProgram> program;

    TrayProgramFixture()
    {
        system.folder = programFolder.path();
        system.local = QDateTime(QDate(2024, 3, 4), QTime(9, 15, 30, 20));
        windows.windows[7] = {QStringLiteral("XTerm"), QStringLiteral("shell"), false};
        windows.active = 7;
        remake();
    }

    // A new program, not started, with what config says now.
    void remake()
    {
        program.reset();
        program = std::make_unique<TrayProgram>(PlatformServices{windows, sound, launcher, session, system, notifier}, config);
    }
};

} // namespace horalume
