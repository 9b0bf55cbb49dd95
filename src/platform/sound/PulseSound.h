#pragma once
#include "Sound.h"

#include <QtGlobal>

#include <memory>
#include <vector>

namespace horalume {

// The sound backend of a Linux desktop: a PulseAudio server (PipeWire serves the same protocol).
//
// - deviceCount(): the number of sinks, asked once and then kept for the whole run; 0 when no server
//   answers within a second and a half.
// - playBlocking(path): reads the file with libsndfile and plays it on the default sink, returning when
//   it has ended. A file that is missing or cannot be decoded plays the built-in default sound instead.
// - beep(): a short built-in tone, played the same way.
// Without a server both return at once, silently. No server is ever started on our behalf: the
// sound server belongs to the desktop session, not to a clock.
std::unique_ptr<Sound> CreatePulseSound();

// How long the backend waits for a sound server to answer before taking it as absent.
constexpr int kPulseAnswerTimeoutMs = 1500;

// The number of sinks of the sound server, or -1 when no server answers within timeoutMs. Never starts
// a server.
int CountPulseSinks(int timeoutMs);

// A mono sine tone of `frequency` Hz, `milliseconds` long at `rate` frames per second, with a soft
// second partial and raised-cosine edges so that it neither clicks in nor out. No sample is louder than
// `peak` (0..1 of full scale; values outside are held to that range).
std::vector<qint16> SynthesizeTone(double frequency, int milliseconds, int rate, double peak);

// The built-in sounds, as 16-bit mono frames at kBuiltInRate.
constexpr int kBuiltInRate = 44100;
std::vector<qint16> DefaultSoundFrames();
std::vector<qint16> BeepFrames();

} // namespace horalume
