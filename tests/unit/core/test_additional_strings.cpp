// The additional-strings file: its lines, the padding the clock gives them, and saving that never loses
// the old file.

#include "fakes/FullDisk.h"
#include "core/AdditionalStrings.h"
#include "unit/FileBytes.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>


using namespace horalume;

namespace {

// Five characters as a reader counts them, but six QChars, because the ü is a u followed by a
// combining mark.
const QString Decomposed = QStringLiteral("Gru\u0308\u00DFe"); // u followed by a combining diaeresis

// Pads the given texts with empty strings up to AdditionalStringCount, so results can be compared
// with full lists.
QStringList Texts(std::initializer_list<const char*> given)
{
    QStringList texts;
    for (const char* text : given)
        texts.append(QString::fromUtf8(text));
    while (texts.size() < AdditionalStringCount)
        texts.append(QString());
    return texts;
}

} // namespace

class TestAdditionalStrings : public QObject {
    Q_OBJECT
private slots:
    void characterCount_data();
    void characterCount();
    void padding_data();
    void padding();
    void readingLines_data();
    void readingLines();
    void dialogTexts_data();
    void dialogTexts();
    void roundTripOfTheDialogsTexts();
    void clockStringsFromAFile();
    void absentFileKeepsTheStrings();
    void allEmptyDeletesTheFile();
    void nameInCapitalsIsTheSameFile();
    void failedWriteKeepsTheOldFile_data();
    void failedWriteKeepsTheOldFile();
    void brokenFileLoads();
    void readOnlyFile();
};

// Counts characters as a reader sees them, not QChars: a precomposed and a decomposed ü each count
// as one.
void TestAdditionalStrings::characterCount_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("count");
    QTest::newRow("empty") << QString() << 0;
    QTest::newRow("prefix") << " - " << 3;
    QTest::newRow("Gruss") << "Gruss" << 5;
    QTest::newRow("Grüße precomposed") << QStringLiteral("Gr\u00FC\u00DFe") << 5;
    QTest::newRow("Grüße decomposed") << Decomposed << 5;
    // The emoji takes two QChars (a surrogate pair) but counts as one character, so "a😀b" counts
    // 3.
    QTest::newRow("emoji outside the BMP") << QStringLiteral("a\U0001F600b") << 3;
    // Two regional-indicator code points, four QChars in all, form one flag and count as one.
    QTest::newRow("flag of two code points") << QStringLiteral("\U0001F1E9\U0001F1EA") << 1;
    QTest::newRow("kanji") << QStringLiteral("時計") << 2;
}

void TestAdditionalStrings::characterCount()
{
    QFETCH(QString, text);
    QFETCH(int, count);
    QCOMPARE(CharacterCount(text), count);
}

// Lines are padded with blanks up to the width in characters; a line already as long as the width,
// or longer, is returned unchanged.
void TestAdditionalStrings::padding_data()
{
    QTest::addColumn<QString>("line");
    QTest::addColumn<int>("width");
    QTest::addColumn<QString>("padded");
    QTest::newRow("shorter gets blanks") << " - abc" << 8 << " - abc  ";
    QTest::newRow("exactly the width") << " - hello" << 8 << " - hello";
    QTest::newRow("longer stays") << " - longer one" << 8 << " - longer one";
    QTest::newRow("bare prefix") << " - " << 8 << " -      ";
    // " - äö" is 5 characters, so width 8 adds 3 blanks.
    QTest::newRow("umlauts count as one") << QStringLiteral(" - \u00E4\u00F6") << 8 << QStringLiteral(" - \u00E4\u00F6   ");
    // " - " plus Decomposed is 8 characters but 9 QChars, so width 10 adds exactly 2 blanks.
    QTest::newRow("Grüße like Gruss") << QStringLiteral(" - ") + Decomposed << 10 << QStringLiteral(" - ") + Decomposed + "  ";
    // " - 😀" is 4 characters but 5 QChars, so width 6 adds 2 blanks.
    QTest::newRow("emoji counts as one") << QStringLiteral(" - \U0001F600") << 6 << QStringLiteral(" - \U0001F600  ");
    QTest::newRow("width 3 pads nothing") << " - " << 3 << " - ";
}

