#pragma once
#include "platform/x11/X11Connection.h"
#include "platform/x11/XcbHandles.h"

#include <QObject>
#include <QSocketNotifier>

#include <functional>

namespace horalume::x11 {

// A second connection that listens to nothing but the root window's properties, in the Qt event loop, so
// a change of the active window is reported as it happens; it also learns whether the window manager
// names the active window at all (read on the working connection).
class ActiveWindowFollower {
public:
    struct Calls {
        std::function<void()> moved;     // the active window may be another one now
        std::function<void()> lost;      // the display cannot be reached again
        std::function<bool()> ready;     // the working connection works (opened again where needed)
    };
    ActiveWindowFollower(X11Connection& connection, QObject& context, Calls calls);
    ~ActiveWindowFollower() { stop(); }
    ActiveWindowFollower(const ActiveWindowFollower&) = delete;
    ActiveWindowFollower& operator=(const ActiveWindowFollower&) = delete;

    // Opens the listening connection (a running one is replaced); false when it cannot be opened.
    bool start();
    void stop();
    bool alive() const { return watch_ && xcb_connection_has_error(watch_.get()) == 0; }
    // True while a change of the active window is reported as it happens.
    bool reportsChanges() const { return notifier_ && followsActive_ && alive(); }

private:
    void updateSupport();
    void onReadable();

    X11Connection& connection_;
    QObject& context_;
    Calls calls_;
    ConnectionPtr watch_;
    QSocketNotifier* notifier_ = nullptr;
    bool followsActive_ = false; // the window manager names the active window on the root
};

} // namespace horalume::x11
