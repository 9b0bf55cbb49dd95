#pragma once
#include <QObject>
#include <QPoint>
#include <QString>
#include <QtGlobal>

namespace horalume {

// A top-level window of any program; 0 stands for none.
using WindowId = quint32;

// What the title clock reads about a window at every tick.
struct WindowFacts {
    QString className;
    QString title;
    bool neverStamped = false; // isNeverStampedKind
};

// The foreign-window operations the title clock and the tray need. Every call is safe on a window that
// has vanished: reads give 0 or empty text and writes do nothing.
class WindowSystem {
public:
    virtual ~WindowSystem() = default;

    // The window the user works in, 0 when none.
    virtual WindowId activeWindow() = 0;
    // The window's class name (the class part of WM_CLASS on X11), empty when unknown.
    virtual QString className(WindowId window) = 0;
    // Windows the window manager marks as panels, desktops or dialogs: never stamped.
    virtual bool isNeverStampedKind(WindowId window) = 0;
    // The window's title, empty when it has none.
    virtual QString title(WindowId window) = 0;
    // Class, title and kind together; a backend that talks to a server fetches them in one exchange.
    virtual WindowFacts facts(WindowId window)
    {
        return {className(window), title(window), isNeverStampedKind(window)};
    }
    // Writes the title.
    virtual void setTitle(WindowId window, const QString& title) = 0;
    // Gives the window the title it had before we wrote to it. When the application has not changed its
    // title since our last write and savedTitle is still what it had, the original is restored exactly;
    // otherwise savedTitle is written.
    virtual void giveTitleBack(WindowId window, const QString& savedTitle) = 0;

    // The top-level client window under the mouse pointer, 0 when none.
    virtual WindowId windowUnderPointer() = 0;
    virtual QPoint cursorPosition() = 0;
    virtual void setCursorPosition(const QPoint& position) = 0;
    // Asks the window manager to bring the window to the front and activate it.
    virtual void activate(WindowId window) = 0;

    // False once the connection to the display is lost; every call then does nothing.
    virtual bool isConnected() const = 0;
};

} // namespace horalume