void TestAdditionalStrings::padding()
{
    QFETCH(QString, line);
    QFETCH(int, width);
    QFETCH(QString, padded);
    QCOMPARE(PaddedString(line, width), padded);
}

// A CR LF pair, a lone LF or a lone CR each end a line, and at most ten lines are kept.
void TestAdditionalStrings::readingLines_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QStringList>("lines");
    QTest::newRow("CR LF") << QByteArray(" - a\r\n - b\r\n") << QStringList{" - a", " - b"};
    QTest::newRow("LF") << QByteArray(" - a\n - b\n") << QStringList{" - a", " - b"};
    QTest::newRow("CR") << QByteArray(" - a\r - b\r") << QStringList{" - a", " - b"};
    QTest::newRow("mixed") << QByteArray("a\r\nb\nc\rd") << QStringList{"a", "b", "c", "d"};
    // Only CR followed by LF counts as one break. LF then CR is two breaks, which leaves an empty
    // line between a and b.
    QTest::newRow("LF CR is two breaks") << QByteArray("a\n\rb") << QStringList{"a", "", "b"};
    QTest::newRow("no break at the end") << QByteArray(" - last") << QStringList{" - last"};
    QTest::newRow("empty file") << QByteArray() << QStringList{};
    // A break at the end of the content does not start another line, so a lone CR LF gives one
    // empty line, not two.
    QTest::newRow("one empty line") << QByteArray("\r\n") << QStringList{""};
    QTest::newRow("more than ten lines")
        << QByteArray("1\n2\n3\n4\n5\n6\n7\n8\n9\n10\n11\n12\n")
        << QStringList{"1", "2", "3", "4", "5", "6", "7", "8", "9", "10"};
    // The 'e' sits in a separate literal because a hex escape would otherwise swallow it: "\x9Fe"
    // would be read as a single escape.
    QTest::newRow("UTF-8") << QByteArray(" - Gr\xC3\xBC\xC3\x9F" "e\r\n") << QStringList{QStringLiteral(" - Gr\u00FC\u00DFe")};
    QTest::newRow("byte-order mark") << QByteArray("\xEF\xBB\xBF - a\r\n") << QStringList{" - a"};
    // The explicit length of 16 keeps the NUL byte and what follows it. The NUL and ESC are
    // dropped, while the tab and DEL remain.
    QTest::newRow("control characters dropped, tab kept")
        << QByteArray(" - a\0b\x1B[1mc\td\x7F\r\n", 16) << QStringList{QStringLiteral(" - ab[1mc\td\x7F")};
    // Each byte that is not valid UTF-8 becomes U+FFFD, so the two bytes give two replacement
    // characters.
    QTest::newRow("bytes that are not UTF-8")
        << QByteArray(" - Gr\xFC\xDF" "e\r\n - ok\r\n") << QStringList{QStringLiteral(" - Gr\uFFFD\uFFFDe"), " - ok"};
}

void TestAdditionalStrings::readingLines()
{
    QFETCH(QByteArray, content);
    QFETCH(QStringList, lines);
    // The same bytes are checked twice: once parsed in memory, and once read back from a file on
    // disk.
    QCOMPARE(StringsFileLinesOf(content), lines);
    // Read from a file a block at a time, the result is the same.
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("_strings.txt"));
    QVERIFY(WriteBytes(path, content));
    const StringsFileLines file = ReadStringsFile(path);
    // present tells a file that exists but is empty apart from one that is absent.
    QVERIFY(file.present);
    QCOMPARE(file.lines, lines);
}

// Dialog texts are the lines with their first three characters removed, whatever those are, padded
// to the full count with empty strings.
void TestAdditionalStrings::dialogTexts_data()
{
    QTest::addColumn<QStringList>("lines");
    QTest::addColumn<QStringList>("texts");
    QTest::newRow("prefix dropped") << QStringList{" - abc", " - ", " - hello"} << Texts({"abc", "", "hello"});
    QTest::newRow("first three dropped whatever they are") << QStringList{"abcdef"} << Texts({"def"});
    // Lines of up to three characters leave nothing, so "abc" gives an empty text as well.
    QTest::newRow("one or two characters give nothing") << QStringList{"a", "ab", "abc"} << Texts({"", "", ""});
    QTest::newRow("no lines") << QStringList{} << Texts({});
    // The first three characters of Decomposed are G, r and the two-QChar ü, so "ße" remains.
    QTest::newRow("a decomposed letter is one character")
        << QStringList{Decomposed} << QStringList{QStringLiteral("\u00DFe"), "", "", "", "", "", "", "", "", ""};
}

