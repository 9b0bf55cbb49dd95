#include "core/InstanceLock.h"

#include <QDir>
#include <QStandardPaths>

namespace horalume {

namespace {
QString lockFolder()
{
    QString folder = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (folder.isEmpty())
        folder = QDir::tempPath();
    return folder;
}
} // namespace

InstanceLock::InstanceLock(const QString& programName)
    : lock_(std::make_unique<QLockFile>(lockFolder() + QLatin1Char('/') + programName + QStringLiteral(".lock")))
{
    // A live holder keeps the lock; a holder that died is detected by its process id and replaced.
    lock_->setStaleLockTime(0);
    acquired_ = lock_->tryLock(0);
}

} // namespace horalume
