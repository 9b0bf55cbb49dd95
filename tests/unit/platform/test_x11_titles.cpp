/*
 * Tests the text side of X window titles, with no server: decoding title property bytes (UTF-8,
 * Latin-1, compound text), encoding a stamped title into _NET_WM_NAME and WM_NAME, and picking the
 * title that counts. A TitleRecord made by RecordOfWrite holds the client's own properties, our
 * last write and whether each property still holds it; MatchLastWrite and TakeClientsTitle update
 * those flags and copies. PlanGiveBack turns a record into a per-property plan, which
 * AfterGiveBack applies to property values in memory and GiveBackWrites turns into ordered
 * requests. EncodeKeptTitle and DecodeKeptTitle store the client's properties as bytes, so
 * PlanLeftoverGiveBack can restore them on a later run that has no record.
 */
#include "platform/x11/GiveBackPlanning.h"
#include "platform/x11/KeptTitleFormat.h"
#include "platform/x11/TitleRecord.h"
#include "platform/x11/TitleText.h"

#include <QtTest>

using namespace horalume::x11;

namespace {

// Atom values as a server might hand them out; only their being distinct matters.
const TextAtoms kAtoms{31, 300, 301};
// These repeat the three numbers of kAtoms in order, so values typed with them are the types the
// decoders look up through kAtoms.
constexpr quint32 kString = 31;
constexpr quint32 kUtf8 = 300;
constexpr quint32 kCompound = 301;

// An 8-bit property of type STRING holding the given bytes as they are; callers pass literal
// bytes, not text.
PropertyValue Latin1(const char* text)
{
    return {kString, 8, QByteArray(text)};
}

// An 8-bit UTF8_STRING property holding the text converted to UTF-8.
PropertyValue Utf8(const QString& text)
{
    return {kUtf8, 8, text.toUtf8()};
}

// How xterm keeps a title with characters beyond Latin-1.
PropertyValue XtermCompound()
{
    // One fixed value shared by several tests, so the give-back tests can check that compound text
    // comes back byte for byte.
    return {kCompound, 8, QByteArray("Harness \xdcn\xef" "code \x1b%G\xe2\x9c\x93\x1b%@")};
}

// The title xterm -T "Grüße – 時計 ✓" keeps in WM_NAME in a UTF-8 locale.
QByteArray XtermCjkBytes()
{
    return QByteArray("Gr\xfc\xdf" "e \x1b%G\xe2\x80\x93\x1b%@ \x1b$(B;~7W\x1b(B \x1b%G\xe2\x9c\x93\x1b%@");
}

} // namespace

// These declarations let the types serve as data-table columns read back with QFETCH and QTEST.
Q_DECLARE_METATYPE(horalume::x11::TitleProperties)
Q_DECLARE_METATYPE(horalume::x11::PropertyRestore)
Q_DECLARE_METATYPE(std::vector<horalume::x11::TitleWrite>)
Q_DECLARE_METATYPE(std::optional<horalume::x11::PropertyValue>)

class TestX11Titles : public QObject {
    Q_OBJECT
private slots:
    // QtTest finds each _data slot by name and runs its partner once for each row the _data slot
    // adds.
    void fitsLatin1_data();
    void fitsLatin1();
    void compoundText_data();
    void compoundText();
    void compoundTextCutAnywhere_data();
    void compoundTextCutAnywhere();
    void compoundTextArbitraryBytes();
    void titleProperty_data();
    void titleProperty();
    void encodeKeepsEveryCharacter_data();
    void encodeKeepsEveryCharacter();
    void classPart_data();
    void classPart();
    void effectiveTitleSeesOlderPropertyChange();
    void giveBack_data();
    void giveBack();
    void giveBackWrites_data();
    void giveBackWrites();
    void leftoverGiveBack_data();
    void leftoverGiveBack();
    void keepingThroughRetitles_data();
    void keepingThroughRetitles();
    void keptTitleRoundTrip_data();
    void keptTitleRoundTrip();
    void keptTitleRejectsOtherBytes_data();
    void keptTitleRejectsOtherBytes();
    void requestSize_data();
    void requestSize();
};

// The rows allow printable Latin-1 up to U+00FF plus tab and newline, and refuse other C0
// controls, DEL, C1 controls and anything from U+0100 up, including characters outside the BMP.
void TestX11Titles::fitsLatin1_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("fits");
    QTest::newRow("empty") << QString() << true;
    QTest::newRow("ascii") << QStringLiteral("XTerm 12:00") << true;
    QTest::newRow("german") << QStringLiteral("Grüße") << true;
    QTest::newRow("last latin-1") << QStringLiteral("\u00ff") << true;
    QTest::newRow("tab and newline") << QStringLiteral("a\tb\nc") << true;
    QTest::newRow("first beyond") << QStringLiteral("\u0100") << false;
    QTest::newRow("euro sign") << QStringLiteral("5 €") << false;
    QTest::newRow("en dash") << QStringLiteral("a – b") << false;
    QTest::newRow("cjk") << QStringLiteral("時計") << false;
    QTest::newRow("bell") << QStringLiteral("a\u0007") << false;
    QTest::newRow("delete") << QStringLiteral("a\u007f") << false;
    QTest::newRow("c1 control") << QStringLiteral("a\u0085") << false;
    QTest::newRow("astral") << QStringLiteral("clock \U0001F570") << false;
}

void TestX11Titles::fitsLatin1()
{
    QFETCH(QString, text);
    QFETCH(bool, fits);
    QCOMPARE(FitsLatin1(text), fits);
}

