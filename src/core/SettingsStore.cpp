#include "SettingsStore.h"

#include <QDir>
#include <QLockFile>
#include <QSettings>
#include <QStandardPaths>
#include <QStringList>

#include <optional>
#include <vector>

namespace horalume {

namespace {

QString configHome()
{
    const QByteArray env = qgetenv("XDG_CONFIG_HOME");
    if (!env.isEmpty() && QDir::isAbsolutePath(QString::fromLocal8Bit(env)))
        return QString::fromLocal8Bit(env);
    return QDir::homePath() + QStringLiteral("/.config");
}

QString groupKey(const QString& section, const QString& key)
{
    return section + QLatin1Char('/') + key;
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

QString ReadSetting(const QString& application, const QString& section, const QString& key,
                    const QString& defaultValue)
{
    QSettings store(SettingsFilePath(application), QSettings::IniFormat);
    const QVariant value = store.value(groupKey(section, key));
    if (!value.isValid())
        return defaultValue;
    // A hand-edited value with bare commas comes back as a list; give the user's text back as typed.
    if (value.userType() == QMetaType::QStringList)
        return value.toStringList().join(QLatin1Char(','));
    return value.toString();
}

void WriteSetting(const QString& application, const QString& section, const QString& key,
                  const QString& value)
{
    QDir().mkpath(SettingsFolder(application));
    // Four programs write this file. QSettings merges under a lock of its own, but writers racing on that
    // lock were seen to drop each other's keys, so every write of the suite also holds this lock from the
    // read of the file to its replacement. A holder that died is detected by its process id.
    QLockFile writeLock(SettingsFilePath(application) + QStringLiteral(".write-lock"));
    writeLock.setStaleLockTime(0);
    const bool locked = writeLock.tryLock(5000); // a hung holder must not freeze the program
    QSettings store(SettingsFilePath(application), QSettings::IniFormat);
    store.setValue(groupKey(section, key), value);
    store.sync();
    if (locked)
        writeLock.unlock();
}

bool WriteSettings(const QString& application, const QList<SettingValue>& values)
{
    QDir().mkpath(SettingsFolder(application));
    QLockFile writeLock(SettingsFilePath(application) + QStringLiteral(".write-lock"));
    writeLock.setStaleLockTime(0);
    writeLock.tryLock(5000); // released after the store has gone, whatever it still flushes
    QSettings store(SettingsFilePath(application), QSettings::IniFormat);
    std::vector<std::optional<QVariant>> before;
    before.reserve(std::size_t(values.size()));
    for (const SettingValue& v : values) {
        const QString key = groupKey(v.section, v.key);
        before.push_back(store.contains(key) ? std::optional<QVariant>(store.value(key)) : std::nullopt);
        store.setValue(key, v.value);
    }
    store.sync();
    const bool written = store.status() == QSettings::NoError;
    if (!written) {
        // QSettings keeps a change it could not write and writes it with the next change that succeeds,
        // possibly much later. Put back what was there, so a failed write leaves nothing behind.
        for (qsizetype i = values.size() - 1; i >= 0; --i) {
            const QString key = groupKey(values[i].section, values[i].key);
            const auto& old = before[std::size_t(i)];
            if (old)
                store.setValue(key, *old);
            else
                store.remove(key);
        }
    }
    return written;
}

} // namespace horalume
