/*
 * Desktop SystemInfo: reads the local and UTC clock, sleeps for milliseconds, names the program
 * folder.
 */
#pragma once
#include "SystemInfo.h"

namespace horalume {

class DesktopSystemInfo final : public SystemInfo {
public:
    QDateTime currentLocalDateTime() override;
    QDateTime currentUtcDateTime() override;
    void sleep(int ms) override;
    QString programFolder() override;
};

} // namespace horalume
