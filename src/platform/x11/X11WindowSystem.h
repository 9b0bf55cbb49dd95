#pragma once
#include "platform/WindowSystem.h"

#include <memory>

namespace horalume {

// Foreign windows through the X protocol (libxcb) on a connection of its own. Requests that belong
// together are sent at once and their replies collected afterwards, so the title clock's tick costs two
// round trips. X errors come back as values: a vanished window reads as 0 or empty and is never written;
// nothing is printed. Once the server is gone every call returns at once.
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
    // The first write to a window keeps both title properties as they were, to be given back exactly.
    void setTitle(WindowId window, const QString& title) override;
    // Restores the kept properties when the window still carries our last write and savedTitle is their
    // title; leaves a window alone that already shows savedTitle; otherwise writes savedTitle. Either way
    // the kept properties are dropped: a later write keeps the title of that moment.
    void giveTitleBack(WindowId window, const QString& savedTitle) override;
    WindowId windowUnderPointer() override;
    QPoint cursorPosition() override;
    void setCursorPosition(const QPoint& position) override;
    void activate(WindowId window) override;
    bool isConnected() const override;

    // Times a call had to wait for the server while it held requests the server had not yet answered:
    // the round trips made so far (replies to requests sent together count once).
    quint64 roundTrips() const;
    // Windows whose original title is being kept for a give-back, and whether one of them is `window`.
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
