#pragma once
#include <QDateTime>
#include <QString>

namespace horalume {

// The clock and the places the programs live in, injected so that tests run at fixed instants and in
// temporary folders.
class SystemInfo {
public:
    virtual ~SystemInfo() = default;
    virtual QDateTime currentLocalDateTime() = 0;
    virtual QDateTime currentUtcDateTime() = 0;
    // Holds the calling thread (and so the whole user interface) for ms milliseconds.
    virtual void sleep(int ms) = 0;
    // Folder of the running executable, symlinks resolved, without a trailing separator.
    virtual QString programFolder() = 0;
};

// The operating-system version as the version-name table wants it.
struct OsVersionRecord {
    int platformId = 0; // 1 = Windows 9x family, 2 = NT family, anything else = neither
    int majorVersion = 0;
    int minorVersion = 0;
};

} // namespace horalume
