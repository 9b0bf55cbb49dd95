#pragma once
#include <QByteArray>
#include <QByteArrayList>
#include <QHash>
#include <QString>
#include <optional>

namespace horalume {

// The settings file is a plain INI file ("[Section]" lines, "key=value" lines) that earlier versions of
// the suite wrote through QSettings and that users edit by hand. Values are read and written here as one
// text each, never as lists, and every line this program does not change is kept byte for byte.

// The text of a stored value (the part after '=', blanks around it already taken off). A value written by
// IniValueFromText, or by QSettings for one text, gives that text back; commas, semicolons and lone double
// quotes count as plain characters. A value whose escapes make no sense is returned as it stands.
QString TextFromIniValue(const QByteArray& stored);

// The stored form of a text, as QSettings reads it back as that same text: backslashes, double quotes and
// control characters escaped, the whole value in double quotes when it holds ',', ';' or '=' or has
// blanks at either end, a leading '@' doubled.
QByteArray IniValueFromText(const QString& text);

// Stored (still encoded) values by section and then key, both as their UTF-8 bytes.
using StoredValues = QHash<QByteArray, QHash<QByteArray, QByteArray>>;

// The lines of a settings file, to look values up and to change single values in place.
class IniLines {
public:
    explicit IniLines(const QByteArray& fileBytes);

    // The stored (still encoded) value of the key in the section; the last one when it occurs twice.
    std::optional<QByteArray> storedValue(const QString& section, const QString& key) const;
    // Replaces the key's line, or adds it at the end of its section, or adds the section at the end.
    void setStoredValue(const QString& section, const QString& key, const QByteArray& stored);
    // Every key's stored value, each the one storedValue gives, from one pass over the lines: for a reader
    // of many keys, who would otherwise go through all lines once per key.
    StoredValues storedValues() const;

    QByteArray fileBytes() const;

private:
    struct Found {
        qsizetype keyLine = -1;     // last line holding the key in the section
        qsizetype sectionEnd = -1;  // line after the last key line of the section's last block
    };
    Found find(const QString& section, const QString& key) const;

    QByteArrayList lines_;
};

} // namespace horalume