void TestX11Titles::compoundText_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("text");
    // The rows show the decoder's rules: with no designation, bytes from the right half are read
    // as Latin-1; escape sequences switch the set for either half; UTF-8 runs and extended
    // segments are decoded in their own encodings; direction markers are removed.
    QTest::newRow("ascii") << QByteArray("plain") << QStringLiteral("plain");
    QTest::newRow("latin-1 right half by default") << QByteArray("Gr\xfc\xdf" "e") << QStringLiteral("Grüße");
    QTest::newRow("xterm utf-8 run") << XtermCompound().bytes << QStringLiteral("Harness Ünïcode ✓");
    QTest::newRow("utf-8 run to the end") << QByteArray("\x1b%G\xe6\x99\x82\xe8\xa8\x88")
                                          << QStringLiteral("時計");
    QTest::newRow("explicit designations") << QByteArray("\x1b(B\x1b-Aa\xe9") << QStringLiteral("aé");
    QTest::newRow("other right half") << QByteArray("\x1b-Ba\xb1" "b") << QStringLiteral("aąb");
    QTest::newRow("two-byte set, then ascii") << QByteArray("\x1b$(B\x30\x21\x1b(Bok")
                                              << QStringLiteral("亜ok");
    QTest::newRow("extended utf-8 segment") << QByteArray("a\x1b%/1\x80\x88utf-8\x02\xc3\xa4" "b")
                                            << QStringLiteral("aäb");
    QTest::newRow("direction markers") << QByteArray("a\x9b" "1]b\x9b]") << QStringLiteral("ab");
    // A cut escape sequence at the end is dropped without a replacement character and without
    // reading past the last byte.
    QTest::newRow("cut escape") << QByteArray("ab\x1b(") << QStringLiteral("ab");
    QTest::newRow("empty") << QByteArray() << QString();

    // What xterm -T "Grüße – 時計 ✓" sets in a UTF-8 locale: the kanji as JIS X 0208 on the left half.
    QTest::newRow("xterm cjk title") << XtermCjkBytes() << QStringLiteral("Grüße – 時計 ✓");

    // Sets of 94 x 94 characters, on either half.
    QTest::newRow("gb2312 left") << QByteArray("\x1b$(AVPND\x1b(B!") << QStringLiteral("中文!");
    QTest::newRow("gb2312 right") << QByteArray("\x1b$)A\xd6\xd0\xce\xc4 ok") << QStringLiteral("中文 ok");
    QTest::newRow("ks c 5601 left") << QByteArray("\x1b$(CGQ19>n\x1b(B.") << QStringLiteral("한국어.");
    QTest::newRow("ks c 5601 right") << QByteArray("\x1b$)C\xc7\xd1\xb1\xb9\xbe\xee") << QStringLiteral("한국어");
    QTest::newRow("jis x 0208 right") << QByteArray("\x1b$)B\xbb\xfe\xb7\xd7") << QStringLiteral("時計");
    QTest::newRow("jis x 0208, short designation") << QByteArray("\x1b$B;~7W\x1b(B") << QStringLiteral("時計");
    QTest::newRow("jis x 0212") << QByteArray("\x1b$)D\xb0\xa1") << QStringLiteral("丂");
    QTest::newRow("cns 11643 planes 1 and 2") << QByteArray("\x1b$)G\xc4\xe3\x1b$)H\xa1\xa1")
                                              << QStringLiteral("中乂");
    // A two-byte code with no character becomes one U+FFFD, and the next pair is still read as a
    // whole character.
    QTest::newRow("gb2312 code without a character") << QByteArray("\x1b$)A\xaa\xa1\xd6\xd0")
                                                     << QStringLiteral("\ufffd中");
    // Tab, newline, space and DEL inside a two-byte run are passed on as single characters, and
    // the run goes on after them.
    QTest::newRow("tab, newline and space inside a two-byte run")
        << QByteArray("\x1b$(B;~\t7W\n \x7f;~") << QStringLiteral("時\t計\n 時");

    // Right halves of ISO 8859 (96 characters).
    QTest::newRow("cyrillic") << QByteArray("\x1b-L\xbf\xe0\xd8\xd2\xd5\xe2 world") << QStringLiteral("Привет world");
    QTest::newRow("greek") << QByteArray("\x1b-F\xc5\xeb\xeb\xe7\xed\xe9\xea\xdc") << QStringLiteral("Ελληνικά");
    QTest::newRow("hebrew") << QByteArray("\x1b-H\xf9\xec\xe5\xed") << QStringLiteral("שלום");
    QTest::newRow("latin-2, then latin-1 again") << QByteArray("\x1b-B\xb1\xea\x1b-A\xe9") << QStringLiteral("ąęé");
    QTest::newRow("latin-9 euro sign") << QByteArray("\x1b-b5 \xa4") << QStringLiteral("5 €");
    // A code with no character in a 96-set gives one U+FFFD, and ASCII on the left half is
    // unaffected.
    QTest::newRow("hole in a right half") << QByteArray("\x1b-F\xae!") << QStringLiteral("\ufffd!");
    // A UTF-8 run leaves the right-half designation made before it in place, so the same byte
    // decodes the same way before and after the run.
    QTest::newRow("designations outlast a utf-8 run") << QByteArray("\x1b-L\xbf\x1b%G\xe2\x9c\x93\x1b%@\xbf")
                                                      << QStringLiteral("П✓П");

    // JIS X 0201.
    QTest::newRow("katakana right") << QByteArray("\x1b)I\xb6\xc0\xb6\xc5") << QStringLiteral("ｶﾀｶﾅ");
    QTest::newRow("katakana left") << QByteArray("\x1b(I6@6E\x1b(B!") << QStringLiteral("ｶﾀｶﾅ!");
    // Left-half codes past the last katakana map to U+FFFD, and the first of these rows shows the
    // last katakana itself still decoding.
    QTest::newRow("beyond the katakana") << QByteArray("\x1b(I_`") << QStringLiteral("\uff9f\ufffd");
    QTest::newRow("corners of a 94-set on the right") << QByteArray("\x1b)I\xa0\xff") << QStringLiteral("\ufffd\ufffd");
    QTest::newRow("jis roman") << QByteArray("\x1b(J\\100~\x1b(B\\~") << QStringLiteral("¥100‾\\~");

    // Extended segments name their encoding.
    QTest::newRow("extended koi8-r segment") << QByteArray("\x1b%/1\x80\x8dkoi8-r\x02\xf0\xd2\xc9\xd7\xc5\xd4!")
                                             << QStringLiteral("Привет!");
    QTest::newRow("extended big5 segment") << QByteArray("\x1b%/2\x80\x8b" "big5-0\x02\xa4\xa4\xa4\xe5")
                                           << QStringLiteral("中文");
    QTest::newRow("extended segment, name in capitals") << QByteArray("\x1b%/1\x80\x8cISO8859-5\x02\xbf\xe0")
                                                        << QStringLiteral("Пр");
    // In an extended segment of an encoding the decoder does not know, or one whose header lacks a
    // name, the rows expect replacement characters for the segment and normal decoding of the byte
    // after it.
    QTest::newRow("extended segment of an unknown encoding") << QByteArray("a\x1b%/2\x80\x8ax-new\x02!\"#$b")
                                                             << QStringLiteral("a\ufffd\ufffdb");
    QTest::newRow("extended segment without a name") << QByteArray("a\x1b%/1\x80\x83xyzb") << QStringLiteral("a\ufffdb");

    // Cut off or broken sequences: what is whole is kept, nothing is read beyond the end.
    QTest::newRow("cut after ESC") << QByteArray("ab\x1b") << QStringLiteral("ab");
    QTest::newRow("cut two-byte designation") << QByteArray("ab\x1b$(") << QStringLiteral("ab");
    QTest::newRow("cut extended segment header") << QByteArray("ab\x1b%/1\x80") << QStringLiteral("ab");
    QTest::newRow("cut inside an extended segment") << QByteArray("\x1b%/2\x80\x8b" "big5-0\x02\xa4\xa4\xa4")
                                                    << QStringLiteral("中\ufffd");
    QTest::newRow("cut two-byte character") << QByteArray("\x1b$)A\xd6\xd0\xce") << QStringLiteral("中\ufffd");
    // An escape inside a two-byte character ends it as one U+FFFD, and the new designation takes
    // effect at once.
    QTest::newRow("two-byte character broken by an escape") << QByteArray("\x1b$(B;\x1b(Bok")
                                                           << QStringLiteral("\ufffdok");
    QTest::newRow("two-byte character with halves on both sides") << QByteArray("\x1b$(B\x1b$)B;\xfe")
                                                                  << QStringLiteral("\ufffd\ufffd");
    QTest::newRow("utf-8 run cut in its end mark") << QByteArray("a\x1b%G\xe2\x9c\x93\x1b%") << QStringLiteral("a✓");
    // An ESC followed by a byte that starts no sequence is dropped alone; the newline after it is
    // kept.
    QTest::newRow("escape that is no sequence") << QByteArray("a\x1b\nb") << QStringLiteral("a\nb");

    // Sets we do not know: one U+FFFD a character, and the text goes on after the next designation.
    QTest::newRow("unknown 94-set") << QByteArray("\x1b(Zab\x1b(Bc") << QStringLiteral("\ufffd\ufffdc");
    QTest::newRow("unknown 96-set") << QByteArray("\x1b-Z\xe9\xa0 a") << QStringLiteral("\ufffd\ufffd a");
    QTest::newRow("unknown 94x94 set") << QByteArray("\x1b$(ZAB\x1b(Bc") << QStringLiteral("\ufffdc");
    QTest::newRow("unknown 94x94 set right") << QByteArray("\x1b$)Z\xc1\xc2\xc3\xc4") << QStringLiteral("\ufffd\ufffd");
    QTest::newRow("unknown three-byte set") << QByteArray("\x1b$(a!!!!!!\x1b(B.") << QStringLiteral("\ufffd\ufffd.");
    // Only the G0 and G1 designations change what is decoded; a designation of G3 is skipped.
    QTest::newRow("designation of G3 changes nothing") << QByteArray("a\x1b$+Bb") << QStringLiteral("ab");
}

