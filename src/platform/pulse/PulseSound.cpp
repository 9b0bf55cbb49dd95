#include "platform/pulse/PulseSound.h"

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
#include <atomic>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <functional>
#include <map>
#include <mutex>
#include <numbers>
#include <system_error>
#include <thread>

namespace horalume {

namespace {

constexpr const char* kClientName = "Horalume";
// Short enough that a sound is heard when it is played, long enough not to stutter on a busy machine.
constexpr pa_usec_t kTargetLatencyUs = 200 * 1000;

// Whether a sound that is being played was asked to stop; checked between two writes, so a stop is
// heard within one buffer.
struct Playback {
    std::atomic<bool> stopRequested{false};
};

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
bool PlayFrames(const pa_sample_spec& sampleFormat, const char* streamName, const Playback& playback,
                const std::function<void()>& started, Next next)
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
    // Small writes: a stop waits for the write under way, at most this much sound.
    std::vector<qint16> buffer(2048u * sampleFormat.channels);
    const std::size_t frameBytes = sizeof(qint16) * sampleFormat.channels;
    bool first = true;
    for (;;) {
        if (playback.stopRequested) {
            // What the server still holds is dropped rather than played out.
            pa_simple_flush(stream, &error);
            pa_simple_free(stream);
            return true;
        }
        const std::size_t frames = next(buffer.data(), buffer.size() / sampleFormat.channels);
        if (frames == 0)
            break;
        if (pa_simple_write(stream, buffer.data(), frames * frameBytes, &error) < 0)
            break; // the server went away mid-sound: nothing more can be heard
        if (first && started)
            started();
        first = false;
    }
    pa_simple_drain(stream, &error);
    pa_simple_free(stream);
    return true;
}

void PlayBuiltIn(const std::vector<qint16>& frames, const char* name, const Playback& playback,
                 const std::function<void()>& started)
{
    pa_sample_spec sampleFormat{PA_SAMPLE_S16NE, kBuiltInRate, 1};
    std::size_t pos = 0;
    PlayFrames(sampleFormat, name, playback, started, [&](qint16* out, std::size_t capacity) {
        const std::size_t n = std::min(capacity, frames.size() - pos);
        std::copy_n(frames.begin() + static_cast<std::ptrdiff_t>(pos), n, out);
        pos += n;
        return n;
    });
}

// Opens a file libsndfile can decode into frames the sound server takes, or null.
SNDFILE* OpenSoundFile(const QString& path, SF_INFO& info)
{
    // libsndfile would happily open a directory or a FIFO; only a regular file is a sound file.
    if (!QFileInfo(path).isFile())
        return nullptr;
    info = SF_INFO{};
    SNDFILE* file = sf_open(QFile::encodeName(path).constData(), SFM_READ, &info);
    if (!file)
        return nullptr;
    if (info.channels < 1 || static_cast<unsigned>(info.channels) > PA_CHANNELS_MAX || info.samplerate < 1
        || static_cast<unsigned>(info.samplerate) > PA_RATE_MAX) {
        sf_close(file);
        return nullptr;
    }
    return file;
}

enum class FileResult { Played, Unplayable };

FileResult PlayFile(const QString& path, const Playback& playback, const std::function<void()>& started)
{
    SF_INFO info{};
    SNDFILE* file = OpenSoundFile(path, info);
    if (!file)
        return FileResult::Unplayable;
    pa_sample_spec sampleFormat{PA_SAMPLE_S16NE, static_cast<uint32_t>(info.samplerate),
                        static_cast<uint8_t>(info.channels)};
    const QByteArray name = QFileInfo(path).fileName().toUtf8();
    const bool opened = PlayFrames(sampleFormat, name.constData(), playback, started,
                                   [&](qint16* out, std::size_t capacity) {
        const sf_count_t n = sf_readf_short(file, out, static_cast<sf_count_t>(capacity));
        return n > 0 ? static_cast<std::size_t>(n) : std::size_t{0};
    });
    sf_close(file);
    return opened ? FileResult::Played : FileResult::Unplayable;
}

// What the playback threads share with the backend. A thread keeps it alive by itself, so a backend
// destroyed while a thread still waits on a hung server leaves nothing dangling.
struct PlaybackRegistry {
    std::mutex mutex;
    std::condition_variable ended;
    std::map<SoundId, std::shared_ptr<Playback>> playing;
    std::function<void()> started;
};

// A sound of its own: counting the sinks (a bounded wait when the server hangs), decoding and writing
// all happen on a thread that lives as long as the sound, so nothing of it holds the caller.
void RunPlayback(std::shared_ptr<PlaybackRegistry> registry, SoundId id, std::shared_ptr<Playback> playback,
                 QString path, bool beep)
{
    const std::function<void()>& started = registry->started;
    if (!playback->stopRequested && CountPulseSinks(kPulseAnswerTimeoutMs) > 0 && !playback->stopRequested) {
        if (beep)
            PlayBuiltIn(BeepFrames(), "Beep", *playback, started);
        else if (PlayFile(path, *playback, started) == FileResult::Unplayable)
            PlayBuiltIn(DefaultSoundFrames(), "Default sound", *playback, started);
    }
    std::lock_guard lock(registry->mutex);
    registry->playing.erase(id);
    registry->ended.notify_all();
}

class PulseSound final : public Sound {
public:
    explicit PulseSound(std::function<void()> started)
        : registry_(std::make_shared<PlaybackRegistry>())
    {
        registry_->started = std::move(started);
    }

