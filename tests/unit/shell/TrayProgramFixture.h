#pragma once
// The tray program against the fakes: a temporary program folder, a fixed clock and one xterm in front
// (window 7, titled "shell"). Not started yet.
#include "Fakes.h"
#include "shell/TrayProgram.h"

#include <QTemporaryDir>
#include <memory>

namespace horalume {

struct TrayProgramFixture {
    FakeWindowSystem windows;
    FakeSound sound;
    FakeShell shell;
    FakeSessionControl session;
    FakeSystemInfo system;
    QTemporaryDir programFolder;
    std::unique_ptr<TrayProgram> program;

    TrayProgramFixture()
    {
        system.folder = programFolder.path();
        system.local = QDateTime(QDate(2024, 3, 4), QTime(9, 15, 30, 20));
        windows.windows[7] = {QStringLiteral("XTerm"), QStringLiteral("shell"), false};
        windows.active = 7;
        program = std::make_unique<TrayProgram>(PlatformServices{windows, sound, shell, session, system});
    }
};

} // namespace horalume
