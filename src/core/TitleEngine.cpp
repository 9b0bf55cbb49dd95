#include "TitleEngine.h"

#include "PatternMatch.h"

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

void TitleEngine::Tick()
{
    windows_.catchUp();
    if (!foregroundKnown_ || !windows_.followsActiveWindow()) {
        ForegroundWnd = windows_.activeWindow();
        foreground_ = ForegroundWnd != 0 ? windows_.facts(ForegroundWnd) : ForegroundFacts{};
        foregroundKnown_ = windows_.followsActiveWindow();
    }
    if (ForegroundWnd == 0) {
        giveBack();
        return;
    }
    ForegroundClass = foreground_.className;
    const bool ownWindow = !OwnClass.isEmpty() && ForegroundClass == OwnClass;
    if (foreground_.neverStampedKind || ownWindow
        || !IsEligibleClass(ForegroundClass, PairviewClass, settings_.DisabledClasses)) {
        giveBack();
        return;
    }
    if (ForegroundWnd != StampedWnd) {
        giveBack();
        StampedWnd = ForegroundWnd;
        CurrentTitle.clear();
        SavedTitle.clear();
        BaseTitle.clear();
        LastWrittenTitle.clear();
    }
    CurrentTitle = foreground_.title;
    if (CurrentTitle.isEmpty() || foreground_.titleTooLong) {
        // An application that blanks its title, or sets one too long to carry the clock, is left with it;
        // whatever of ours is still on the window goes.
        giveBack();
        return;
    }
    const QString clockText = compose_();
    const BaseTitleDecision decision = DecideBaseTitle(CurrentTitle, SavedTitle, LastWrittenTitle);
    SavedTitle = decision.savedTitle;
    BaseTitle = decision.baseTitle;
    const QString title = BaseTitle + clockText;
    if (title == LastWrittenTitle && CurrentTitle == LastWrittenTitle)
        return; // the window shows it already (a clock without seconds)
    LastWrittenTitle = title;
    windows_.setTitle(StampedWnd, LastWrittenTitle);
    // What the window shows now; a title the application sets from here on is reported.
    foreground_.title = LastWrittenTitle;
}

void TitleEngine::GiveTitleBack()
{
    giveBack();
    windows_.stopFollowing();
    foregroundKnown_ = false;
}

void TitleEngine::giveBack()
{
    // Nothing of ours is on the window before a write or after a give-back: there is nothing to give back,
    // and a title the application has set meanwhile is its own.
    if (StampedWnd == 0 || LastWrittenTitle.isEmpty())
        return;
    windows_.giveTitleBack(StampedWnd);
    LastWrittenTitle.clear();
    // The window side no longer follows a window given back: what it shows is read again when needed.
    if (StampedWnd == ForegroundWnd)
        foregroundKnown_ = false;
}

void TitleEngine::ForegroundMoved()
{
    foregroundKnown_ = false;
}

void TitleEngine::TitleChanged(TitleWindowId window, const QString& title, bool titleTooLong)
{
    if (!foregroundKnown_ || window != ForegroundWnd)
        return;
    foreground_.title = title;
    foreground_.titleTooLong = titleTooLong;
}

void TitleEngine::WindowClosed(TitleWindowId window)
{
    if (window == StampedWnd) {
        StampedWnd = 0;
        CurrentTitle.clear();
        SavedTitle.clear();
        BaseTitle.clear();
        LastWrittenTitle.clear();
    }
    if (window == ForegroundWnd) {
        ForegroundWnd = 0;
        foregroundKnown_ = false;
    }
}

} // namespace horalume