    ~PulseSound() override
    {
        // The program ends: every sound stops, and the threads get a moment to leave the server cleanly.
        std::unique_lock lock(registry_->mutex);
        for (auto& [id, playback] : registry_->playing)
            playback->stopRequested = true;
        registry_->ended.wait_for(lock, std::chrono::milliseconds(kPulseAnswerTimeoutMs + 500),
                                  [this] { return registry_->playing.empty(); });
    }

    int deviceCount() override
    {
        if (!counted_) {
            count_ = std::max(0, CountPulseSinks(kPulseAnswerTimeoutMs));
            counted_ = true;
        }
        return count_;
    }

    bool isSoundFile(const QString& path) override { return IsDecodableSound(path); }

    SoundId play(const QString& path) override { return start(path, false); }

    void stop(SoundId id) override
    {
        std::lock_guard lock(registry_->mutex);
        if (auto it = registry_->playing.find(id); it != registry_->playing.end())
            it->second->stopRequested = true;
    }

    bool isPlaying(SoundId id) override
    {
        std::lock_guard lock(registry_->mutex);
        return registry_->playing.count(id) > 0;
    }

    SoundId beep() override { return start(QString(), true); }
    QStringList fileExtensions() override { return SoundFileExtensions(); }

private:
    SoundId start(const QString& path, bool beep)
    {
        auto playback = std::make_shared<Playback>();
        const SoundId id = ++lastId_;
        {
            std::lock_guard lock(registry_->mutex);
            registry_->playing.emplace(id, playback);
        }
        try {
            std::thread(RunPlayback, registry_, id, playback, path, beep).detach();
        } catch (const std::system_error&) {
            // No thread to be had: the sound is not heard, and nothing else changes.
            std::lock_guard lock(registry_->mutex);
            registry_->playing.erase(id);
            return 0;
        }
        return id;
    }

    std::shared_ptr<PlaybackRegistry> registry_;
    SoundId lastId_ = 0;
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

bool IsDecodableSound(const QString& path)
{
    SF_INFO info{};
    SNDFILE* file = OpenSoundFile(path, info);
    if (!file)
        return false;
    sf_close(file);
    return true;
}

QStringList SoundFileExtensions()
{
    QStringList extensions;
    int count = 0;
    sf_command(nullptr, SFC_GET_FORMAT_MAJOR_COUNT, &count, sizeof(count));
    for (int i = 0; i < count; ++i) {
        SF_FORMAT_INFO format{};
        format.format = i;
        if (sf_command(nullptr, SFC_GET_FORMAT_MAJOR, &format, sizeof(format)) != 0 || !format.extension)
            continue;
        const QString extension = QString::fromLatin1(format.extension).toLower();
        // Headerless data cannot be told by its content.
        if ((format.format & SF_FORMAT_TYPEMASK) == SF_FORMAT_RAW || extension.isEmpty())
            continue;
        if (!extensions.contains(extension))
            extensions.append(extension);
        // Ogg streams carry Vorbis or Opus and are named after either.
        if ((format.format & SF_FORMAT_TYPEMASK) == SF_FORMAT_OGG) {
            for (const char* more : {"ogg", "opus"})
                if (!extensions.contains(QLatin1String(more)))
                    extensions.append(QLatin1String(more));
        }
        if (extension == QLatin1String("aiff") && !extensions.contains(QLatin1String("aif")))
            extensions.append(QStringLiteral("aif"));
    }
    return extensions;
}

std::unique_ptr<Sound> CreatePulseSound(std::function<void()> streamStarted)
{
    return std::make_unique<PulseSound>(std::move(streamStarted));
}

} // namespace horalume
