// Cost of one alarm timer tick when nothing is due: five alarms switched on for other times, chimes on
// with quarter hours, at a moment that is no chime moment. The platform is replaced by do-nothing
// stand-ins, so the figure is the checker's own work (budget: 5 microseconds, no file or display access).
// BM_TickLandsAfterTheHalfSecond runs the service's real timer on the real clock for 15 s instead: how
// long after a full or half second of the wall clock each tick comes, which an alarm's sound adds to
// bench_sound_start's figure (the two together: budget 50 ms).
//
//   bench_alarmtick --benchmark_min_time=1
#include "alarms/run/AlarmChecker.h"
#include "alarms/run/AlarmService.h"
#include "alarms/run/FiringPresenter.h"
#include "alarms/model/AlarmSwitches.h"
#include "alarms/model/AlarmTickPace.h"
#include "core/ClockSettings.h"
#include "platform/SessionControl.h"
#include "platform/Launcher.h"
#include "platform/Sound.h"
#include "platform/SystemInfo.h"
#include "platform/posix/DesktopSystemInfo.h"
#include "alarms/store/AlarmStateSettings.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QTimer>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

using namespace horalume;

namespace {

class QuietSound final : public Sound {
public:
    int plays = 0;
    int deviceCount() override { return 1; }
    bool isSoundFile(const QString&) override { return true; }
    SoundId play(const QString&) override { return SoundId(++plays); }
    void stop(SoundId) override {}
    bool isPlaying(SoundId) override { return false; }
    SoundId beep() override { return SoundId(++plays); }
    QStringList fileExtensions() override { return {}; }
};

class QuietLauncher final : public Launcher {
public:
    bool openAddress(const QString&) override { return true; }
    bool openDocument(const QString&) override { return true; }
    bool startProgram(const QString&, const QStringList&, const QString&) override { return true; }
};

class QuietSession final : public SessionControl {
public:
    bool exitCommandsAvailable() override { return true; }
    void logOff(ExitAnswerHandler) override {}
    void reboot(ExitAnswerHandler) override {}
    void powerOff(ExitAnswerHandler) override {}
};

// A clock standing at 12:34:56.250 on a Monday.
class StillClock final : public SystemInfo {
public:
    QDateTime now{QDate(2024, 1, 8), QTime(12, 34, 56, 250)};
    // Worked out once: the system's clock gives UTC directly, without a time-zone conversion.
    QDateTime utc = now.toUTC();
    int sleeps = 0;
    QDateTime currentLocalDateTime() override { return now; }
    QDateTime currentUtcDateTime() override { return utc; }
    void sleep(int) override { ++sleeps; }
    QString programFolder() override { return QStringLiteral("/nonexistent"); }
};

// Counts what would be shown: nothing is due in these scenes.
class CountingPresenter final : public FiringPresenter {
public:
    int presented = 0;
    SoundKeeper present(const AlarmFiring&, const AlarmRecord&) override
    {
        ++presented;
        return {};
    }
};

// The real clock, telling each reading of local time: the first of a tick is the checker's.
class WatchedClock final : public SystemInfo {
public:
    std::function<void()> localRead;
    QDateTime currentLocalDateTime() override
    {
        if (localRead)
            localRead();
        return clock_.currentLocalDateTime();
    }
    QDateTime currentUtcDateTime() override { return clock_.currentUtcDateTime(); }
    qint64 monotonicMilliseconds() override { return clock_.monotonicMilliseconds(); }
    void sleep(int ms) override { clock_.sleep(ms); }
    QString programFolder() override { return clock_.programFolder(); }

private:
    DesktopSystemInfo clock_;
};

struct Scene {
    QuietSound sound;
    QuietLauncher launcher;
    QuietSession session;
    StillClock clock;
    CountingPresenter presenter;
    ClockSettings settings;
    AlarmTable table;
    AlarmStateSettings alarmStore;
    AlarmSwitches switches{alarmStore};

