// How long an alarm sound takes from the call that starts it to its first frames being with the sound
// server: the part of "the alarm's second" the sound backend adds. Needs a running PulseAudio (or
// PipeWire) server; without one the benchmark reports an error. For example, with a private null sink:
//
//   pulseaudio -n --daemonize=no --exit-idle-time=-1 -F <(echo load-module module-null-sink; \
//       echo load-module module-native-protocol-unix socket=/tmp/bench-pulse) &
//   PULSE_SERVER=unix:/tmp/bench-pulse build/bench/bench_sound_start
#include "platform/pulse/PulseSound.h"

#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>
#include <sndfile.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>

using namespace horalume;

namespace {

// A second of tone as a WAV file, the way an alarm's sound file comes.
QString WriteTone(const QTemporaryDir& dir)
{
    const QString path = dir.filePath(QStringLiteral("tone.wav"));
    SF_INFO info{};
    info.samplerate = kBuiltInRate;
    info.channels = 1;
    info.format = SF_FORMAT_WAV | SF_FORMAT_PCM_16;
    SNDFILE* file = sf_open(QFile::encodeName(path).constData(), SFM_WRITE, &info);
    if (!file)
        return {};
    const std::vector<qint16> frames = SynthesizeTone(440.0, 1000, kBuiltInRate, 0.3);
    sf_writef_short(file, frames.data(), static_cast<sf_count_t>(frames.size()));
    sf_close(file);
    return path;
}

void BM_SoundStart(benchmark::State& state)
{
    if (CountPulseSinks(kPulseAnswerTimeoutMs) <= 0) {
        state.SkipWithError("no sound server answers (set PULSE_SERVER)");
        return;
    }
    QTemporaryDir dir;
    const QString path = WriteTone(dir);
    std::mutex mutex;
    std::condition_variable cv;
    bool started = false;
    auto sound = CreatePulseSound([&] {
        std::lock_guard lock(mutex);
        started = true;
        cv.notify_all();
    });
    for (auto _ : state) {
        {
            std::lock_guard lock(mutex);
            started = false;
        }
        const auto begin = std::chrono::steady_clock::now();
        const SoundId id = sound->play(path);
        std::unique_lock lock(mutex);
        if (!cv.wait_for(lock, std::chrono::seconds(5), [&] { return started; })) {
            state.SkipWithError("the sound did not start");
            return;
        }
        const auto took = std::chrono::steady_clock::now() - begin;
        lock.unlock();
        state.SetIterationTime(std::chrono::duration<double>(took).count());
        sound->stop(id);
        while (sound->isPlaying(id))
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
}

// What the caller (the alarm tick, the user interface) is held for: the call alone.
void BM_PlayCallReturns(benchmark::State& state)
{
    QTemporaryDir dir;
    const QString path = WriteTone(dir);
    auto sound = CreatePulseSound();
    for (auto _ : state) {
        const SoundId id = sound->play(path);
        state.PauseTiming();
        sound->stop(id);
        while (sound->isPlaying(id))
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        state.ResumeTiming();
    }
}

} // namespace

BENCHMARK(BM_SoundStart)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(30);
BENCHMARK(BM_PlayCallReturns)->Unit(benchmark::kMicrosecond)->Iterations(30);
BENCHMARK_MAIN();
