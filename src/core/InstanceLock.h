#pragma once
#include <QLockFile>
#include <QString>
#include <memory>

namespace horalume {

// Per-user "is this program already running" test: a lock file per program in the user's runtime
// folder. A lock left behind by a crashed copy is taken over.
class InstanceLock {
public:
    explicit InstanceLock(const QString& programName);
    // True when this process is the only running copy of the program.
    bool acquired() const { return acquired_; }

private:
    std::unique_ptr<QLockFile> lock_;
    bool acquired_ = false;
};

} // namespace horalume