void TestAdditionalStrings::dialogTexts()
{
    QFETCH(QStringList, lines);
    QFETCH(QStringList, texts);
    QCOMPARE(DialogTextsOf(lines), texts);
}

void TestAdditionalStrings::roundTripOfTheDialogsTexts()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("_strings.txt"));
    // The last text contains a pasted line break, which the save turns into a blank.
    const QStringList texts = Texts({"abc", "", "Gr\xC3\xBC\xC3\x9F" "e", "", "", "", "", "", "", "line\nbreak"});
    const StringsFileSaveResult result = SaveStringsFile(path, texts);
    QVERIFY2(result.saved, qPrintable(result.error));
    QCOMPARE(result.longestLength, 10); // "line break"
    // Ten lines, each the prefix and the text, ending in CR LF, in UTF-8; a pasted line break is a blank.
    QCOMPARE(ReadBytes(path), QByteArray(" - abc\r\n - \r\n - Gr\xC3\xBC\xC3\x9F" "e\r\n - \r\n - \r\n - \r\n - \r\n"
                                         " - \r\n - \r\n - line break\r\n"));
    // The clock keeps the prefix, the dialog drops it.
    const StringsFileLines file = ReadStringsFile(path);
    // Every one of the ten texts is written, empty ones as a bare prefix, so ten lines come back.
    QCOMPARE(file.lines.size(), 10);
    QCOMPARE(file.lines.at(2), QStringLiteral(" - Gr\u00FC\u00DFe"));
    QStringList expected = texts;
    expected[9] = QStringLiteral("line break");
    // Dropping the prefix from the saved lines restores the texts, except that the line break is
    // now a blank.
    QCOMPARE(DialogTextsOf(file.lines), expected);
}

void TestAdditionalStrings::clockStringsFromAFile()
{
    // String 1 abc and string 3 hello: the longest is 5, so every one of the ten is 8 characters.
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("_strings.txt"));
    const StringsFileSaveResult result = SaveStringsFile(path, Texts({"abc", "", "hello"}));
    QVERIFY(result.saved);
    QCOMPARE(result.longestLength, 5);
    PersonalStrings strings;
    // The longest length stored at save time is passed back in; lines are padded to that length
    // plus the three-character prefix.
    LoadPersonalStrings(path, result.longestLength, strings);
    QVERIFY(strings.PersStringsLoaded);
    QCOMPARE(strings.PersStrings[0], QStringLiteral(" - abc  "));
    QCOMPARE(strings.PersStrings[1], QStringLiteral(" -      "));
    QCOMPARE(strings.PersStrings[2], QStringLiteral(" - hello"));
    for (const QString& text : strings.PersStrings)
        QCOMPARE(text.size(), 8);

    // A stored length that does not fit what is in the file: nothing is cut, absurd values do no harm.
    LoadPersonalStrings(path, 1, strings);
    QCOMPARE(strings.PersStrings[2], QStringLiteral(" - hello"));
    // A stored length of 1 gives a width of 4, so the bare prefix becomes " -  " while " - hello"
    // keeps all 8 characters.
    QCOMPARE(strings.PersStrings[1], QStringLiteral(" -  "));
    LoadPersonalStrings(path, -40, strings);
    // With a negative length, nothing is padded and nothing is cut.
    QCOMPARE(strings.PersStrings[0], QStringLiteral(" - abc"));
}

