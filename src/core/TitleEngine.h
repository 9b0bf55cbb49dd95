#pragma once
#include "core/ClockSettings.h"
#include "core/ClockText.h"

#include <QString>
#include <QtGlobal>
#include <array>
#include <functional>

namespace horalume {

using TitleWindowId = quint32;

// What the title clock needs to know about the foreground window, fetched together in one go.
struct ForegroundFacts {
    QString className;
    QString title;
    bool neverStampedKind = false; // panels, desktops and dialogs as the window manager marks them
    bool titleTooLong = false;     // longer than titles are read: never stamped
};

// The window operations the title clock uses; the platform layer adapts its window system to this.
class TitleWindows {
public:
    virtual ~TitleWindows() = default;
    virtual TitleWindowId activeWindow() = 0;
    virtual ForegroundFacts facts(TitleWindowId window) = 0;
    virtual void setTitle(TitleWindowId window, const QString& title) = 0;
    // Gives back what the window had before our writes, as long as our write still stands; a title the
    // application set since stays.
    virtual void giveTitleBack(TitleWindowId window) = 0;
    // True while a change of the active window is reported (ForegroundMoved): the engine then keeps what
    // it read and asks again only when told. False: it asks at every tick.
    virtual bool followsActiveWindow() = 0;
    // Reports what happened to the window whose facts were read last and to the stamped one since the
    // last call (TitleChanged, WindowClosed); the engine asks at the start of every tick.
    virtual void catchUp() = 0;
    // The clock stops: a window that carries nothing of ours need not be followed any more.
    virtual void stopFollowing() = 0;
};

// Classes never stamped: taskbars, desktops, standard dialogs, development tools. Order matters only for
// reading; a class is eligible when it is none of them and matches none of the patterns.
bool IsEligibleClass(const QString& className, const QString& pairviewClass,
                     const std::array<QString, 10>& disabledClasses);

// How a title read back from the stamped window relates to what we keep. The engine remembers the exact
// text it wrote last: a title equal to it, or to the saved title, is ours; anything else is the
// application's own new title.
struct BaseTitleDecision {
    QString baseTitle;
    QString savedTitle;
};
BaseTitleDecision DecideBaseTitle(const QString& currentTitle, const QString& savedTitle,
                                  const QString& lastWrittenTitle);

// The title clock: once a second it writes the saved title of the foreground window followed by the clock
// text, and gives a window its own title back when another one comes to the front. Where the window side
// reports changes, a tick reads nothing: the engine learns of a new active window, of a title the
// application set itself and of a closed window from the reports.
class TitleEngine {
public:
    using Composer = std::function<QString()>; // composes and returns the clock text of this tick

    TitleEngine(TitleWindows& windows, const ClockSettings& settings, Composer composeClockText);

    void setPairviewClass(const QString& pairviewClass) { pairviewClass_ = pairviewClass; }
    // The class of this program's own windows (About, calendar, alarm popups): they never carry the clock.
    void setOwnClass(const QString& ownClass) { ownClass_ = ownClass; }

    // One tick of the clock.
    void tick();
    // Gives the stamped window its saved title back when the clock stops (stopping, suspending, shutting
    // down). Only once: while nothing of ours is on the window there is nothing to give back.
    void giveTitleBack();

    // Reports from the window side. Another window may be active: the next tick reads it.
    void foregroundMoved();
    // The application retitled the window whose facts were read last.
    void titleChanged(TitleWindowId window, const QString& title, bool titleTooLong);
    // A window was closed: its id is forgotten, so nothing is ever written to it again (X reuses ids).
    void windowClosed(TitleWindowId window);

    // The active window as the last tick knew it; 0 for none.
    TitleWindowId foregroundWindow() const { return foregroundWindow_; }
    // The window that carries the clock; 0 for none.
    TitleWindowId stampedWindow() const { return stampedWindow_; }
    // The title the stamped window is given back.
    const QString& savedTitle() const { return savedTitle_; }
    // The exact text of our last write to the stamped window.
    const QString& lastWrittenTitle() const { return lastWrittenTitle_; }

private:
    void giveBack();

    TitleWindowId foregroundWindow_ = 0;
    QString foregroundClass_;
    TitleWindowId stampedWindow_ = 0;
    QString currentTitle_;
    QString savedTitle_;
    QString baseTitle_;
    QString pairviewClass_;
    QString ownClass_;
    QString lastWrittenTitle_;

    TitleWindows& windows_;
    const ClockSettings& settings_;
    Composer compose_;
    ForegroundFacts foreground_; // facts of foregroundWindow_, kept while the window side reports changes
    bool foregroundKnown_ = false;
};

} // namespace horalume