    Scene()
    {
        settings.Sound = 1;
        settings.SoundTime = 3;
        for (int n = 1; n <= 5; ++n) {
            AlarmRecord& r = table.Record(n);
            r.AlarmTimeH = QStringLiteral("0%1").arg(n);
            r.AlarmTimeM = QStringLiteral("30");
            r.RebuildTimeText();
            r.AlarmFile = QStringLiteral("/nonexistent/alarm.wav");
            switches.setOn(n, true, false);
        }
    }
};

void BM_AlarmCheckerTick(benchmark::State& state)
{
    Scene s;
    AlarmChecker checker(s.table, s.switches, s.sound, s.launcher, s.session, s.clock, 1,
                         [&]() -> const ClockSettings& { return s.settings; }, s.presenter);
    for (auto _ : state)
        benchmark::DoNotOptimize(checker.tick());
    if (s.sound.plays != 0 || s.clock.sleeps != 0 || s.presenter.presented != 0 || !checker.lastTickTime().isValid())
        state.SkipWithError("something was due");
}
BENCHMARK(BM_AlarmCheckerTick);

// The same tick through the service, as the timer calls it.
void BM_AlarmServiceTick(benchmark::State& state)
{
    Scene s;
    AlarmService service(s.sound, s.launcher, s.session, s.clock, 1, s.settings, s.presenter);
    for (int n = 1; n <= 5; ++n) {
        service.record(n) = s.table.Record(n);
        service.switches().setOn(n, true, false);
    }
    for (auto _ : state)
        service.tick();
    if (s.sound.plays != 0 || s.clock.sleeps != 0 || s.presenter.presented != 0 || !service.lastTickTime().isValid())
        state.SkipWithError("something was due");
}
BENCHMARK(BM_AlarmServiceTick);

// The same with every alarm snoozed for an hour: what waiting snoozes add to a tick.
void BM_AlarmServiceTickWithSnoozes(benchmark::State& state)
{
    QTemporaryDir config; // the snoozes are stored: not in the user's settings
    qputenv("XDG_CONFIG_HOME", config.path().toLocal8Bit());
    Scene s;
    AlarmService service(s.sound, s.launcher, s.session, s.clock, 1, s.settings, s.presenter);
    for (int n = 1; n <= 5; ++n) {
        service.record(n) = s.table.Record(n);
        service.switches().setOn(n, true, false);
        service.snooze(n, 60);
    }
    for (auto _ : state)
        service.tick();
    if (s.sound.plays != 0 || s.clock.sleeps != 0 || s.presenter.presented != 0 || !service.lastTickTime().isValid()
        || service.snoozes().dueMoments().size() != 5)
        state.SkipWithError("something was due");
}
BENCHMARK(BM_AlarmServiceTickWithSnoozes);

// Time: from the full or half second to the tick that checks it, tick by tick (manual time, mean).
void BM_TickLandsAfterTheHalfSecond(benchmark::State& state)
{
    Scene s;
    WatchedClock clock;
    AlarmService service(s.sound, s.launcher, s.session, clock, 1, s.settings, s.presenter);
    QEventLoop loop;
    qint64 landedMs = -1;
    clock.localRead = [&] {
        if (landedMs >= 0 || !loop.isRunning())
            return;
        landedMs = AlarmTickPace::MsIntoHalfSecond(clock.currentUtcDateTime().toMSecsSinceEpoch());
        loop.quit();
    };
    QTimer stuck;
    stuck.setSingleShot(true);
    QObject::connect(&stuck, &QTimer::timeout, &loop, &QEventLoop::quit);
    service.start();
    qint64 latest = 0;
    for (auto _ : state) {
        landedMs = -1;
        stuck.start(2000);
        loop.exec();
        if (landedMs < 0) {
            state.SkipWithError("the alarm timer stopped ticking");
            return;
        }
        latest = std::max(latest, landedMs);
        state.SetIterationTime(double(landedMs) / 1000.0);
    }
    state.counters["latest_ms"] = double(latest);
}
BENCHMARK(BM_TickLandsAfterTheHalfSecond)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(30);

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
