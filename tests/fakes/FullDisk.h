#pragma once
#include <csignal>
#include <sys/resource.h>

namespace horalume {

// A full disk, as the file system reports it, while it lives: writes of this process to files beyond
// `bytes` fail with EFBIG instead of ending the process. Unlike permissions, it holds for root as well.
class FullDisk {
public:
    explicit FullDisk(rlim_t bytes = 16)
    {
        signal_ = std::signal(SIGXFSZ, SIG_IGN);
        getrlimit(RLIMIT_FSIZE, &old_);
        rlimit limited = old_;
        limited.rlim_cur = bytes;
        active_ = setrlimit(RLIMIT_FSIZE, &limited) == 0;
    }
    ~FullDisk()
    {
        setrlimit(RLIMIT_FSIZE, &old_);
        std::signal(SIGXFSZ, signal_);
    }
    FullDisk(const FullDisk&) = delete;
    FullDisk& operator=(const FullDisk&) = delete;
    bool active() const { return active_; }

private:
    rlimit old_{};
    void (*signal_)(int) = nullptr;
    bool active_ = false;
};

} // namespace horalume
