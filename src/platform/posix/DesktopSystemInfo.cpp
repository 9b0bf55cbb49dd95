/*
 * Gives the rest of the program the desktop's clock, its sleep and the program's folder through
 * SystemInfo; the local-time conversion is serialized by a mutex.
 */
#include "platform/posix/DesktopSystemInfo.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QThread>

namespace horalume {

QDateTime DesktopSystemInfo::currentLocalDateTime()
{
    // UTC is read before the lock is taken, so the converted instant is the call's own and not the
    // moment the mutex came free.
    const QDateTime utc = QDateTime::currentDateTimeUtc();
    const std::lock_guard lock(localClockMutex_);
    return localClock_.localAt(utc, [] { return QDateTime::currentDateTime(); });
}

QDateTime DesktopSystemInfo::currentUtcDateTime()
{
    return QDateTime::currentDateTimeUtc();
}

void DesktopSystemInfo::sleep(int ms)
{
    QThread::msleep(static_cast<unsigned long>(ms));
}

QString DesktopSystemInfo::programFolder()
{
    // canonicalFilePath resolves symbolic links, so this is the real executable's folder.
    const QString exe = QFileInfo(QCoreApplication::applicationFilePath()).canonicalFilePath();
    return QFileInfo(exe).absolutePath();
}

} // namespace horalume
