#pragma once
#include <QDateTime>
#include <QElapsedTimer>
#include <QString>

namespace horalume {

// The clock and the places the programs live in. The logic reads the time and its folders only through
// here, never from the system itself.
class SystemInfo {
public:
    virtual ~SystemInfo() = default;
    virtual QDateTime currentLocalDateTime() = 0;
    virtual QDateTime currentUtcDateTime() = 0;
    // Holds the calling thread (and so the whole user interface) for ms milliseconds.
    virtual void sleep(int ms) = 0;
    // A clock that only runs: nobody sets it, and it stands still while the machine sleeps. Its zero is
    // arbitrary; only differences between two readings mean something. Set against the wall clock it
    // tells a clock change or a sleep from time simply passing.
    virtual qint64 monotonicMilliseconds()
    {
        QElapsedTimer now;
        now.start();
        return now.msecsSinceReference();
    }
    // Folder of the running executable, symlinks resolved, without a trailing separator.
    virtual QString programFolder() = 0;
};

} // namespace horalume
