#pragma once
#include "core/IniText.h"

#include <QByteArray>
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
// One reading of a settings file to look many values up in: the file's lines are gone through once, and
// each value is the one ReadSetting gives for the same bytes. Values read from one snapshot belong
// together even while another program replaces the file between two of them.
class SettingsSnapshot {
public:
    explicit SettingsSnapshot(const QByteArray& fileBytes);

    QString value(const QString& section, const QString& key, const QString& defaultValue) const;

private:
    StoredValues stored_;
};

// While one lives, every ReadSetting of the application on this thread is answered from the snapshot, not
// from the file: a program reads all its settings at start-up from one reading of the file this way.
// Scopes nest; the innermost one of an application answers.
class SnapshotReads {
public:
    SnapshotReads(const QString& application, const SettingsSnapshot& snapshot);
    ~SnapshotReads();
    SnapshotReads(const SnapshotReads&) = delete;
    SnapshotReads& operator=(const SnapshotReads&) = delete;

    // The snapshot that answers reads of the application now; nullptr when reads go to the file.
    static const SettingsSnapshot* answering(const QString& application);

private:
    QString application_;
    const SettingsSnapshot& snapshot_;
    const SnapshotReads* outer_;
};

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