void TestX11Titles::compoundText()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, text);
    QCOMPARE(DecodeCompoundText(bytes), text);
}

void TestX11Titles::compoundTextCutAnywhere_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::newRow("xterm cjk title") << XtermCjkBytes();
    QTest::newRow("gb2312 right, latin-2") << QByteArray("\x1b$)A\xd6\xd0\xce\xc4\x1b-B\xb1 ok");
    QTest::newRow("extended big5 segment") << QByteArray("x\x1b%/2\x80\x8b" "big5-0\x02\xa4\xa4\xa4\xe5y");
}

// A title cut off anywhere (a property read short, a client that wrote half) gives the whole title's
// beginning, at most with U+FFFD for the character that was cut.
void TestX11Titles::compoundTextCutAnywhere()
{
    // The chosen rows decode fully, so any U+FFFD in a cut part can only come from the cut.
    QFETCH(QByteArray, bytes);
    const QString whole = DecodeCompoundText(bytes);
    QVERIFY(!whole.contains(QChar(0xFFFD)));
    // Lengths run from 0 to the full size inclusive, so the empty input and the whole input are
    // both checked; first() needs length <= size, which the loop keeps.
    for (qsizetype length = 0; length <= bytes.size(); ++length) {
        QString part = DecodeCompoundText(bytes.first(length));
        // A cut inside a multi-byte character may end the part with U+FFFD; dropping it leaves
        // what must be a prefix of the whole title.
        while (part.endsWith(QChar(0xFFFD)))
            part.chop(1);
        QVERIFY2(whole.startsWith(part), qPrintable(QStringLiteral("cut at %1: %2").arg(length).arg(part)));
    }
}

