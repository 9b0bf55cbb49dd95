#pragma once
#include "platform/WindowSystem.h"

#include <memory>

namespace horalume {

// Foreign windows through the X protocol (libxcb). Requests that belong together are sent at once and
// their replies collected afterwards. X errors come back as values: a vanished window reads as 0 or empty
// and is never written; nothing is printed.
//
// The working connection follows the title properties and the destruction of the window whose facts were
// read last and of every window whose title carries our write. Those events never wake the program (the
// window manager answers every title we write with a property of its own on the window): they are taken
// in at each call and reported when the title clock asks, at its tick. Our own writes are made with our
// property events on the window switched off. With a change handler set, a second connection listens to
// nothing but the root window's properties, in the Qt event loop, so a change of the active window is
// reported as it happens. A steady title write then needs no reply at all.
//
// A broken connection is opened again at the next call (after a failure, at most once a second); when
// that fails the handler learns that the display is lost. Titles are read up to 64 KiB: a longer one is
// left alone.
//
// The work is done by parts with one job each, which this class ties together: X11Connection (the socket,
// atoms and round trips), ActiveWindowFollower (the listening connection), FollowedWindows (the followed
// windows and the record of our writes), DeferredDeletes (the deletes a give-back leaves waiting),
// TitleWriter (our writes, bracketed against our own events), LeftoverTitleRepair and WindowQueries.
class X11WindowSystem final : public WindowSystem {
public:
    // Connects to the display named by DISPLAY; nullptr when none can be opened.
    static std::unique_ptr<X11WindowSystem> connect();
    ~X11WindowSystem() override;

    WindowId activeWindow() override;
    QString className(WindowId window) override;
    bool isNeverStampedKind(WindowId window) override;
    QString title(WindowId window) override;
    WindowFacts facts(WindowId window) override;
    // Each write also keeps the application's own title on the window itself (a property of our own), so
    // a later run can give it back when this one ends without doing so.
    void setTitle(WindowId window, const QString& title) override;
    void giveTitleBack(WindowId window) override;
    void setChangeHandler(WindowChangeHandler* handler) override;
    bool reportsActiveWindowChanges() const override;
    void reportWindowChanges() override;
    void stopFollowing() override;
    WindowId windowUnderPointer() override;
    QPoint cursorPosition() override;
    void setCursorPosition(const QPoint& position) override;
    void activate(WindowId window) override;
    bool isConnected() const override;

    // Gives back every title an earlier run of the title clock left stamped when it ended without giving
    // it back (a crash, a kill), and from now on does so for such a window met later, before reading its
    // title. Only for the one program on the display that stamps titles.
    void giveBackLeftoverTitles();

    // A give-back that wrote the plain title into _NET_WM_NAME deletes it only a moment later, from the
    // event loop, so that the readers of titles find it (see GiveBackWrites). This waits out that moment
    // and sends what is left of every give-back now.
    void finishGivingBack();

    // Times a call had to wait for the server while it held requests the server had not yet answered:
    // the round trips made so far (replies to requests sent together count once).
    quint64 roundTrips() const;
    // Windows whose title carries our write (their own title kept for the give-back), and whether one of
    // them is `window`.
    int keptTitleCount() const;
    bool keepsTitleOf(WindowId window) const;

private:
    struct Impl;
    explicit X11WindowSystem(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> d_;
};

// The window system of an X11 session; nullptr when no display can be opened.
std::unique_ptr<WindowSystem> CreateX11WindowSystem();

} // namespace horalume
