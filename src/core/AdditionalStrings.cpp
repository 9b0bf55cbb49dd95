// The additional-strings file: reading it for the clock and the dialog, and writing it from the dialog.

#include "core/AdditionalStrings.h"

#include "core/Startup.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QTextBoundaryFinder>
#include <algorithm>
#include <utility>

#include <cerrno>
#include <sys/stat.h>

namespace horalume {

namespace {

// A line of MaxAdditionalStringLength UTF-16 units takes at most three bytes per unit (a character
// outside the BMP takes four bytes for two units, an undecodable byte one byte for one unit).
constexpr qsizetype MaxLineBytes = qsizetype(MaxAdditionalStringLength) * 3;

// Splits bytes into lines ending at LF, CR LF or CR, keeps at most ten of them and at most MaxLineBytes
// bytes of each. Fed in pieces, so a file is read a block at a time and never held whole.
class LineSplitter {
public:
    bool done() const { return lines_.size() >= AdditionalStringCount; }

    void feed(const char* data, qsizetype size)
    {
        for (qsizetype i = 0; i < size && !done(); ++i) {
            const char c = data[i];
            if (afterCR_) {
                afterCR_ = false;
                if (c == '\n')
                    continue; // the LF of a CR LF
            }
            if (c == '\r' || c == '\n') {
                afterCR_ = c == '\r';
                endLine();
                continue;
            }
            started_ = true;
            if (current_.size() < MaxLineBytes)
                current_.append(c);
        }
    }

    // The end of the data: a last line without a line break still counts.
    QStringList finish()
    {
        if (started_ && !done())
            endLine();
        return lines_;
    }

private:
    void endLine()
    {
        QByteArray bytes = std::exchange(current_, {});
        started_ = false;
        // A byte-order mark that an editor put in front of the file is not part of the first string.
        if (lines_.isEmpty() && bytes.startsWith("\xEF\xBB\xBF"))
            bytes.remove(0, 3);
        QString line = QString::fromUtf8(bytes); // bytes that are not UTF-8 become U+FFFD
        // Control characters would reach window titles (a NUL even splits one); a tab is kept.
        line.removeIf([](QChar c) { return c.unicode() < 0x20 && c != u'\t'; });
        if (line.size() > MaxAdditionalStringLength) {
            qsizetype cut = MaxAdditionalStringLength;
            if (line.at(cut - 1).isHighSurrogate())
                --cut; // never split a character in two
            line.truncate(cut);
        }
        lines_.append(line);
    }

