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
    ForegroundWnd = windows_.activeWindow();
    if (ForegroundWnd == 0) {
        GiveTitleBack();
        return;
    }
    const ForegroundFacts facts = windows_.facts(ForegroundWnd);
    ForegroundClass = facts.className;
    const bool ownWindow = !OwnClass.isEmpty() && ForegroundClass == OwnClass;
    if (facts.neverStampedKind || ownWindow || !IsEligibleClass(ForegroundClass, PairviewClass, settings_.DisabledClasses)) {
        GiveTitleBack();
        return;
    }
    if (ForegroundWnd != StampedWnd) {
        GiveTitleBack();
        StampedWnd = ForegroundWnd;
        CurrentTitle.clear();
        SavedTitle.clear();
        BaseTitle.clear();
        LastWrittenTitle.clear();
    }
    CurrentTitle = facts.title;
    if (CurrentTitle.isEmpty())
        return;
    const QString clockText = compose_();
    const BaseTitleDecision decision = DecideBaseTitle(CurrentTitle, SavedTitle, LastWrittenTitle);
    SavedTitle = decision.savedTitle;
    BaseTitle = decision.baseTitle;
    LastWrittenTitle = BaseTitle + clockText;
    windows_.setTitle(StampedWnd, LastWrittenTitle);
}

void TitleEngine::GiveTitleBack()
{
    // Nothing was ever written while the saved title is empty, so there is nothing to give back; writing
    // the empty text would wipe a title the application set since.
    if (StampedWnd != 0 && !SavedTitle.isEmpty())
        windows_.giveTitleBack(StampedWnd, SavedTitle);
}

} // namespace horalume