void TestAdditionalStrings::absentFileKeepsTheStrings()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("_strings.txt"));
    PersonalStrings strings;
    strings.PersStrings[0] = QStringLiteral(" - old");
    strings.PersStrings[5] = QStringLiteral(" - six");
    strings.PersStringsLoaded = true;
    // A missing file clears the loaded flag but leaves the existing strings as they were.
    LoadPersonalStrings(path, 3, strings);
    QVERIFY(!strings.PersStringsLoaded);
    QCOMPARE(strings.PersStrings[0], QStringLiteral(" - old"));

    // A hand-made file of two lines replaces two strings; the others keep their text and are padded.
    QVERIFY(WriteBytes(path, " - new\n - two\n"));
    // Length 3 gives a width of 6; " - new" and " - six" are already 6 characters long, so they
    // stay as they are.
    LoadPersonalStrings(path, 3, strings);
    QVERIFY(strings.PersStringsLoaded);
    QCOMPARE(strings.PersStrings[0], QStringLiteral(" - new"));
    QCOMPARE(strings.PersStrings[1], QStringLiteral(" - two"));
    QCOMPARE(strings.PersStrings[5], QStringLiteral(" - six"));
    // A string that was empty becomes six blanks with no prefix, because only padding is added.
    QCOMPARE(strings.PersStrings[9], QStringLiteral("      "));
}

void TestAdditionalStrings::allEmptyDeletesTheFile()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("_strings.txt"));
    QVERIFY(SaveStringsFile(path, Texts({"abc"})).saved);
    QVERIFY(QFile::exists(path));
    // Ten empty texts give a longest length of 0, and the file is deleted rather than written.
    const StringsFileSaveResult result = SaveStringsFile(path, Texts({}));
    QVERIFY(result.saved);
    QCOMPARE(result.longestLength, 0);
    QVERIFY(!QFile::exists(path));
    // Nothing to delete is no error.
    QVERIFY(SaveStringsFile(path, Texts({})).saved);
}

void TestAdditionalStrings::nameInCapitalsIsTheSameFile()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("_strings.txt"));
    const QString capitals = dir.filePath(QStringLiteral("_STRINGS.TXT"));
    QVERIFY(WriteBytes(capitals, " - shouted\r\n"));
    // The file is looked up regardless of the case of its name, so the capitalised one is found
    // for the lower-case path.
    QCOMPARE(PresentStringsFile(path), capitals);
    QCOMPARE(ReadStringsFile(path).lines, QStringList{" - shouted"});

    // Saving replaces that file rather than putting a second one beside it; an empty save deletes it.
    QVERIFY(SaveStringsFile(path, Texts({"quiet"})).saved);
    // The save writes to the name it found, so no lower-case file ever appears.
    QVERIFY(!QFile::exists(path));
    QCOMPARE(ReadBytes(capitals).left(12), QByteArray(" - quiet\r\n -"));
    QVERIFY(SaveStringsFile(path, Texts({})).saved);
    QVERIFY(QDir(dir.path()).entryList(QDir::Files).isEmpty());
}

void TestAdditionalStrings::failedWriteKeepsTheOldFile_data()
{
    QTest::addColumn<QString>("how");
    QTest::newRow("disk full") << "disk full";
    QTest::newRow("folder not writable") << "folder not writable";
    QTest::newRow("folder cannot be made") << "folder cannot be made";
}

// Each way of failing must leave the old file byte for byte as it was, and must leave no extra
// file behind.
void TestAdditionalStrings::failedWriteKeepsTheOldFile()
{
    QFETCH(QString, how);
    QTemporaryDir dir;
    QString path = dir.filePath(QStringLiteral("_strings.txt"));
    const QByteArray old(" - old one\r\n - \r\n - \r\n - \r\n - \r\n - \r\n - \r\n - \r\n - \r\n - \r\n");
    QVERIFY(WriteBytes(path, old));
    // Long enough that a write of it cannot fit the limit below.
    const QStringList texts = Texts({"a new string that is longer than the old file", "two", "three"});

    StringsFileSaveResult result;
    if (how == QLatin1String("disk full")) {
        // The limit holds only while limit is in scope; the QVERIFY confirms it actually took
        // effect before the save.
        FullDisk limit;
        QVERIFY(limit.active());
        result = SaveStringsFile(path, texts);
    } else if (how == QLatin1String("folder not writable")) {
        // Read and execute only, so files can no longer be created in the folder.
        QFile::setPermissions(dir.path(), QFileDevice::ReadOwner | QFileDevice::ExeOwner);
        QFile probe(dir.filePath(QStringLiteral("probe")));
        // If the probe file can still be written, the user ignores permissions; the permissions
        // are restored before skipping so the temporary folder can be removed.
        if (probe.open(QIODevice::WriteOnly)) {
            probe.remove();
            QFile::setPermissions(dir.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
            QSKIP("this user writes into folders without write permission (root)");
        }
        result = SaveStringsFile(path, texts);
        // Write permission comes back so the old file can be read below and the folder can be
        // cleaned up.
        QFile::setPermissions(dir.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    } else {
        // The settings folder's place is taken by a plain file.
        const QString blocker = dir.filePath(QStringLiteral("Horalume"));
        QVERIFY(WriteBytes(blocker, "not a folder"));
        // The new path lies under a plain file, so its folder can neither exist nor be made.
        path = blocker + QStringLiteral("/_strings.txt");
        result = SaveStringsFile(path, texts);
        QCOMPARE(ReadBytes(blocker), QByteArray("not a folder"));
    }
    QVERIFY(!result.saved);
    QVERIFY(!result.error.isEmpty());
    // The old file is whole and nothing else is left behind.
    QCOMPARE(ReadBytes(dir.filePath(QStringLiteral("_strings.txt"))), old);
    // Hidden files are counted too. The expected count is just the old file, plus the blocker file
    // in the last case.
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).size(),
             how == QLatin1String("folder cannot be made") ? 2 : 1);
}