// Arbitrary bytes, rich in escape sequences and right-half bytes, never yield more characters than bytes.
void TestX11Titles::compoundTextArbitraryBytes()
{
    // The alphabet holds three ESC bytes to make escape sequences common; sizeof counts the
    // terminating NUL, hence the - 1 below.
    static const char kAlphabet[] = "\x1b\x1b\x1b$()-%/G@ABCDJILZab!~\x02\x80\x88\x9b]1\xa0\xb1\xd6\xff\t\n";
    QRandomGenerator random(20240229); // fixed seed: the same bytes every run
    for (int round = 0; round < 20000; ++round) {
        // bounded(1, 40) excludes the upper bound, so each input has 1 to 39 bytes, and about one
        // byte in four is fully random.
        QByteArray bytes(random.bounded(1, 40), Qt::Uninitialized);
        for (char& b : bytes)
            b = random.bounded(4) == 0 ? char(random.bounded(256)) : kAlphabet[random.bounded(int(sizeof kAlphabet - 1))];
        const QString text = DecodeCompoundText(bytes);
        // Each decoded character uses at least one input byte; a character outside the BMP takes
        // two UTF-16 units but needs four UTF-8 bytes, so the bound still holds. On failure the
        // input is printed in hex.
        QVERIFY2(text.size() <= bytes.size(), bytes.toHex(' ').constData());
    }
}

// The property type picks the decoder: UTF8_STRING as UTF-8, STRING as Latin-1, COMPOUND_TEXT
// through DecodeCompoundText, and an unknown 8-bit type as Latin-1; a format other than 8 yields
// an empty string.
void TestX11Titles::titleProperty_data()
{
    QTest::addColumn<quint32>("type");
    QTest::addColumn<int>("format");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("text");
    QTest::newRow("utf8") << kUtf8 << 8 << QStringLiteral("Grüße – 時計 ✓").toUtf8()
                          << QStringLiteral("Grüße – 時計 ✓");
    QTest::newRow("string is latin-1") << kString << 8 << QByteArray("Gr\xfc\xdf" "e") << QStringLiteral("Grüße");
    QTest::newRow("compound") << kCompound << 8 << XtermCompound().bytes << QStringLiteral("Harness Ünïcode ✓");
    QTest::newRow("compound with kanji") << kCompound << 8 << XtermCjkBytes() << QStringLiteral("Grüße – 時計 ✓");
    QTest::newRow("unknown 8-bit type as latin-1") << quint32(999) << 8 << QByteArray("\xe9t\xe9")
                                                  << QStringLiteral("été");
    QTest::newRow("not 8-bit") << kUtf8 << 32 << QByteArray("abcd") << QString();
}

void TestX11Titles::titleProperty()
{
    QFETCH(quint32, type);
    QFETCH(int, format);
    QFETCH(QByteArray, bytes);
    QFETCH(QString, text);
    // The format column is an int, so it is narrowed to the quint8 that PropertyValue holds.
    QCOMPARE(DecodeTitleProperty(PropertyValue{type, quint8(format), bytes}, kAtoms), text);
}

// WM_NAME is written as STRING while the title fits Latin-1 and as UTF8_STRING otherwise; the
// empty title stays STRING.
void TestX11Titles::encodeKeepsEveryCharacter_data()
{
    QTest::addColumn<QString>("title");
    QTest::addColumn<quint32>("wmNameType");
    QTest::newRow("ascii") << QStringLiteral("Doc   12:00") << kString;
    QTest::newRow("latin-1") << QStringLiteral("Grüße 12:00") << kString;
    QTest::newRow("beyond latin-1") << QStringLiteral("Grüße – 時計 ✓") << kUtf8;
    QTest::newRow("astral") << QStringLiteral("clock \U0001F570") << kUtf8;
    QTest::newRow("empty") << QString() << kString;
}

void TestX11Titles::encodeKeepsEveryCharacter()
{
    QFETCH(QString, title);
    QFETCH(quint32, wmNameType);
    const TitleProperties written = EncodeTitle(title, kAtoms);
    // Both properties are always written, _NET_WM_NAME always as the title's UTF-8 bytes, so each
    // alone gives back the full title.
    QVERIFY(written.netWmName && written.wmName);
    QCOMPARE(written.netWmName->type, kUtf8);
    QCOMPARE(written.netWmName->bytes, title.toUtf8());
    QCOMPARE(written.wmName->type, wmNameType);
    // Either property alone gives the whole title back.
    QCOMPARE(DecodeTitleProperty(*written.netWmName, kAtoms), title);
    QCOMPARE(DecodeTitleProperty(*written.wmName, kAtoms), title);
    // With no record, EffectiveTitle reads the properties as a window manager would, and our write
    // must read back as the title itself.
    QCOMPARE(EffectiveTitle(written, nullptr, kAtoms), title);
}

