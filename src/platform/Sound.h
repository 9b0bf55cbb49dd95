#pragma once
#include <QString>
#include <QStringList>
#include <QtGlobal>

namespace horalume {

// One sound being played, for stopping it; 0 is no sound.
using SoundId = quint64;

// Sound output. Nothing here waits for a sound: each plays on its own while the caller goes on, and
// sounds that overlap are all heard (the sound server mixes them).
class Sound {
public:
    virtual ~Sound() = default;
    // Number of sound output devices; 0 when no sound server answers.
    virtual int deviceCount() = 0;
    // Whether the file is a sound this backend decodes, judged by its content, not by its name.
    virtual bool isSoundFile(const QString& path) = 0;
    // Starts playing a sound file and returns at once. A file that cannot be played gives the short
    // built-in default sound instead. 0 when nothing could be started.
    virtual SoundId play(const QString& path) = 0;
    // Stops a sound at once; one that has ended already, or 0, is ignored.
    virtual void stop(SoundId id) = 0;
    // Whether the sound is still playing (or about to start).
    virtual bool isPlaying(SoundId id) = 0;
    // A short beep, started like a sound.
    virtual SoundId beep() = 0;
    // The file name extensions (lower case, without the dot) of the sound formats this backend plays.
    virtual QStringList fileExtensions() = 0;
};

} // namespace horalume
