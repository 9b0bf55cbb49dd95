#pragma once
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

} // namespace horalume
