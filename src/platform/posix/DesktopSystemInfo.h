#pragma once
#include "platform/SystemInfo.h"
#include "core/LocalClock.h"

#include <mutex>

namespace horalume {

class DesktopSystemInfo final : public SystemInfo {
public:
    QDateTime currentLocalDateTime() override;
    QDateTime currentUtcDateTime() override;
    void sleep(int ms) override;
    QString programFolder() override;

private:
    std::mutex localClockMutex_;
    LocalClock localClock_; // the clocks read the local time several times a second
};

} // namespace horalume