// The rows show that only the second NUL-separated part of WM_CLASS counts: a missing or empty
// second part gives an empty string, a final NUL is optional, and the bytes are read as Latin-1.
void TestX11Titles::classPart_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("className");
    // The length argument is needed because the plain const char* constructor would stop at the
    // first NUL.
    QTest::newRow("xterm") << QByteArray("xterm\0XTerm\0", 12) << QStringLiteral("XTerm");
    QTest::newRow("no final nul") << QByteArray("xterm\0XTerm", 11) << QStringLiteral("XTerm");
    QTest::newRow("instance only") << QByteArray("xterm\0", 6) << QString();
    QTest::newRow("no nul at all") << QByteArray("xterm") << QString();
    QTest::newRow("empty class") << QByteArray("a\0\0", 3) << QString();
    QTest::newRow("empty") << QByteArray() << QString();
    QTest::newRow("latin-1 class") << QByteArray("x\0Caf\xe9\0", 7) << QStringLiteral("Café");
}

void TestX11Titles::classPart()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, className);
    QCOMPARE(ClassFromWmClass(bytes), className);
}

// With a record, a property the client set since our write wins over one that still holds our
// write, even though _NET_WM_NAME usually comes first; with no record the usual order applies.
void TestX11Titles::effectiveTitleSeesOlderPropertyChange()
{
    // We wrote both properties; an application that knows only WM_NAME retitles itself. Our
    // _NET_WM_NAME still stands, and the application's new title is the one that counts.
    TitleRecord record;
    record.clients = {std::nullopt, Latin1("Doc")};
    record.lastWritten = EncodeTitle(QStringLiteral("Doc   12:00"), kAtoms);
    record.netWmNameOurs = true;
    TitleProperties current = record.lastWritten;
    current.wmName = Latin1("Report");
    record.clients.wmName = current.wmName;
    QCOMPARE(EffectiveTitle(current, &record, kAtoms), QStringLiteral("Report"));
    // Without our record the window manager's rule holds: _NET_WM_NAME first.
    QCOMPARE(EffectiveTitle(current, nullptr, kAtoms), QStringLiteral("Doc   12:00"));
    // While both still hold our write, the window shows our stamp.
    record.wmNameOurs = true;
    record.clients.wmName = Latin1("Doc");
    QCOMPARE(EffectiveTitle(record.lastWritten, &record, kAtoms), QStringLiteral("Doc   12:00"));
    // An application that sets both is read from _NET_WM_NAME as usual.
    record.netWmNameOurs = record.wmNameOurs = false;
    current.netWmName = Utf8(QStringLiteral("Report ✓"));
    QCOMPARE(EffectiveTitle(current, &record, kAtoms), QStringLiteral("Report ✓"));
}

// A default PropertyRestore leaves a property alone; {true, nullopt} deletes it; {true, value}
// writes that value. A property still ours gets the client's value back, or is deleted if the
// client had none; a property the client set since is not touched.
void TestX11Titles::giveBack_data()
{
    QTest::addColumn<TitleProperties>("clients");
    QTest::addColumn<bool>("netOurs");
    QTest::addColumn<bool>("wmOurs");
    QTest::addColumn<PropertyRestore>("net");
    QTest::addColumn<PropertyRestore>("wm");

    const PropertyRestore leave;
    const PropertyRestore remove{true, std::nullopt};
    const TitleProperties xtermOnlyWmName{std::nullopt, Latin1("Doc")};
    const TitleProperties bothSet{Utf8(QStringLiteral("Doc ✓")), Latin1("Doc")};
    const TitleProperties compoundOnly{std::nullopt, XtermCompound()};

    QTest::newRow("both still ours, client had WM_NAME only: ours deleted, WM_NAME restored")
        << xtermOnlyWmName << true << true << remove << PropertyRestore{true, Latin1("Doc")};
    QTest::newRow("both still ours, client had both: both restored")
        << bothSet << true << true << PropertyRestore{true, Utf8(QStringLiteral("Doc ✓"))}
        << PropertyRestore{true, Latin1("Doc")};
    QTest::newRow("compound text restored byte for byte")
        << compoundOnly << true << true << remove << PropertyRestore{true, XtermCompound()};
    // WM_NAME now holds the client's new title, so it stays, while our _NET_WM_NAME is deleted
    // because the client never had one.
    QTest::newRow("client retitled through WM_NAME: it stays, our _NET_WM_NAME goes")
        << xtermOnlyWmName << true << false << remove << leave;
    QTest::newRow("client retitled through both: nothing touched")
        << bothSet << false << false << leave << leave;
    QTest::newRow("client retitled through _NET_WM_NAME only: WM_NAME restored")
        << bothSet << false << true << leave << PropertyRestore{true, Latin1("Doc")};
}

void TestX11Titles::giveBack()
{
    QFETCH(TitleProperties, clients);
    QFETCH(bool, netOurs);
    QFETCH(bool, wmOurs);
    QFETCH(PropertyRestore, net);
    QFETCH(PropertyRestore, wm);
    TitleRecord record;
    record.clients = clients;
    record.lastWritten = EncodeTitle(QStringLiteral("Doc   12:00"), kAtoms);
    record.netWmNameOurs = netOurs;
    record.wmNameOurs = wmOurs;
    const GiveBackPlan plan = PlanGiveBack(record);
    QCOMPARE(plan.netWmName, net);
    QCOMPARE(plan.wmName, wm);
    // What the window has afterwards, where we had written both.
    const TitleProperties after = AfterGiveBack(record.lastWritten, plan);
    if (netOurs)
        QCOMPARE(after.netWmName, clients.netWmName);
    if (wmOurs)
        QCOMPARE(after.wmName, clients.wmName);
}

