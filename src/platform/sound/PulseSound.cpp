#include "PulseSound.h"

#include <QFile>
#include <QFileInfo>

#include <pulse/channelmap.h>
#include <pulse/context.h>
#include <pulse/introspect.h>
#include <pulse/mainloop.h>
#include <pulse/sample.h>
#include <pulse/simple.h>
#include <sndfile.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <numbers>

namespace horalume {

namespace {

constexpr const char* kClientName = "Horalume";
// Short enough that a sound is heard when it is played, long enough not to stutter on a busy machine.
constexpr pa_usec_t kTargetLatencyUs = 200 * 1000;

struct SinkQuery {
    int sinks = 0;
    bool done = false;
    bool failed = false;
};

void OnSinkInfo(pa_context*, const pa_sink_info* info, int eol, void* userdata)
{
    auto* q = static_cast<SinkQuery*>(userdata);
    if (eol < 0)
        q->failed = true;
    else if (eol > 0)
        q->done = true;
    else if (info)
        ++q->sinks;
}

void OnContextState(pa_context* context, void* userdata)
{
    auto* q = static_cast<SinkQuery*>(userdata);
    switch (pa_context_get_state(context)) {
    case PA_CONTEXT_READY:
        if (pa_operation* op = pa_context_get_sink_info_list(context, OnSinkInfo, q))
            pa_operation_unref(op);
        else
            q->failed = true;
        break;
    case PA_CONTEXT_FAILED:
    case PA_CONTEXT_TERMINATED:
        q->failed = true;
        break;
    default:
        break;
    }
}

// Plays 16-bit frames handed out by `next` on the default sink and waits until they have been heard.
// `next` fills the buffer and returns the number of frames, 0 at the end. False when no stream could be
// opened with this sample format.
template <typename Next>
bool PlayFrames(const pa_sample_spec& sampleFormat, const char* streamName, Next next)
{
    pa_channel_map map;
    pa_channel_map_init_extend(&map, sampleFormat.channels, PA_CHANNEL_MAP_DEFAULT);
    // Ask for a short buffer. Left to the server, a stream gets two seconds, and a sink that adapts its
    // latency to its streams (PipeWire, the null sink) then starts and ends every sound that late.
    pa_buffer_attr attr;
    attr.maxlength = static_cast<uint32_t>(-1);
    attr.tlength = static_cast<uint32_t>(pa_usec_to_bytes(kTargetLatencyUs, &sampleFormat));
    attr.prebuf = static_cast<uint32_t>(-1);
    attr.minreq = static_cast<uint32_t>(-1);
    attr.fragsize = static_cast<uint32_t>(-1);
    int error = 0;
    pa_simple* stream = pa_simple_new(nullptr, kClientName, PA_STREAM_PLAYBACK, nullptr, streamName, &sampleFormat,
                                      &map, &attr, &error);
    if (!stream)
        return false;
    std::vector<qint16> buffer(4096u * sampleFormat.channels);
    const std::size_t frameBytes = sizeof(qint16) * sampleFormat.channels;
    for (;;) {
        const std::size_t frames = next(buffer.data(), buffer.size() / sampleFormat.channels);
        if (frames == 0)
            break;
        if (pa_simple_write(stream, buffer.data(), frames * frameBytes, &error) < 0)
            break; // the server went away mid-sound: nothing more can be heard
    }
    pa_simple_drain(stream, &error);
    pa_simple_free(stream);
    return true;
}

void PlayBuiltIn(const std::vector<qint16>& frames, const char* name)
{
    pa_sample_spec sampleFormat{PA_SAMPLE_S16NE, kBuiltInRate, 1};
    std::size_t pos = 0;
    PlayFrames(sampleFormat, name, [&](qint16* out, std::size_t capacity) {
        const std::size_t n = std::min(capacity, frames.size() - pos);
        std::copy_n(frames.begin() + static_cast<std::ptrdiff_t>(pos), n, out);
        pos += n;
        return n;
    });
}

enum class FileResult { Played, Unplayable };

FileResult PlayFile(const QString& path)
{
    // libsndfile would happily open a directory or a FIFO; only a regular file is a sound file.
    if (!QFileInfo(path).isFile())
        return FileResult::Unplayable;
    SF_INFO info{};
    SNDFILE* file = sf_open(QFile::encodeName(path).constData(), SFM_READ, &info);
    if (!file)
        return FileResult::Unplayable;
    if (info.channels < 1 || static_cast<unsigned>(info.channels) > PA_CHANNELS_MAX || info.samplerate < 1
        || static_cast<unsigned>(info.samplerate) > PA_RATE_MAX) {
        sf_close(file);
        return FileResult::Unplayable;
    }
    pa_sample_spec sampleFormat{PA_SAMPLE_S16NE, static_cast<uint32_t>(info.samplerate),
                        static_cast<uint8_t>(info.channels)};
    const QByteArray name = QFileInfo(path).fileName().toUtf8();
    const bool opened = PlayFrames(sampleFormat, name.constData(), [&](qint16* out, std::size_t capacity) {
        const sf_count_t n = sf_readf_short(file, out, static_cast<sf_count_t>(capacity));
        return n > 0 ? static_cast<std::size_t>(n) : std::size_t{0};
    });
    sf_close(file);
    return opened ? FileResult::Played : FileResult::Unplayable;
}

class PulseSound final : public Sound {
public:
    int deviceCount() override
    {
        if (!counted_) {
            count_ = std::max(0, CountPulseSinks(kPulseAnswerTimeoutMs));
            counted_ = true;
        }
        return count_;
    }

