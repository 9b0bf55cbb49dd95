#pragma once
// The heaviest clock text a user can ask for: every piece switched on and all ten personal strings loaded.
// The benchmarks measure against this one load so that their figures can be set side by side.
#include "core/ClockText.h"

#include <cstddef>

namespace horalume {

inline ClockSettings EverythingOn()
{
    ClockSettings s;
    s.DateTime = 3;
    s.FormDate = 2;
    s.TimeFormat = BuildTimeFormat(2, 1, 1); // "hh:mm:ss AMPM"
    s.AddSecClock = 1;
    s.SecClockDiff_ = QStringLiteral("-");
    s.SecClockDiffH = QStringLiteral("05");
    s.SecClockDiffM = QStringLiteral("30");
    s.AddGMT = 1;
    s.GMTSuf = 2;
    s.AddSIT = 1;
    s.FormSIT = 2;
    s.AddWeek = 1;
    s.WeekIso = 2;
    s.WeekPre = 2;
    return s;
}

inline PersonalStrings LoadedStrings()
{
    PersonalStrings strings;
    for (int i = 0; i < 10; ++i)
        strings.PersStrings[std::size_t(i)] = QStringLiteral("   |   additional string %1").arg(i + 1);
    strings.PersStringsLoaded = true;
    return strings;
}

} // namespace horalume
