#pragma once
#include <QString>

namespace horalume {

class Sound {
public:
    virtual ~Sound() = default;
    // Number of sound output devices; 0 when no sound server answers.
    virtual int deviceCount() = 0;
    // Plays a wave file and returns when it has ended. A file that cannot be played gives the short
    // built-in default sound instead.
    virtual void playBlocking(const QString& path) = 0;
    // A short beep.
    virtual void beep() = 0;
};

} // namespace horalume