void TestAdditionalStrings::brokenFileLoads()
{
    // One line of a million characters, one of bytes that are not UTF-8, then more lines than ten.
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("_strings.txt"));
    QByteArray content = " - " + QByteArray(1000000, 'x') + "\r\n - \xFF\xFE\x80 broken\r\n";
    for (int i = 3; i <= 40; ++i)
        content += " - line " + QByteArray::number(i) + "\r\n";
    QVERIFY(WriteBytes(path, content));

    const StringsFileLines file = ReadStringsFile(path);
    // Of the forty lines, only the first ten are kept.
    QCOMPARE(file.lines.size(), 10);
    // The million-character line is cut to MaxAdditionalStringLength QChars.
    QCOMPARE(file.lines.at(0).size(), MaxAdditionalStringLength);
    // The three bytes that are not UTF-8 become three replacement characters, and the rest of the
    // line survives.
    QCOMPARE(file.lines.at(1), QStringLiteral(" - \uFFFD\uFFFD\uFFFD broken"));
    QCOMPARE(file.lines.at(9), QStringLiteral(" - line 10"));

    PersonalStrings strings;
    LoadPersonalStrings(path, 5, strings);
    QVERIFY(strings.PersStringsLoaded);
    QCOMPARE(strings.PersStrings[9], QStringLiteral(" - line 10"));
    QCOMPARE(DialogTextsOf(file.lines).at(1), QStringLiteral("\uFFFD\uFFFD\uFFFD broken"));

    // A cut never leaves half of a character outside the BMP.
    QString emoji;
    for (int i = 0; i < MaxAdditionalStringLength; ++i)
        emoji += QStringLiteral("\U0001F600");
    // The leading "x" shifts every surrogate pair by one QChar. The cut line must still be exactly
    // MaxAdditionalStringLength long and must not end on a high surrogate.
    const QStringList lines = StringsFileLinesOf("x" + emoji.toUtf8());
    QCOMPARE(lines.at(0).size(), MaxAdditionalStringLength);
    QVERIFY(!lines.at(0).back().isHighSurrogate());
}

void TestAdditionalStrings::readOnlyFile()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("_strings.txt"));
    QVERIFY(WriteBytes(path, " - a\r\n"));
    QVERIFY(!StringsFileIsReadOnly(path));
    // Every write bit is removed, leaving the file read-only for owner, group and others.
    QVERIFY(QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::ReadGroup | QFileDevice::ReadOther));
    QVERIFY(StringsFileIsReadOnly(path));
    // Making the file writable must make StringsFileIsReadOnly report false again.
    QVERIFY(MakeStringsFileWritable(path));
    QVERIFY(!StringsFileIsReadOnly(path));
    // Only the write permission comes back; what others may do stays as it was.
    QCOMPARE(QFile::permissions(path) & (QFileDevice::WriteGroup | QFileDevice::WriteOther), QFileDevice::Permissions());
    // An empty path is reported as not read-only.
    QVERIFY(!StringsFileIsReadOnly(QString()));
}

QTEST_GUILESS_MAIN(TestAdditionalStrings)
#include "test_additional_strings.moc"
