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
        m_signal = std::signal(SIGXFSZ, SIG_IGN);
        getrlimit(RLIMIT_FSIZE, &m_old);
        rlimit limited = m_old;
        limited.rlim_cur = bytes;
        m_active = setrlimit(RLIMIT_FSIZE, &limited) == 0;
    }
    ~FullDisk()
    {
        setrlimit(RLIMIT_FSIZE, &m_old);
        std::signal(SIGXFSZ, m_signal);
    }
    FullDisk(const FullDisk&) = delete;
    FullDisk& operator=(const FullDisk&) = delete;
    bool active() const { return m_active; }

private:
    rlimit m_old{};
    void (*m_signal)(int) = nullptr;
    bool m_active = false;
};

} // namespace horalume
