#pragma once
#include "platform/Sound.h"

#include <QStringList>
#include <QtGlobal>

#include <functional>
#include <memory>
#include <vector>

namespace horalume {

// The sound backend of a Linux desktop: a PulseAudio server (PipeWire serves the same protocol).
//
// - deviceCount(): the number of sinks, asked once and then kept for the whole run; 0 when no server
//   answers within a second and a half.
// - play(path): a thread of its own, living as long as the sound, reads the file with libsndfile and
//   plays it as a stream of its own on the default sink; the caller never waits. A file that is missing
//   or cannot be decoded plays the built-in default sound instead. Several sounds at once are several
//   streams, mixed by the server. stop(id) drops the rest of a sound within one small buffer.
// - beep(): a short built-in tone, played the same way.
// - isSoundFile(path): whether libsndfile decodes the file (by its content; its name does not count).
// Without a server, or with one that does not answer, the sound's thread gives up after the bounded wait
// of CountPulseSinks, silently. No server is ever started on our behalf: the sound server belongs to the
// desktop session, not to a clock. At idle no thread is left.
// streamStarted, when given, is called on the sound's thread once its first frames were handed to the
// server.
std::unique_ptr<Sound> CreatePulseSound(std::function<void()> streamStarted = {});

// Whether libsndfile decodes the file: a regular file whose content is a sound format it reads.
bool IsDecodableSound(const QString& path);

// The file name extensions (lower case, without the dot) of every format the installed libsndfile
// reads: "wav", "flac", "ogg", "opus", and "mp3" where the library has it, among others.
QStringList SoundFileExtensions();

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
