// The additional-strings file is edited by hand: any bytes, any line breaks, any length.
#include "FuzzInput.h"

#include "core/AdditionalStrings.h"

#include <QFile>
#include <QTemporaryDir>

#include <cstdlib>

using namespace horalume;
using fuzz::Require;

namespace {

QTemporaryDir& Scratch()
{
    static QTemporaryDir folder;
    return folder;
}

// A file of the scratch folder, kept open for writing: each input replaces its bytes without the cost of
// opening it again, and the reader under test opens it by its name as the clock does.
class ScratchFile {
public:
    explicit ScratchFile(const QString& name) : file_(Scratch().filePath(name))
    {
        Require(file_.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Unbuffered));
    }
    QString path() const { return file_.fileName(); }
    void write(const QByteArray& bytes)
    {
        Require(file_.seek(0) && file_.write(bytes) == bytes.size() && file_.resize(bytes.size()));
    }

private:
    QFile file_;
};

// The file as the clock finds it, holding the input's bytes.
ScratchFile& StringsFile()
{
    static ScratchFile file(QStringLiteral("_strings.txt"));
    return file;
}

// The input's bytes behind a long first line, so that a block of the reader ends inside them.
ScratchFile& ShiftedFile()
{
    static ScratchFile file(QStringLiteral("shifted.txt"));
    return file;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray content(reinterpret_cast<const char*>(data), qsizetype(size));
    const QStringList lines = StringsFileLinesOf(content);
    Require(lines.size() <= AdditionalStringCount);
    for (const QString& line : lines)
        Require(line.size() <= MaxAdditionalStringLength);

    // The file is read a block at a time: the same bytes behind a first line that ends near a block's
    // end must give the same lines as when read whole, wherever a CR LF or a UTF-8 sequence is split.
    const QByteArray shifted = QByteArray(16380 + qsizetype(size % 8), 'x') + content;
    ShiftedFile().write(shifted);
    const StringsFileLines read = ReadStringsFile(ShiftedFile().path());
    Require(read.present && read.error.isEmpty());
    Require(read.lines == StringsFileLinesOf(shifted));

    // The clock's strings: the file's lines, each padded to the stored width (which a hand-edited store
    // may make negative or huge).
    StringsFile().write(content);
    PersonalStrings strings;
    const int width = size > 0 ? int(data[0]) * 4 - 16 : 0;
    LoadPersonalStrings(StringsFile().path(), width, strings);
    Require(strings.PersStringsLoaded);
    for (qsizetype i = 0; i < lines.size(); ++i)
        Require(strings.PersStrings[std::size_t(i)].startsWith(lines[i]));

    // What the dialog shows, saved and read back, is again ten lines with the prefix.
    const QStringList texts = DialogTextsOf(lines);
    Require(texts.size() == AdditionalStringCount);
    const QStringList saved = StringsFileLinesOf(StringsFileContent(texts));
    Require(saved.size() == AdditionalStringCount);
    for (const QString& line : saved)
        Require(line.startsWith(AdditionalStringPrefix));
    Require(LongestStringLength(texts) >= 0);
    for (const QString& line : lines)
        Require(CharacterCount(line) <= line.size());
    return 0;
}
