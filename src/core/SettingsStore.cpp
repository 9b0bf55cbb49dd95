#include "core/SettingsStore.h"

#include "core/IniText.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QLockFile>
#include <QSaveFile>
#include <optional>

#include <fcntl.h>
#include <unistd.h>


namespace horalume {

namespace {

QString configHome()
{
    const QByteArray env = qgetenv("XDG_CONFIG_HOME");
    if (!env.isEmpty() && QDir::isAbsolutePath(QString::fromLocal8Bit(env)))
        return QString::fromLocal8Bit(env);
    return QDir::homePath() + QStringLiteral("/.config");
}

} // namespace

QString SettingsFolder(const QString& application)
{
    return configHome() + QLatin1Char('/') + application;
}

QString SettingsFilePath(const QString& application)
{
    return SettingsFolder(application) + QLatin1Char('/') + application + QStringLiteral(".ini");
}

namespace {

// The file's bytes; nullopt when it exists but cannot be read. An absent file reads as empty.
std::optional<QByteArray> FileBytes(const QString& application)
{
    QFile file(SettingsFilePath(application));
    if (!file.exists())
        return QByteArray();
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    return file.readAll();
}

} // namespace

SettingsSnapshot::SettingsSnapshot(const QByteArray& fileBytes) : stored_(IniLines(fileBytes).storedValues()) {}

QString SettingsSnapshot::value(const QString& section, const QString& key, const QString& defaultValue) const
{
    const auto inSection = stored_.constFind(section.toUtf8());
    if (inSection == stored_.cend())
        return defaultValue;
    const auto stored = inSection->constFind(key.toUtf8());
    return stored == inSection->cend() ? defaultValue : TextFromIniValue(*stored);
}

namespace {

thread_local const SnapshotReads* InnermostReads = nullptr;

} // namespace

SnapshotReads::SnapshotReads(const QString& application, const SettingsSnapshot& snapshot)
    : application_(application), snapshot_(snapshot), outer_(InnermostReads)
{
    InnermostReads = this;
}

SnapshotReads::~SnapshotReads()
{
    InnermostReads = outer_;
}

const SettingsSnapshot* SnapshotReads::answering(const QString& application)
{
    for (const SnapshotReads* reads = InnermostReads; reads; reads = reads->outer_) {
        if (reads->application_ == application)
            return &reads->snapshot_;
    }
    return nullptr;
}

QString ReadSetting(const QString& application, const QString& section, const QString& key,
                    const QString& defaultValue)
{
    if (const SettingsSnapshot* snapshot = SnapshotReads::answering(application))
        return snapshot->value(section, key, defaultValue);
    const std::optional<QByteArray> bytes = FileBytes(application);
    if (!bytes)
        return defaultValue;
    return SettingsSnapshot(*bytes).value(section, key, defaultValue);
}

namespace {

// Four programs write this file; every write holds this lock from the read of the file to its
// replacement, so writers never drop each other's keys. A holder that died is detected by its process id.
class StoreWriteLock {
public:
    explicit StoreWriteLock(const QString& application)
        : lock_(SettingsFilePath(application) + QStringLiteral(".write-lock"))
    {
        QDir().mkpath(SettingsFolder(application));
        lock_.setStaleLockTime(0);
        locked_ = lock_.tryLock(5000); // a hung holder must not freeze the program
    }
    ~StoreWriteLock()
    {
        if (locked_)
            lock_.unlock();
    }
    StoreWriteLock(const StoreWriteLock&) = delete;
    StoreWriteLock& operator=(const StoreWriteLock&) = delete;

private:
    QLockFile lock_;
    bool locked_ = false;
};

} // namespace

bool WriteSetting(const QString& application, const QString& section, const QString& key,
                  const QString& value)
{
    return WriteSettings(application, {{section, key, value}});
}

bool WriteSettings(const QString& application, const QList<SettingWrite>& values)
{
    StoreWriteLock writeLock(application);
    // A file that is there but cannot be read is never replaced: its lines would be lost unseen.
    const std::optional<QByteArray> bytes = FileBytes(application);
    if (!bytes)
        return false;
    // The file is replaced by a new one, which a read-only file must not allow either.
    const QByteArray path = QFile::encodeName(SettingsFilePath(application));
    if (::faccessat(AT_FDCWD, path.constData(), F_OK, AT_EACCESS) == 0
        && ::faccessat(AT_FDCWD, path.constData(), W_OK, AT_EACCESS) != 0)
        return false;
    IniLines lines(*bytes);
    for (const SettingWrite& write : values)
        lines.setStoredValue(write.section, write.key, IniValueFromText(write.value));
    // Replaced in one step: a failed write (read-only file or folder, full disk) leaves the file as it was.
    QSaveFile file(SettingsFilePath(application));
    file.setDirectWriteFallback(false);
    // Unbuffered, so that a disk that fills up shows in the count written instead of being committed cut.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        return false;
    const QByteArray text = lines.fileBytes();
    if (file.write(text) != text.size()) {
        file.cancelWriting();
        return false;
    }
    return file.commit();
}

QString FailedWriteText(const QString& file, const QString& consequence)
{
    return QCoreApplication::translate("Settings", "The setting could not be saved to:\n\"%1\".\n\n%2").arg(file, consequence);
}

} // namespace horalume