    void playBlocking(const QString& path) override
    {
        // Asked before every sound, so that a server that is absent (or hung) costs a bounded wait rather
        // than a hang, and one that appeared after start-up is used.
        if (CountPulseSinks(kPulseAnswerTimeoutMs) <= 0)
            return;
        if (PlayFile(path) == FileResult::Unplayable)
            PlayBuiltIn(DefaultSoundFrames(), "Default sound");
    }

    void beep() override
    {
        if (CountPulseSinks(kPulseAnswerTimeoutMs) <= 0)
            return;
        PlayBuiltIn(BeepFrames(), "Beep");
    }

private:
    bool counted_ = false;
    int count_ = 0;
};

} // namespace

int CountPulseSinks(int timeoutMs)
{
    pa_mainloop* loop = pa_mainloop_new();
    if (!loop)
        return -1;
    pa_context* context = pa_context_new(pa_mainloop_get_api(loop), kClientName);
    if (!context) {
        pa_mainloop_free(loop);
        return -1;
    }
    SinkQuery query;
    pa_context_set_state_callback(context, OnContextState, &query);
    if (pa_context_connect(context, nullptr, PA_CONTEXT_NOAUTOSPAWN, nullptr) < 0)
        query.failed = true;

    using Clock = std::chrono::steady_clock;
    const auto deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
    while (!query.done && !query.failed) {
        const auto left = std::chrono::duration_cast<std::chrono::microseconds>(deadline - Clock::now());
        if (left.count() <= 0)
            break;
        if (pa_mainloop_prepare(loop, static_cast<int>(left.count())) < 0 || pa_mainloop_poll(loop) < 0
            || pa_mainloop_dispatch(loop) < 0)
            break;
    }
    pa_context_set_state_callback(context, nullptr, nullptr);
    pa_context_disconnect(context);
    pa_context_unref(context);
    pa_mainloop_free(loop);
    return query.done ? query.sinks : -1;
}

std::vector<qint16> SynthesizeTone(double frequency, int milliseconds, int rate, double peak)
{
    if (milliseconds <= 0 || rate <= 0)
        return {};
    const auto frames = static_cast<std::size_t>(static_cast<long long>(milliseconds) * rate / 1000);
    const std::size_t edge = std::min<std::size_t>(frames / 2, static_cast<std::size_t>(rate / 100)); // 10 ms
    const double amplitude = std::clamp(peak, 0.0, 1.0) * 32767.0;
    std::vector<qint16> out(frames);
    for (std::size_t i = 0; i < frames; ++i) {
        const double t = static_cast<double>(i) / rate;
        double v = 0.8 * std::sin(2.0 * std::numbers::pi * frequency * t)
            + 0.2 * std::sin(4.0 * std::numbers::pi * frequency * t);
        double gain = 1.0;
        if (i < edge)
            gain = 0.5 - 0.5 * std::cos(std::numbers::pi * static_cast<double>(i) / edge);
        else if (i >= frames - edge)
            gain = 0.5 - 0.5 * std::cos(std::numbers::pi * static_cast<double>(frames - 1 - i) / edge);
        out[i] = static_cast<qint16>(std::lround(std::clamp(v * gain, -1.0, 1.0) * amplitude));
    }
    return out;
}

std::vector<qint16> DefaultSoundFrames()
{
    return SynthesizeTone(587.33, 300, kBuiltInRate, 0.35);
}

std::vector<qint16> BeepFrames()
{
    return SynthesizeTone(1046.5, 120, kBuiltInRate, 0.35);
}

std::unique_ptr<Sound> CreatePulseSound()
{
    return std::make_unique<PulseSound>();
}

} // namespace horalume
