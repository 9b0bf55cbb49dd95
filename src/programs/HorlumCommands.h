#pragma once
#include "core/ControlCommandLine.h"

namespace horalume {

// Carries out a command of Horlum's command line (ParseControlArguments) without starting the program:
// answers --help and --version itself, asks the running copy for the rest, prints what comes back and
// gives the exit status. Needs no display.
int RunControlCommand(int& argc, char** argv, const ControlRequest& request);

} // namespace horalume