// The rows give the exact order of requests. A client with WM_NAME alone gets WM_NAME back first,
// then its plain title as UTF-8 in _NET_WM_NAME, and only after that are _NET_WM_NAME deleted and
// WM_NAME written again, these last two with the third field set.
void TestX11Titles::giveBackWrites_data()
{
    using Property = TitleWrite::Property;
    QTest::addColumn<TitleProperties>("clients");
    QTest::addColumn<bool>("netOurs");
    QTest::addColumn<bool>("wmOurs");
    QTest::addColumn<quint64>("maxRequestBytes");
    QTest::addColumn<std::vector<TitleWrite>>("writes");

    constexpr quint64 roomy = 256 * 1024;
    const TitleProperties wmNameOnly{std::nullopt, Latin1("Doc")};
    const TitleProperties bothSet{Utf8(QStringLiteral("Doc ✓")), Latin1("Doc")};
    const TitleProperties compoundOnly{std::nullopt, XtermCompound()};
    const TitleProperties utf8WmNameOnly{std::nullopt, Utf8(QStringLiteral("Grüße ✓"))};
    const TitleProperties netOnly{Utf8(QStringLiteral("Doc ✓")), std::nullopt};

    QTest::newRow("WM_NAME only in STRING: restored, the plain title in _NET_WM_NAME deleted once read, WM_NAME again")
        << wmNameOnly << true << true << roomy
        << std::vector<TitleWrite>{{Property::WmName, Latin1("Doc")},
                                   {Property::NetWmName, Utf8(QStringLiteral("Doc"))},
                                   {Property::NetWmName, std::nullopt, true},
                                   {Property::WmName, Latin1("Doc"), true}};
    QTest::newRow("WM_NAME only in COMPOUND_TEXT: the plain title is its text in UTF-8")
        << compoundOnly << true << true << roomy
        << std::vector<TitleWrite>{{Property::WmName, XtermCompound()},
                                   {Property::NetWmName, Utf8(QStringLiteral("Harness Ünïcode ✓"))},
                                   {Property::NetWmName, std::nullopt, true},
                                   {Property::WmName, XtermCompound(), true}};
    QTest::newRow("WM_NAME only in UTF8_STRING")
        << utf8WmNameOnly << true << true << roomy
        << std::vector<TitleWrite>{{Property::WmName, Utf8(QStringLiteral("Grüße ✓"))},
                                   {Property::NetWmName, Utf8(QStringLiteral("Grüße ✓"))},
                                   {Property::NetWmName, std::nullopt, true},
                                   {Property::WmName, Utf8(QStringLiteral("Grüße ✓")), true}};
    QTest::newRow("client had both: each restored, nothing deleted")
        << bothSet << true << true << roomy
        << std::vector<TitleWrite>{{Property::WmName, Latin1("Doc")},
                                   {Property::NetWmName, Utf8(QStringLiteral("Doc ✓"))}};
    QTest::newRow("client had _NET_WM_NAME only: WM_NAME deleted, _NET_WM_NAME restored")
        << netOnly << true << true << roomy
        << std::vector<TitleWrite>{{Property::WmName, std::nullopt},
                                   {Property::NetWmName, Utf8(QStringLiteral("Doc ✓"))}};
    // Only _NET_WM_NAME is ours here, but the client's new WM_NAME text is still written into it
    // before the delete, and WM_NAME is written again at the end.
    QTest::newRow("client retitled through WM_NAME: its new title goes into ours before the delete")
        << TitleProperties{std::nullopt, Latin1("Renamed")} << true << false << roomy
        << std::vector<TitleWrite>{{Property::NetWmName, Utf8(QStringLiteral("Renamed"))},
                                   {Property::NetWmName, std::nullopt, true},
                                   {Property::WmName, Latin1("Renamed"), true}};
    QTest::newRow("client retitled through both: nothing written")
        << bothSet << false << false << roomy << std::vector<TitleWrite>{};
    QTest::newRow("client retitled through _NET_WM_NAME only: WM_NAME alone restored")
        << bothSet << false << true << roomy << std::vector<TitleWrite>{{Property::WmName, Latin1("Doc")}};
    // FitsRequest adds 28 bytes of request overhead, so with a limit of 28 even the 3-byte plain
    // title cannot fit; the plain-title write and its flagged follow-ups are left out and
    // _NET_WM_NAME is deleted at once.
    QTest::newRow("plain title too large for one request: only deleted, at once")
        << wmNameOnly << true << true << quint64(28)
        << std::vector<TitleWrite>{{Property::WmName, Latin1("Doc")}, {Property::NetWmName, std::nullopt}};
}

void TestX11Titles::giveBackWrites()
{
    QFETCH(TitleProperties, clients);
    QFETCH(bool, netOurs);
    QFETCH(bool, wmOurs);
    QFETCH(quint64, maxRequestBytes);
    QFETCH(std::vector<TitleWrite>, writes);
    TitleRecord record;
    record.clients = clients;
    record.lastWritten = EncodeTitle(QStringLiteral("Doc   12:00"), kAtoms);
    record.netWmNameOurs = netOurs;
    record.wmNameOurs = wmOurs;
    const std::vector<TitleWrite> planned = GiveBackWrites(PlanGiveBack(record), record.clients, kAtoms,
                                                           maxRequestBytes);
    QCOMPARE(planned, writes);
    // Played on the stamped window, the requests leave exactly what the client had.
    TitleProperties window = record.lastWritten;
    // A property no longer ours already holds the client's value on the window before any
    // give-back request.
    if (!netOurs)
        window.netWmName = clients.netWmName;
    if (!wmOurs)
        window.wmName = clients.wmName;
    // The writes are replayed in order, and a nullopt value stands for a delete, so a later write
    // to the same property overrides an earlier one.
    for (const TitleWrite& write : planned)
        (write.property == TitleWrite::Property::NetWmName ? window.netWmName : window.wmName) = write.value;
    QCOMPARE(window, clients);
}

