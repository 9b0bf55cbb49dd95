#pragma once
#include "platform/WindowSystem.h"
#include "core/TitleEngine.h"

#include <functional>

namespace horalume {

// Lets the title clock work on a window system, and passes what the window system reports on to it.
class WindowSystemTitleWindows final : public TitleWindows, private WindowChangeHandler {
public:
    explicit WindowSystemTitleWindows(WindowSystem& windows) : windows_(windows) {}
    ~WindowSystemTitleWindows() override
    {
        if (engine_)
            windows_.setChangeHandler(nullptr);
    }
    WindowSystemTitleWindows(const WindowSystemTitleWindows&) = delete;
    WindowSystemTitleWindows& operator=(const WindowSystemTitleWindows&) = delete;

    // From now on `engine` learns what the window system reports. `activeWindowMoved` runs once the
    // engine knows the active window has changed (so the clock can act at once when it runs);
    // `displayLost` when the display is gone for good.
    void reportTo(TitleEngine& engine, std::function<void()> activeWindowMoved, std::function<void()> displayLost)
    {
        engine_ = &engine;
        activeWindowMoved_ = std::move(activeWindowMoved);
        displayLost_ = std::move(displayLost);
        windows_.setChangeHandler(this);
    }

    TitleWindowId activeWindow() override { return windows_.activeWindow(); }
    ForegroundFacts facts(TitleWindowId window) override
    {
        const WindowFacts facts = windows_.facts(window);
        return {facts.className, facts.title, facts.neverStamped, facts.titleTooLong};
    }
    void setTitle(TitleWindowId window, const QString& title) override { windows_.setTitle(window, title); }
    void giveTitleBack(TitleWindowId window) override { windows_.giveTitleBack(window); }
    bool followsActiveWindow() override { return engine_ && windows_.reportsActiveWindowChanges(); }
    void catchUp() override
    {
        if (engine_)
            windows_.reportWindowChanges();
    }
    void stopFollowing() override { windows_.stopFollowing(); }

private:
    void activeWindowChanged() override
    {
        engine_->foregroundMoved();
        if (activeWindowMoved_)
            activeWindowMoved_();
    }
    void titleChanged(WindowId window, const QString& title, bool titleTooLong) override
    {
        engine_->titleChanged(window, title, titleTooLong);
    }
    void windowClosed(WindowId window) override { engine_->windowClosed(window); }
    void displayLost() override
    {
        if (displayLost_)
            displayLost_();
    }

    WindowSystem& windows_;
    TitleEngine* engine_ = nullptr;
    std::function<void()> activeWindowMoved_;
    std::function<void()> displayLost_;
};

} // namespace horalume
