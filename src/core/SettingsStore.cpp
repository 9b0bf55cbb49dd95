#include "SettingsStore.h"

#include <QDir>
#include <QLockFile>
#include <QSettings>
#include <QStandardPaths>
#include <QStringList>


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

namespace {

// Four programs write this file. QSettings merges under a lock of its own, but writers racing on that
// lock were seen to drop each other's keys, so every write of the suite also holds this lock from the
// read of the file to its replacement. A holder that died is detected by its process id.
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

void WriteSetting(const QString& application, const QString& section, const QString& key,
                  const QString& value)
{
    StoreWriteLock writeLock(application);
    QSettings store(SettingsFilePath(application), QSettings::IniFormat);
    store.setValue(groupKey(section, key), value);
    store.sync();
}

bool WriteSettings(const QString& application, const QList<SettingWrite>& values)
{
    StoreWriteLock writeLock(application);
    QSettings store(SettingsFilePath(application), QSettings::IniFormat);
    struct Before {
        QString key;
        QVariant value; // invalid when the key was absent
    };
    QList<Before> before;
    for (const SettingWrite& write : values) {
        const QString key = groupKey(write.section, write.key);
        before.append({key, store.value(key)});
        store.setValue(key, write.value);
    }
    // QSettings replaces the file in one step, so a failed sync leaves the file as it was.
    store.sync();
    if (store.status() == QSettings::NoError)
        return true;
    // QSettings keeps unsaved values in a cache shared by the whole program and writes them with the
    // next write that succeeds, or hands them to the next read. Putting the old values back makes that
    // later write store what was there before.
    for (auto it = before.crbegin(); it != before.crend(); ++it) {
        if (it->value.isValid())
            store.setValue(it->key, it->value);
        else
            store.remove(it->key);
    }
    return false;
}

} // namespace horalume