// With no record, only the copy kept on the window and the current properties are known. The rows
// treat a property as our leftover only when it holds our write of the kept title followed by a
// stamp; a client's own title that starts the same way, the kept title with nothing after it, or
// another title is left as it is.
void TestX11Titles::leftoverGiveBack_data()
{
    QTest::addColumn<TitleProperties>("kept");
    QTest::addColumn<TitleProperties>("current");
    QTest::addColumn<TitleProperties>("after");

    const TitleProperties xterm{std::nullopt, Latin1("Doc")};
    const TitleProperties stamped = EncodeTitle(QStringLiteral("Doc   18:17:55"), kAtoms);
    const TitleProperties compound{std::nullopt, XtermCompound()};
    const TitleProperties compoundStamped = EncodeTitle(QStringLiteral("Harness Ünïcode ✓   18:17:55"), kAtoms);

    QTest::newRow("stamp on both: the client's own back, ours deleted") << xterm << stamped << xterm;
    QTest::newRow("compound text back byte for byte") << compound << compoundStamped << compound;
    QTest::newRow("client retitled WM_NAME since: it stays, our _NET_WM_NAME goes")
        << xterm << TitleProperties{stamped.netWmName, Latin1("Renamed")}
        << TitleProperties{std::nullopt, Latin1("Renamed")};
    QTest::newRow("already given back: nothing to do") << xterm << xterm << xterm;
    QTest::newRow("a title of the client's own that begins like a stamp but is written otherwise")
        << xterm << TitleProperties{std::nullopt, Utf8(QStringLiteral("Doc   notes"))}
        << TitleProperties{std::nullopt, Utf8(QStringLiteral("Doc   notes"))};
    QTest::newRow("kept title alone is no stamp") << xterm << EncodeTitle(QStringLiteral("Doc   "), kAtoms)
                                                  << EncodeTitle(QStringLiteral("Doc   "), kAtoms);
    QTest::newRow("another title entirely") << xterm << EncodeTitle(QStringLiteral("Mail   18:17:55"), kAtoms)
                                            << EncodeTitle(QStringLiteral("Mail   18:17:55"), kAtoms);
}

void TestX11Titles::leftoverGiveBack()
{
    QFETCH(TitleProperties, kept);
    QFETCH(TitleProperties, current);
    QFETCH(TitleProperties, after);
    QCOMPARE(AfterGiveBack(current, PlanLeftoverGiveBack(kept, current, kAtoms)), after);
}

// Each case runs twice, once with the ours flags set as property events would set them and once by
// comparing values after a reopen, and both ways must give the same shown and kept titles.
void TestX11Titles::keepingThroughRetitles_data()
{
    // A window is stamped; before the next tick the client sets some of its title properties (nullopt:
    // it left that one alone); the next tick reads the window and stamps it again.
    QTest::addColumn<TitleProperties>("before");
    QTest::addColumn<std::optional<PropertyValue>>("clientNet");
    QTest::addColumn<std::optional<PropertyValue>>("clientWm");
    QTest::addColumn<bool>("reopened"); // the client's changes seen only by comparing, not as events
    QTest::addColumn<QString>("shown"); // what the title clock reads: our stamp, or the client's title
    QTest::addColumn<TitleProperties>("kept"); // given back, and kept on the window for a later run

    const TitleProperties xterm{std::nullopt, Latin1("Doc")};
    const TitleProperties both{Utf8(QStringLiteral("Doc ✓")), Latin1("Doc")};
    const std::optional<PropertyValue> untouched;
    const auto renamed = [](const char* text) { return std::optional<PropertyValue>(Latin1(text)); };
    const auto renamedUtf8 = [](const QString& text) { return std::optional<PropertyValue>(Utf8(text)); };

    for (const bool reopened : {false, true}) {
        const char* how = reopened ? " (connection opened again)" : "";
        QTest::addRow("nothing set since%s", how) << xterm << untouched << untouched << reopened << "Doc   12:00" << xterm;
        QTest::addRow("WM_NAME set since%s", how) << xterm << untouched << renamed("Doc renamed") << reopened
                                                  << "Doc renamed"
                                                  << TitleProperties{std::nullopt, Latin1("Doc renamed")};
        QTest::addRow("both set since%s", how)
            << xterm << renamedUtf8(QStringLiteral("Doc renamed ✓")) << renamed("Doc renamed") << reopened
            << "Doc renamed ✓" << TitleProperties{Utf8(QStringLiteral("Doc renamed ✓")), Latin1("Doc renamed")};
        QTest::addRow("_NET_WM_NAME set since%s", how)
            << both << renamedUtf8(QStringLiteral("Doc renamed ✓")) << untouched << reopened << "Doc renamed ✓"
            << TitleProperties{Utf8(QStringLiteral("Doc renamed ✓")), Latin1("Doc")};
    }
}

