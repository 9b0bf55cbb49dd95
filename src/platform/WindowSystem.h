#pragma once
#include <QObject>
#include <QPoint>
#include <QString>
#include <QtGlobal>

namespace horalume {

// A top-level window of any program; 0 stands for none.
using WindowId = quint32;

// What the title clock reads about a window.
struct WindowFacts {
    QString className;
    QString title;
    bool neverStamped = false;  // isNeverStampedKind
    bool titleTooLong = false;  // longer than titles are read: the window keeps its own title untouched
};

// What a window system reports. A change of the active window and the loss of the display come from the
// program's event loop as they happen (never from inside one of the window system's own calls); what
// happened to the followed windows (see WindowSystem::facts) comes when asked for, from
// reportWindowChanges().
class WindowChangeHandler {
public:
    virtual ~WindowChangeHandler() = default;
    // The active window may be another one now.
    virtual void activeWindowChanged() = 0;
    // The application retitled a followed window; `title` is what the window shows now (what is left of
    // our write seen past).
    virtual void titleChanged(WindowId window, const QString& title, bool titleTooLong) = 0;
    // A followed window was destroyed: its id may soon name another window.
    virtual void windowClosed(WindowId window) = 0;
    // The display is gone and cannot be reached again.
    virtual void displayLost() = 0;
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
    // Class, title and kind together; a backend that talks to a server fetches them in one exchange. From
    // then on the window is followed: its title changes and its closing are reported to the change
    // handler, until facts of another window are asked for (unless its title carries our write) or its
    // title is given back.
    virtual WindowFacts facts(WindowId window)
    {
        return {className(window), title(window), isNeverStampedKind(window)};
    }
    // Writes the title. The first write keeps what the window had, to give it back exactly. A window whose
    // application has set its title since it was last read is not written: its own title stands, and the
    // change is reported.
    virtual void setTitle(WindowId window, const QString& title) = 0;
    // Gives the window back what it had before our writes: a title property that still holds our last
    // write gets the application's own value again (a property it never set is deleted again); a title the
    // application has set since is its own and stays. The window is no longer followed.
    virtual void giveTitleBack(WindowId window) = 0;

    // Reports changes to `handler` (nullptr: to nobody) from now on.
    virtual void setChangeHandler(WindowChangeHandler* handler) { Q_UNUSED(handler); }
    // Reports to the handler what happened to the followed windows since the last call: titles their
    // applications set, windows closed.
    virtual void reportWindowChanges() {}
    // Stops following the windows whose title carries nothing of ours (the title clock has stopped).
    virtual void stopFollowing() {}
    // True while a change of the active window is reported as it happens; otherwise activeWindow() has
    // to be asked again and again.
    virtual bool reportsActiveWindowChanges() const { return false; }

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
