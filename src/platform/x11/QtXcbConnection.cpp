/*
 * Reaches Qt's own xcb connection, but only on the xcb platform; picks the screen named by the
 * display's screen number; and interns atoms with a blocking round trip.
 */
#include "platform/x11/QtXcbConnection.h"

#include <QGuiApplication>
#include <QtGui/qguiapplication_platform.h>

#include <cstring>

namespace horalume {

xcb_connection_t* QtXcbConnection()
{
    if (!qGuiApp || QGuiApplication::platformName() != QLatin1String("xcb"))
        return nullptr;
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    return x11 ? x11->connection() : nullptr;
}

int QtXcbScreenNumber()
{
    int number = 0;
    char* host = nullptr;
    int display = 0;
    // With a null name xcb_parse_display reads DISPLAY; on failure it returns 0 and screen 0 is
    // used. `host` is allocated by xcb and freed here either way.
    if (xcb_parse_display(nullptr, &host, &display, &number) == 0)
        number = 0;
    std::free(host);
    return number;
}

xcb_screen_t* QtXcbScreen(xcb_connection_t* c)
{
    if (!c)
        return nullptr;
    const int number = QtXcbScreenNumber();
    xcb_screen_iterator_t it = xcb_setup_roots_iterator(xcb_get_setup(c));
    // Walks the roots until the index reaches the screen number; a number past the last screen
    // gives null.
    for (int i = 0; it.rem > 0; xcb_screen_next(&it), ++i) {
        if (i == number)
            return it.data;
    }
    return nullptr;
}

xcb_atom_t InternAtom(xcb_connection_t* c, const char* name, bool onlyIfExists)
{
    const x11::XcbPtr<xcb_intern_atom_reply_t> reply(
        xcb_intern_atom_reply(c, xcb_intern_atom(c, onlyIfExists, uint16_t(std::strlen(name)), name), nullptr));
    return reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
}

} // namespace horalume
