#pragma once
#include "platform/Launcher.h"

#include <memory>

namespace horalume {

// Opens addresses and documents the way the desktop does (QDesktopServices, i.e. xdg-open and the
// desktop's own handlers) and starts programs directly, never through a command shell.
//
// - openAddress("http:..." / "mailto:..."): the address itself. Callers drop the "URL:" prefix that an
//   Execute entry's address carries before handing it over. False for text that is no URL with a scheme.
// - openDocument(path): the local file, by the application the desktop associates with its type.
// - startProgram(path, arguments, dir): the file itself as a detached process (split the user's
//   parameter text with SplitParameters). A relative path means the file relative to our working folder,
//   never a search of $PATH.
// Results are true when the hand-over succeeded; what the started program does later is not known.
std::unique_ptr<Launcher> CreateXdgLauncher();

} // namespace horalume
