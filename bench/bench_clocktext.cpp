// Cost of composing one tick's clock text with every piece switched on. The title clock composes once
// a second; the budget is 20 microseconds per composition.

#include "core/ClockText.h"

#include <benchmark/benchmark.h>

#include <vector>

using namespace horalume;

namespace {

ClockSettings EverythingOn()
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

PersonalStrings LoadedStrings()
{
    PersonalStrings strings;
    for (int i = 0; i < 10; ++i)
        strings.PersStrings[std::size_t(i)] = QStringLiteral("   |   additional string %1").arg(i + 1);
    strings.PersStringsLoaded = true;
    return strings;
}

void ComposeEverything(benchmark::State& bench, const char* localeName)
{
    const ClockSettings settings = EverythingOn();
    const PersonalStrings strings = LoadedStrings();
    const QLocale locale(localeName);
    ClockTextState state;
    // Successive seconds across midnight and a year end, as the running clock sees them. The instants
    // are made beforehand: reading the clock is the caller's cost, not the composition's.
    const QDateTime start(QDate(2003, 12, 31), QTime(23, 59, 0), Qt::UTC);
    std::vector<ClockInstant> instants;
    for (int second = 0; second < 7200; ++second) {
        const QDateTime moment = start.addSecs(second);
        instants.push_back({QDateTime(moment.date(), moment.time()), moment.time()});
    }
    std::size_t next = 0;
    for (auto _ : bench) {
        ComposeClockText(settings, strings, instants[next], locale, state);
        benchmark::DoNotOptimize(state.ClockText.constData());
        if (++next == instants.size())
            next = 0;
    }
    bench.SetLabel(state.ClockText.toStdString());
}

void BM_ComposeClockText_en_US(benchmark::State& bench)
{
    ComposeEverything(bench, "en_US");
}

void BM_ComposeClockText_de_DE(benchmark::State& bench)
{
    ComposeEverything(bench, "de_DE");
}

} // namespace

BENCHMARK(BM_ComposeClockText_en_US)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ComposeClockText_de_DE)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
