/*
 * Adapts a WindowSystem to the TitleWindows interface of the title clock: every call goes straight
 * to the referenced WindowSystem, and facts keeps only the class name, the title and the
 * never-stamped flag.
 */
#pragma once
#include "WindowSystem.h"
#include "core/TitleEngine.h"

namespace horalume {

// Lets the title clock work on a window system.
class WindowSystemTitleWindows final : public TitleWindows {
public:
    explicit WindowSystemTitleWindows(WindowSystem& windows) : windows_(windows) {}
    TitleWindowId activeWindow() override { return windows_.activeWindow(); }
    ForegroundFacts facts(TitleWindowId window) override
    {
        const WindowFacts facts = windows_.facts(window);
        return {facts.className, facts.title, facts.neverStamped};
    }
    void setTitle(TitleWindowId window, const QString& title) override { windows_.setTitle(window, title); }
    void giveTitleBack(TitleWindowId window, const QString& savedTitle) override
    {
        windows_.giveTitleBack(window, savedTitle);
    }

private:
    // Held by reference, so the WindowSystem must outlive this adapter.
    WindowSystem& windows_;
};

} // namespace horalume