void TestX11Titles::keepingThroughRetitles()
{
    QFETCH(TitleProperties, before);
    QFETCH(std::optional<PropertyValue>, clientNet);
    QFETCH(std::optional<PropertyValue>, clientWm);
    QFETCH(bool, reopened);
    QFETCH(QString, shown);
    QFETCH(TitleProperties, kept);

    // On a first write there is no earlier record, so the client's own properties are the ones
    // read before the write.
    TitleRecord record = RecordOfWrite(nullptr, before, EncodeTitle(QStringLiteral("Doc   12:00"), kAtoms));
    QCOMPARE(record.clients, before);
    TitleProperties current = record.lastWritten;
    if (clientNet)
        current.netWmName = clientNet;
    if (clientWm)
        current.wmName = clientWm;
    // After a reopen no events are known, so MatchLastWrite sets the ours flags by comparing
    // current values with the last write; otherwise a property counts as ours exactly when the
    // client left it alone.
    if (reopened) {
        MatchLastWrite(record, current);
    } else { // what the property events tell
        record.netWmNameOurs = !clientNet;
        record.wmNameOurs = !clientWm;
    }
    // The client's own values must be taken in before EffectiveTitle, which reads the record's
    // copy of any property the client has set.
    TakeClientsTitle(record, current);
    QCOMPARE(EffectiveTitle(current, &record, kAtoms), shown);

    // The next tick stamps the client's current title, not the old stamp, so the stamp never piles
    // up.
    const QString next = ShownTitle(kept, kAtoms) + QStringLiteral("   12:01");
    // A write over an earlier record keeps the client's own values from that record and marks both
    // properties ours again.
    const TitleRecord again = RecordOfWrite(&record, current, EncodeTitle(next, kAtoms));
    QCOMPARE(again.clients, kept);
    QVERIFY(again.netWmNameOurs && again.wmNameOurs);
    // Given back by this run, or by the next one after a crash from the copy kept on the window.
    QCOMPARE(AfterGiveBack(again.lastWritten, PlanGiveBack(again)), kept);
    // DecodeKeptTitle returns nullopt for bytes it does not accept; here they must round-trip so a
    // later run can give the title back after a crash.
    const std::optional<TitleProperties> copy = DecodeKeptTitle(EncodeKeptTitle(again.clients));
    QVERIFY(copy);
    QCOMPARE(AfterGiveBack(again.lastWritten, PlanLeftoverGiveBack(*copy, again.lastWritten, kAtoms)), kept);
}

// The rows cover no properties at all, an empty value, a 32-bit format and an arbitrary type
// number, all of which must come back exactly.
void TestX11Titles::keptTitleRoundTrip_data()
{
    QTest::addColumn<TitleProperties>("kept");
    QTest::newRow("WM_NAME only") << TitleProperties{std::nullopt, Latin1("Doc")};
    QTest::newRow("both") << TitleProperties{Utf8(QStringLiteral("Grüße – 時計 ✓")), XtermCompound()};
    QTest::newRow("neither") << TitleProperties{};
    QTest::newRow("empty value, 32-bit format")
        << TitleProperties{PropertyValue{kUtf8, 8, QByteArray()}, PropertyValue{77, 32, QByteArray(8, '\1')}};
}

void TestX11Titles::keptTitleRoundTrip()
{
    QFETCH(TitleProperties, kept);
    QCOMPARE(DecodeKeptTitle(EncodeKeptTitle(kept)), std::optional<TitleProperties>(kept));
}

void TestX11Titles::keptTitleRejectsOtherBytes_data()
{
    QTest::addColumn<QByteArray>("bytes");
    const QByteArray good = EncodeKeptTitle({Utf8(QStringLiteral("Doc")), Latin1("Doc")});
    QTest::newRow("empty") << QByteArray();
    QTest::newRow("another program's text") << QByteArray("Doc   18:17:55");
    // The decoder needs the bytes to end exactly where the encoded content ends, so one byte short
    // and one byte extra are both refused.
    QTest::newRow("cut short") << good.left(good.size() - 1);
    QTest::newRow("trailing bytes") << good + "x";
    // Hand-made inputs with a valid-looking start must still be refused rather than read past the
    // end or taken in part.
    QTest::newRow("length beyond the end") << QByteArray("HRL1\1\x1f\0\0\0\x08\xff\xff\0\0", 14);
    QTest::newRow("bad presence byte") << QByteArray("HRL1\2\0", 6);
}

void TestX11Titles::keptTitleRejectsOtherBytes()
{
    QFETCH(QByteArray, bytes);
    QCOMPARE(DecodeKeptTitle(bytes), std::optional<TitleProperties>());
}

// FitsRequest pads the data to a multiple of 4 and adds 28 bytes. With a limit of 262144, 262116
// bytes stay 262116 and total 262144, which fits; 262117 bytes pad to 262120 and total 262148, one
// unit over.
void TestX11Titles::requestSize_data()
{
    QTest::addColumn<qsizetype>("bytes");
    QTest::addColumn<quint64>("maxRequest");
    QTest::addColumn<bool>("fits");
    // Xvfb's largest request with BIG-REQUESTS is 16 MiB; without it 256 KiB.
    QTest::newRow("a title") << qsizetype(200) << quint64(16 << 20) << true;
    QTest::newRow("64 KiB without big requests") << qsizetype(64 << 10) << quint64(256 << 10) << true;
    QTest::newRow("just fits") << qsizetype((256 << 10) - 28) << quint64(256 << 10) << true;
    QTest::newRow("one byte over, padded") << qsizetype((256 << 10) - 27) << quint64(256 << 10) << false;
    QTest::newRow("17 MiB") << qsizetype(17 << 20) << quint64(16 << 20) << false;
}

void TestX11Titles::requestSize()
{
    QFETCH(qsizetype, bytes);
    QFETCH(quint64, maxRequest);
    QFETCH(bool, fits);
    // The byte count is a qsizetype and the limit a quint64, so large sizes such as 17 MiB are
    // compared without overflow.
    QCOMPARE(FitsRequest(bytes, maxRequest), fits);
}

QTEST_GUILESS_MAIN(TestX11Titles)
#include "test_x11_titles.moc"