    QStringList lines_;
    QByteArray current_;
    bool started_ = false;
    bool afterCR_ = false;
};

QString FolderOf(const QString& path)
{
    return QFileInfo(path).absolutePath();
}

} // namespace

int CharacterCount(const QString& text)
{
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    int count = 0;
    while (finder.toNextBoundary() != -1)
        ++count;
    return count;
}

QString WithoutFirstCharacters(const QString& text, int n)
{
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    qsizetype position = 0;
    for (int i = 0; i < n; ++i) {
        position = finder.toNextBoundary();
        if (position == -1)
            return QString();
    }
    return text.mid(position);
}

QString PresentStringsFile(const QString& stringsFilePath)
{
    const QFileInfo exact(stringsFilePath);
    if (exact.isFile())
        return stringsFilePath;
    return FindFileIgnoringCase(FolderOf(stringsFilePath), exact.fileName());
}

QStringList StringsFileLinesOf(const QByteArray& content)
{
    LineSplitter splitter;
    splitter.feed(content.constData(), content.size());
    return splitter.finish();
}

StringsFileLines ReadStringsFile(const QString& stringsFilePath)
{
    StringsFileLines result;
    const QString present = PresentStringsFile(stringsFilePath);
    if (present.isEmpty()) {
        // A folder the user may not search hides whether the file is there: that is no "absent" file.
        struct stat st {};
        if (::stat(QFile::encodeName(stringsFilePath).constData(), &st) != 0 && errno != ENOENT && errno != ENOTDIR) {
            result.present = true;
            result.error = qt_error_string(errno);
        }
        return result;
    }
    result.present = true;
    QFile file(present);
    if (!file.open(QIODevice::ReadOnly)) {
        result.error = file.errorString();
        return result;
    }
    LineSplitter splitter;
    char block[16384];
    while (!splitter.done()) {
        const qint64 got = file.read(block, sizeof block);
        if (got < 0) {
            result.error = file.errorString();
            return result;
        }
        if (got == 0)
            break;
        splitter.feed(block, got);
    }
    result.lines = splitter.finish();
    return result;
}

QString PaddedString(const QString& line, int width)
{
    const int count = CharacterCount(line);
    if (count >= width)
        return line;
    return line + QString(width - count, QLatin1Char(' '));
}

void LoadPersonalStrings(const QString& stringsFilePath, int persStrgLength, PersonalStrings& strings)
{
    const StringsFileLines file = ReadStringsFile(stringsFilePath);
    if (!file.present || !file.error.isEmpty()) {
        strings.PersStringsLoaded = false;
        return;
    }
    for (qsizetype i = 0; i < file.lines.size() && i < AdditionalStringCount; ++i)
        strings.PersStrings[std::size_t(i)] = file.lines.at(i);
    // A stored length that is negative or absurd pads nothing or as far as a line may be long.
    const int width = std::clamp(persStrgLength, 0, MaxAdditionalStringLength) + int(AdditionalStringPrefix.size());
    for (QString& text : strings.PersStrings)
        text = PaddedString(text, width);
    strings.PersStringsLoaded = true;
}

QStringList DialogTextsOf(const QStringList& lines)
{
    QStringList texts;
    for (int i = 0; i < AdditionalStringCount; ++i) {
        const QString line = i < lines.size() ? lines.at(i) : QString();
        texts.append(WithoutFirstCharacters(line, int(AdditionalStringPrefix.size())));
    }
    return texts;
}

QByteArray StringsFileContent(const QStringList& texts)
{
    QString content;
    for (int i = 0; i < AdditionalStringCount; ++i) {
        QString text = i < texts.size() ? texts.at(i) : QString();
        text.replace(QLatin1Char('\r'), QLatin1Char(' '));
        text.replace(QLatin1Char('\n'), QLatin1Char(' '));
        content += AdditionalStringPrefix;
        content += text;
        content += QLatin1String("\r\n");
    }
    return content.toUtf8();
}

int LongestStringLength(const QStringList& texts)
{
    int longest = 0;
    for (int i = 0; i < AdditionalStringCount && i < texts.size(); ++i)
        longest = std::max(longest, CharacterCount(texts.at(i)));
    return longest;
}

bool StringsFileIsReadOnly(const QString& presentFile)
{
    if (presentFile.isEmpty() || !QFileInfo(presentFile).isFile())
        return false;
    return !(QFile::permissions(presentFile) & QFileDevice::WriteOwner);
}

bool MakeStringsFileWritable(const QString& presentFile)
{
    return QFile::setPermissions(presentFile,
                                 QFile::permissions(presentFile) | QFileDevice::ReadOwner | QFileDevice::WriteOwner);
}

StringsFileSaveResult SaveStringsFile(const QString& stringsFilePath, const QStringList& texts)
{
    StringsFileSaveResult result;
    const QString present = PresentStringsFile(stringsFilePath);
    const bool anyText = std::any_of(texts.begin(), texts.begin() + std::min<qsizetype>(texts.size(), AdditionalStringCount),
                                     [](const QString& text) { return !text.isEmpty(); });
    if (!anyText) {
        if (!present.isEmpty()) {
            QFile file(present);
            if (!file.remove()) {
                result.error = file.errorString();
                return result;
            }
        }
        result.saved = true;
        return result;
    }

    const QString target = present.isEmpty() ? stringsFilePath : present;
    QDir().mkpath(FolderOf(target));
    QSaveFile file(target);
    // Unbuffered: a disk that fills up takes part of a write and refuses the rest, and a buffered
    // QSaveFile (Qt 6.4) then commits the cut file as if all were well. Written directly, the short count
    // shows here and the old file stays.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered)) {
        result.error = file.errorString();
        return result;
    }
    const QByteArray content = StringsFileContent(texts);
    if (file.write(content) != content.size()) {
        result.error = file.errorString();
        file.cancelWriting();
        return result;
    }
    if (!file.commit()) {
        result.error = file.errorString();
        return result;
    }
    result.saved = true;
    result.longestLength = LongestStringLength(texts);
    return result;
}

} // namespace horalume
