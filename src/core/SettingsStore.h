#pragma once
#include <QList>
#include <QString>

namespace horalume {

// Per-user store shared by all four programs: one INI file per application under the XDG config folder.
// Values are text and round-trip exactly; a write merges into the file, so keys written by another
// process at the same moment survive.
QString SettingsFolder(const QString& application);
QString SettingsFilePath(const QString& application);

QString ReadSetting(const QString& application, const QString& section, const QString& key,
                    const QString& defaultValue);
void WriteSetting(const QString& application, const QString& section, const QString& key,
                  const QString& value);

// One value of a write that must land whole.
struct SettingValue {
    QString section;
    QString key;
    QString value;
};

// Writes all the values in one replacement of the file, so either every one of them reaches it or none
// does. False when the store cannot be written (a read-only file or folder, a full disk); the values are
// then also dropped from this program's pending changes, so no later write carries them into the file and
// no later read in this program sees them.
bool WriteSettings(const QString& application, const QList<SettingValue>& values);

} // namespace horalume
