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

// Several values written in one replacement of the file, for a dialog whose edits belong together.
// True when all of them reached the disk. False when the file could not be written (a read-only file or
// folder, a full disk): then none of them is stored, and later reads and writes of this program do not
// see them either, so nothing half-saved turns up afterwards.
struct SettingWrite {
    QString section;
    QString key;
    QString value;
};
bool WriteSettings(const QString& application, const QList<SettingWrite>& values);

} // namespace horalume
