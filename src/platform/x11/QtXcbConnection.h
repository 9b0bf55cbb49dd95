#pragma once
#include "platform/x11/XcbHandles.h"

#include <xcb/xcb.h>

namespace horalume {

// Qt's own X connection, for the few window-system details Qt has no call for (desktop hints, the
// wallpaper): requests sent on it are ordered with the ones Qt sends for the same windows. Null off X11.
xcb_connection_t* QtXcbConnection();

// The number of the screen Qt runs on (the display name's screen number, 0 when it names none).
int QtXcbScreenNumber();
// The screen Qt runs on (the display name's screen number); null when the connection has no such screen.
xcb_screen_t* QtXcbScreen(xcb_connection_t* c);

// XCB_ATOM_NONE when the server refuses (or, with onlyIfExists, does not know the name).
xcb_atom_t InternAtom(xcb_connection_t* c, const char* name, bool onlyIfExists = false);

} // namespace horalume
