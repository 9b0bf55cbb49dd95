// Cost of composing one tick's clock text with every piece switched on. The title clock composes once
// a second; the budget is 20 microseconds per composition.

#include "FullClockSettings.h"
#include "core/ClockText.h"

#include <benchmark/benchmark.h>

#include <vector>

using namespace horalume;

namespace {

void ComposeEverything(benchmark::State& bench, const char* localeName, const QString& zone = {})
{
    ClockSettings settings = EverythingOn();
    // The second clock following a zone, with its abbreviation, instead of the offset.
    settings.SecClockZone = zone;
    settings.SecClockZoneLabel = 1;
    const PersonalStrings strings = LoadedStrings();
    const QLocale locale(localeName);
    ClockTextState state;
    // Successive seconds across midnight and a year end, as the running clock sees them. The instants
    // are made beforehand: reading the clock is the caller's cost, not the composition's.
    const QDateTime start(QDate(2003, 12, 31), QTime(23, 59, 0), Qt::UTC);
    std::vector<ClockInstant> instants;
    for (int second = 0; second < 7200; ++second) {
        const QDateTime moment = start.addSecs(second);
        instants.push_back({QDateTime(moment.date(), moment.time()), moment.time(), moment});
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

void BM_ComposeClockText_en_US_NewYork(benchmark::State& bench)
{
    ComposeEverything(bench, "en_US", QStringLiteral("America/New_York"));
}

} // namespace

BENCHMARK(BM_ComposeClockText_en_US)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ComposeClockText_en_US_NewYork)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ComposeClockText_de_DE)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
