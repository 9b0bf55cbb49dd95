#pragma once
#include "core/ControlCommandLine.h"

namespace horalume {

// Carries out a command of Horlum's command line (arguments: those after the program's name, which
// ParseControlArguments found to hold a command or a mistake) without starting the program: answers
// --help and --version itself, asks the running copy for the rest, prints what comes back in the user's
// language and gives the exit status. Needs no display.
int RunControlCommand(int& argc, char** argv, const QStringList& arguments);

} // namespace horalume
