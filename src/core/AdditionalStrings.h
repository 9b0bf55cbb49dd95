#pragma once
#include "core/ClockText.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <optional>

// The additional strings: up to ten short texts that the title clock shows after the time, one per tick.
// They live in a small UTF-8 text file of exactly ten lines, each " - " followed by one string; the clock
// shows a line as it is (prefix included), the editing dialog shows it without its first three characters.
namespace horalume {

inline constexpr int AdditionalStringCount = 10;
// The prefix every line is written with; it is the separator the clock shows before a string.
inline const QString AdditionalStringPrefix = QStringLiteral(" - ");
// The longest line kept, in UTF-16 units: what a line edit holds at most. A longer hand-edited line is cut
// there, so a broken file cannot put megabytes into a window title.
inline constexpr int MaxAdditionalStringLength = 32767;

// Characters as the user sees them (grapheme clusters): "Grüße" counts 5 whether its ü is one code point
// or u followed by a combining diaeresis, an emoji or a flag counts 1. Lengths and padding are counted so.
int CharacterCount(const QString& text);
// The text without its first n characters (counted as above).
QString WithoutFirstCharacters(const QString& text, int n);

// The file actually present for stringsFilePath: that path when it is a file, else a file of the same
// folder whose name differs only in letter case ("_STRINGS.TXT" counts); empty when there is none.
QString PresentStringsFile(const QString& stringsFilePath);

// What a reader found in the strings file.
struct StringsFileLines {
    bool present = false; // the file exists (under any letter case of its name)
    QStringList lines;    // its first ten lines at most, exactly as read (prefix included)
    QString error;        // why a present file (or one its folder hides) could not be read; lines is then empty
};

// Reads the first ten lines. A line ends at LF, CR LF or CR; the bytes are UTF-8, and bytes that are not
// become U+FFFD; a leading byte-order mark is dropped, and so are characters below U+0020 other than the
// tab; a line longer than MaxAdditionalStringLength is cut.
// Reading stops after the tenth line, so the rest of the file is never looked at.
StringsFileLines ReadStringsFile(const QString& stringsFilePath);
// The same reading, from bytes in memory.
QStringList StringsFileLinesOf(const QByteArray& content);

// One line as the clock shows it: blanks appended up to width characters; a longer line stays as it is.
QString PaddedString(const QString& line, int width);

// Fills strings from the file the way the clock needs them. When the file is absent, PersStringsLoaded
// becomes false and the strings keep what they held. Otherwise line i replaces string i (strings for which
// the file has no line keep their contents), each of the ten is padded to persStrgLength + 3 characters,
// and PersStringsLoaded becomes true. A present file that cannot be read counts as absent.
void LoadPersonalStrings(const QString& stringsFilePath, int persStrgLength, PersonalStrings& strings);

// The ten texts of the dialog's boxes for the lines of a file: each line without its first three
// characters, whatever they are; a line of fewer than three characters, or a missing line, gives "".
QStringList DialogTextsOf(const QStringList& lines);

// The file content for ten texts: line i is " - " and text i, each ending in CR LF, encoded as UTF-8.
// A line break inside a text (pasted) would split the file's lines, so it is written as a blank.
QByteArray StringsFileContent(const QStringList& texts);
// The largest character count among the texts, 0 when all are empty: the value of "PersStrgLength".
int LongestStringLength(const QStringList& texts);

// Whether the present file is marked read-only: its owner may not write it (the mode of "chmod a-w").
bool StringsFileIsReadOnly(const QString& presentFile);
// Gives the owner read and write permission, the rest of the mode as it was. False when that fails.
bool MakeStringsFileWritable(const QString& presentFile);

// What saving the dialog's texts did.
struct StringsFileSaveResult {
    bool saved = false;
    int longestLength = 0; // the value to store as "PersStrgLength" after a save
    QString error;         // for the user, when nothing was saved
};

// Saves ten texts: when any is not empty the file is written anew (replacing the present one, under
// whatever letter case its name has), else the present file is deleted. The new content goes to a
// temporary file that replaces the old one only when it is complete, so a failed write (a folder that is
// not writable, a full disk) leaves the old file whole.
StringsFileSaveResult SaveStringsFile(const QString& stringsFilePath, const QStringList& texts);

} // namespace horalume
