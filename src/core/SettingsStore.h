#pragma once
#include <QList>
#include <QString>

namespace horalume {

// Per-user store shared by all four programs: one INI file per application under the XDG config folder.
// Values are text and round-trip exactly; a write changes only the lines of its keys, so keys written by
// another process at the same moment, and hand-edited lines, survive. A file that exists but cannot be
// read gives the defaults and is never replaced.
QString SettingsFolder(const QString& application);
QString SettingsFilePath(const QString& application);

QString ReadSetting(const QString& application, const QString& section, const QString& key,
                    const QString& defaultValue);
// True when the value reached the disk.
bool WriteSetting(const QString& application, const QString& section, const QString& key,
                  const QString& value);

// Several values written in one replacement of the file, for a dialog whose edits belong together.
// True when all of them reached the disk. False when the file could not be read or written (a read-only
// file or folder, a full disk): then none of them is stored.
struct SettingWrite {
    QString section;
    QString key;
    QString value;
};
bool WriteSettings(const QString& application, const QList<SettingWrite>& values);

// What the user reads when a write did not reach the file: the file and what follows from it.
QString FailedWriteText(const QString& file, const QString& consequence);

} // namespace horalume
