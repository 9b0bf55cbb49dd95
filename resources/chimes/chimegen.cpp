// Writes the four chime files of the program folder: soft bell strikes made of decaying sine partials.
// Runs at build time, so the sounds are reproduced from this source and no binary audio is kept in the repo.
//
//   chimegen <output folder>
//
// Hrl_Full.wav  full hour: a low open fifth, the longest of the four
// Hrl_Qua1.wav  quarter past: one high note
// Hrl_Half.wav  half hour: two notes falling
// Hrl_Qua2.wav  quarter to: three notes falling
//
// The format is the plainest a player accepts: RIFF WAVE, PCM, 16 bit, mono, 44100 Hz, written by hand
// so the generator needs nothing but the standard library.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

namespace {

constexpr int kRate = 44100;
constexpr double kPi = 3.14159265358979323846;

struct Strike {
    double at;          // seconds from the start of the file
    double frequency;   // fundamental in Hz
    double decay;       // time constant of the fundamental in seconds
    double gain;        // relative loudness of this strike
    bool hum = false;   // a soft partial an octave below, as large bells have
};

struct Partial {
    double ratio;
    double amplitude;
    double decayScale;  // higher partials die away sooner, which is what makes it sound like a bell
};

// Slightly stretched harmonics: bright enough to sound like metal, consonant enough to stay pleasant.
constexpr Partial kPartials[] = {
    {1.0, 1.00, 1.00},
    {2.0, 0.42, 0.55},
    {3.01, 0.16, 0.35},
    {4.17, 0.08, 0.22},
    {5.43, 0.04, 0.15},
};

std::vector<double> Render(const std::vector<Strike>& strikes, double seconds)
{
    const auto frames = static_cast<std::size_t>(seconds * kRate);
    std::vector<double> out(frames, 0.0);
    for (const Strike& s : strikes) {
        const auto first = static_cast<std::size_t>(s.at * kRate);
        for (std::size_t i = first; i < frames; ++i) {
            const double t = static_cast<double>(i - first) / kRate;
            // A 4 ms attack instead of a step keeps the strike from clicking.
            const double attack = std::min(1.0, t / 0.004);
            double v = 0.0;
            for (const Partial& p : kPartials)
                v += p.amplitude * std::exp(-t / (s.decay * p.decayScale))
                    * std::sin(2.0 * kPi * s.frequency * p.ratio * t);
            if (s.hum)
                v += 0.22 * std::exp(-t / (s.decay * 1.3)) * std::sin(2.0 * kPi * s.frequency * 0.5 * t);
            out[i] += s.gain * attack * v;
        }
    }
    // Fade the tail to exact silence so the file ends without a click.
    const std::size_t fade = std::min<std::size_t>(frames, kRate / 16);
    for (std::size_t i = 0; i < fade; ++i)
        out[frames - 1 - i] *= static_cast<double>(i) / static_cast<double>(fade);
    return out;
}

std::vector<std::int16_t> ToPcm(const std::vector<double>& samples, double peak)
{
    double max = 0.0;
    for (double v : samples)
        max = std::max(max, std::abs(v));
    const double scale = max > 0.0 ? peak / max : 0.0;
    std::vector<std::int16_t> pcm;
    pcm.reserve(samples.size());
    for (double v : samples)
        pcm.push_back(static_cast<std::int16_t>(std::lround(std::clamp(v * scale, -1.0, 1.0) * 32767.0)));
    return pcm;
}

void PutLe(std::string& out, std::uint32_t value, int bytes)
{
    for (int i = 0; i < bytes; ++i)
        out.push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
}

bool WriteWave(const std::string& path, const std::vector<std::int16_t>& pcm)
{
    const std::uint32_t dataBytes = static_cast<std::uint32_t>(pcm.size() * 2);
    std::string file;
    file += "RIFF";
    PutLe(file, 36 + dataBytes, 4);
    file += "WAVE";
    file += "fmt ";
    PutLe(file, 16, 4);           // size of the format chunk
    PutLe(file, 1, 2);            // PCM
    PutLe(file, 1, 2);            // mono
    PutLe(file, kRate, 4);
    PutLe(file, kRate * 2, 4);    // bytes per second
    PutLe(file, 2, 2);            // bytes per frame
    PutLe(file, 16, 2);           // bits per sample
    file += "data";
    PutLe(file, dataBytes, 4);
    for (std::int16_t s : pcm)
        PutLe(file, static_cast<std::uint16_t>(s), 2);

    // Written beside the target and renamed, so an interrupted build never leaves a truncated chime.
    const std::string temp = path + ".part";
    {
        std::ofstream f(temp, std::ios::binary | std::ios::trunc);
        if (!f.write(file.data(), static_cast<std::streamsize>(file.size())) || !f.flush()) {
            std::fprintf(stderr, "chimegen: cannot write %s\n", temp.c_str());
            return false;
        }
    }
    if (std::rename(temp.c_str(), path.c_str()) != 0) {
        std::fprintf(stderr, "chimegen: cannot rename %s to %s\n", temp.c_str(), path.c_str());
        std::remove(temp.c_str());
        return false;
    }
    return true;
}

// Pitches of the notes used.
constexpr double C4 = 261.63, G4 = 392.00, C5 = 523.25, E5 = 659.26, G5 = 783.99;

struct Chime {
    const char* name;
    std::vector<Strike> strikes;
    double seconds;
};

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: chimegen <output folder>\n");
        return 2;
    }
    const std::string folder = argv[1];
    const std::vector<Chime> chimes = {
        {"Hrl_Full.wav", {{0.0, C4, 0.55, 1.0, true}, {0.0, G4, 0.45, 0.55}}, 1.45},
        {"Hrl_Qua1.wav", {{0.0, E5, 0.25, 1.0}}, 0.70},
        {"Hrl_Half.wav", {{0.0, E5, 0.25, 1.0}, {0.35, C5, 0.30, 1.0}}, 1.10},
        {"Hrl_Qua2.wav", {{0.0, G5, 0.20, 1.0}, {0.25, E5, 0.22, 1.0}, {0.50, C5, 0.28, 1.0}}, 1.20},
    };
    for (const Chime& c : chimes) {
        // Half of full scale: a chime should be heard, not startle.
        if (!WriteWave(folder + "/" + c.name, ToPcm(Render(c.strikes, c.seconds), 0.5)))
            return 1;
    }
    return 0;
}
