// The additional-strings file is edited by hand: any bytes, any line breaks, any length.
#include "FuzzInput.h"

#include "core/AdditionalStrings.h"

#include <QFile>
#include <QTemporaryDir>

#include <cstdlib>

using namespace horalume;
using fuzz::Require;

namespace {

const QString& ScratchFile()
{
    static QTemporaryDir folder;
    static const QString path = folder.filePath(QStringLiteral("_strings.txt"));
    return path;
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
    {
        QFile file(ScratchFile());
        Require(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        Require(file.write(shifted) == shifted.size());
    }
    const StringsFileLines read = ReadStringsFile(ScratchFile());
    Require(read.present && read.error.isEmpty());
    Require(read.lines == StringsFileLinesOf(shifted));

    PersonalStrings strings;
    const int width = size > 0 ? int(data[0]) * 4 - 16 : 0; // negative widths come from hand-edited stores
    LoadPersonalStrings(ScratchFile(), width, strings);
    Require(strings.PersStringsLoaded);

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
