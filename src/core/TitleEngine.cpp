#include "core/TitleEngine.h"

#include "core/PatternMatch.h"

namespace horalume {

namespace {

struct ExcludedClass {
    const char16_t* name;
    bool pattern;
};

// Taskbar, desktop, standard dialogs, then development and palette windows of other tools.
constexpr ExcludedClass BuiltInExcludedClasses[] = {
    {u"Shell_TrayWnd", false}, {u"Progman", false},      {u"#32770", false},        {u"bosa_sdm_*", true},
    {u"tty", false},           {u"ThunderForm", false},  {u"VBCodeWin", false},     {u"PROJECT", false},
    {u"wndclass_pbrs", false}, {u"ToolsPalette", false}, {u"OEBDebug", false},
};

} // namespace

bool IsEligibleClass(const QString& className, const QString& pairviewClass,
                     const std::array<QString, 10>& disabledClasses)
{
    for (const ExcludedClass& excluded : BuiltInExcludedClasses) {
        const QStringView name(excluded.name);
        if (excluded.pattern ? Like(className, name) : className == name)
            return false;
    }
    // An empty Pairview class and empty pattern slots match only an empty class name.
    if (className == pairviewClass)
        return false;
    for (const QString& pattern : disabledClasses)
        if (Like(className, pattern))
            return false;
    return true;
}

BaseTitleDecision DecideBaseTitle(const QString& currentTitle, const QString& savedTitle,
                                  const QString& lastWrittenTitle)
{
    if (savedTitle.isEmpty() || (currentTitle != savedTitle && currentTitle != lastWrittenTitle))
        return {currentTitle, currentTitle}; // first look at this window, or the application's own title
    return {savedTitle, savedTitle};         // the title as we left it, with or without our clock text
}

TitleEngine::TitleEngine(TitleWindows& windows, const ClockSettings& settings, Composer composeClockText)
    : windows_(windows), settings_(settings), compose_(std::move(composeClockText))
{
}

void TitleEngine::tick()
{
    windows_.catchUp();
    if (!foregroundKnown_ || !windows_.followsActiveWindow()) {
        foregroundWindow_ = windows_.activeWindow();
        foreground_ = foregroundWindow_ != 0 ? windows_.facts(foregroundWindow_) : ForegroundFacts{};
        foregroundKnown_ = windows_.followsActiveWindow();
    }
    if (foregroundWindow_ == 0) {
        giveBack();
        return;
    }
    foregroundClass_ = foreground_.className;
    const bool ownWindow = !ownClass_.isEmpty() && foregroundClass_ == ownClass_;
    if (foreground_.neverStampedKind || ownWindow
        || !IsEligibleClass(foregroundClass_, pairviewClass_, settings_.DisabledClasses)) {
        giveBack();
        return;
    }
    if (foregroundWindow_ != stampedWindow_) {
        giveBack();
        stampedWindow_ = foregroundWindow_;
        currentTitle_.clear();
        savedTitle_.clear();
        baseTitle_.clear();
        lastWrittenTitle_.clear();
    }
    currentTitle_ = foreground_.title;
    if (currentTitle_.isEmpty() || foreground_.titleTooLong) {
        // An application that blanks its title, or sets one too long to carry the clock, is left with it;
        // whatever of ours is still on the window goes.
        giveBack();
        return;
    }
    const QString clockText = compose_();
    const BaseTitleDecision decision = DecideBaseTitle(currentTitle_, savedTitle_, lastWrittenTitle_);
    savedTitle_ = decision.savedTitle;
    baseTitle_ = decision.baseTitle;
    const QString title = baseTitle_ + clockText;
    if (title == lastWrittenTitle_ && currentTitle_ == lastWrittenTitle_)
        return; // the window shows it already (a clock without seconds)
    lastWrittenTitle_ = title;
    windows_.setTitle(stampedWindow_, lastWrittenTitle_);
    // What the window shows now; a title the application sets from here on is reported.
    foreground_.title = lastWrittenTitle_;
}

void TitleEngine::giveTitleBack()
{
    giveBack();
    windows_.stopFollowing();
    foregroundKnown_ = false;
}

void TitleEngine::giveBack()
{
    // Nothing of ours is on the window before a write or after a give-back: there is nothing to give back,
    // and a title the application has set meanwhile is its own.
    if (stampedWindow_ == 0 || lastWrittenTitle_.isEmpty())
        return;
    windows_.giveTitleBack(stampedWindow_);
    lastWrittenTitle_.clear();
    // The window side no longer follows a window given back: what it shows is read again when needed.
    if (stampedWindow_ == foregroundWindow_)
        foregroundKnown_ = false;
}

void TitleEngine::foregroundMoved()
{
    foregroundKnown_ = false;
}

void TitleEngine::titleChanged(TitleWindowId window, const QString& title, bool titleTooLong)
{
    if (!foregroundKnown_ || window != foregroundWindow_)
        return;
    foreground_.title = title;
    foreground_.titleTooLong = titleTooLong;
}

void TitleEngine::windowClosed(TitleWindowId window)
{
    if (window == stampedWindow_) {
        stampedWindow_ = 0;
        currentTitle_.clear();
        savedTitle_.clear();
        baseTitle_.clear();
        lastWrittenTitle_.clear();
    }
    if (window == foregroundWindow_) {
        foregroundWindow_ = 0;
        foregroundKnown_ = false;
    }
}

} // namespace horalume
