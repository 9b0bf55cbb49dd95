#include "platform/x11/X11Titles.h"

#include <QtTest>

using namespace horalume::x11;

namespace {

// Atom values as a server might hand them out; only their being distinct matters.
const TextAtoms kAtoms{31, 300, 301};
constexpr quint32 kString = 31;
constexpr quint32 kUtf8 = 300;
constexpr quint32 kCompound = 301;

PropertyValue Latin1(const char* text)
{
    return {kString, 8, QByteArray(text)};
}

PropertyValue Utf8(const QString& text)
{
    return {kUtf8, 8, text.toUtf8()};
}

// How xterm keeps a title with characters beyond Latin-1.
PropertyValue XtermCompound()
{
    return {kCompound, 8, QByteArray("Harness \xdcn\xef" "code \x1b%G\xe2\x9c\x93\x1b%@")};
}

} // namespace

Q_DECLARE_METATYPE(horalume::x11::TitleProperties)
Q_DECLARE_METATYPE(horalume::x11::GiveBack)

class TestX11Titles : public QObject {
    Q_OBJECT
private slots:
    void fitsLatin1_data();
    void fitsLatin1();
    void compoundText_data();
    void compoundText();
    void titleProperty_data();
    void titleProperty();
    void encodeKeepsEveryCharacter_data();
    void encodeKeepsEveryCharacter();
    void classPart_data();
    void classPart();
    void effectiveTitleSeesOlderPropertyChange();
    void giveBack_data();
    void giveBack();
};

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
    QTest::newRow("ascii") << QByteArray("plain") << QStringLiteral("plain");
    QTest::newRow("latin-1 right half by default") << QByteArray("Gr\xfc\xdf" "e") << QStringLiteral("Grüße");
    QTest::newRow("xterm utf-8 run") << XtermCompound().bytes << QStringLiteral("Harness Ünïcode ✓");
    QTest::newRow("utf-8 run to the end") << QByteArray("\x1b%G\xe6\x99\x82\xe8\xa8\x88")
                                          << QStringLiteral("時計");
    QTest::newRow("explicit designations") << QByteArray("\x1b(B\x1b-Aa\xe9") << QStringLiteral("aé");
    QTest::newRow("other right half") << QByteArray("\x1b-Ba\xb1" "b") << QStringLiteral("a\ufffdb");
    QTest::newRow("two-byte set, then ascii") << QByteArray("\x1b$(B\x30\x21\x1b(Bok")
                                              << QStringLiteral("\ufffdok");
    QTest::newRow("extended utf-8 segment") << QByteArray("a\x1b%/1\x80\x88utf-8\x02\xc3\xa4" "b")
                                            << QStringLiteral("aäb");
    QTest::newRow("direction markers") << QByteArray("a\x9b" "1]b\x9b]") << QStringLiteral("ab");
    QTest::newRow("cut escape") << QByteArray("ab\x1b(") << QStringLiteral("ab");
    QTest::newRow("empty") << QByteArray() << QString();
}

void TestX11Titles::compoundText()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, text);
    QCOMPARE(DecodeCompoundText(bytes), text);
}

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
    QCOMPARE(DecodeTitleProperty(PropertyValue{type, quint8(format), bytes}, kAtoms), text);
}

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
    QVERIFY(written.netWmName && written.wmName);
    QCOMPARE(written.netWmName->type, kUtf8);
    QCOMPARE(written.netWmName->bytes, title.toUtf8());
    QCOMPARE(written.wmName->type, wmNameType);
    // Either property alone gives the whole title back.
    QCOMPARE(DecodeTitleProperty(*written.netWmName, kAtoms), title);
    QCOMPARE(DecodeTitleProperty(*written.wmName, kAtoms), title);
    QCOMPARE(EffectiveTitle(written, nullptr, kAtoms), title);
}

void TestX11Titles::classPart_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("className");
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

void TestX11Titles::effectiveTitleSeesOlderPropertyChange()
{
    // We wrote both properties; an application that knows only WM_NAME retitles itself. Our
    // _NET_WM_NAME is stale then, and the application's new title is the one that counts.
    TitleRecord record;
    record.original = {std::nullopt, Latin1("Doc")};
    record.lastWritten = EncodeTitle(QStringLiteral("Doc   12:00"), kAtoms);
    TitleProperties current = record.lastWritten;
    current.wmName = Latin1("Report");
    QCOMPARE(EffectiveTitle(current, &record, kAtoms), QStringLiteral("Report"));
    // Without our record the window manager's rule holds: _NET_WM_NAME first.
    QCOMPARE(EffectiveTitle(current, nullptr, kAtoms), QStringLiteral("Doc   12:00"));
    // An application that sets both is read from _NET_WM_NAME as usual.
    current.netWmName = Utf8(QStringLiteral("Report ✓"));
    QCOMPARE(EffectiveTitle(current, &record, kAtoms), QStringLiteral("Report ✓"));
}

void TestX11Titles::giveBack_data()
{
    QTest::addColumn<bool>("hasRecord");
    QTest::addColumn<TitleProperties>("original");
    QTest::addColumn<TitleProperties>("lastWritten");
    QTest::addColumn<TitleProperties>("current");
    QTest::addColumn<QString>("savedTitle");
    QTest::addColumn<GiveBack>("decision");

    const QString stamped = QStringLiteral("Doc   12:00");
    const TitleProperties stampedProps = EncodeTitle(stamped, kAtoms);
    const TitleProperties xtermOnlyWmName{std::nullopt, Latin1("Doc")};
    const TitleProperties bothSet{Utf8(QStringLiteral("Doc")), Latin1("Doc")};
    const TitleProperties compoundOnly{std::nullopt, XtermCompound()};
    const QString compoundTitle = QStringLiteral("Harness Ünïcode ✓");
    const TitleProperties compoundStamped = EncodeTitle(compoundTitle + QStringLiteral(" 12:00"), kAtoms);
    const TitleProperties none;

    QTest::newRow("untouched since our write: exact restore")
        << true << xtermOnlyWmName << stampedProps << stampedProps << QStringLiteral("Doc") << GiveBack::RestoreOriginal;
    QTest::newRow("exact restore of both properties")
        << true << bothSet << stampedProps << stampedProps << QStringLiteral("Doc") << GiveBack::RestoreOriginal;
    QTest::newRow("exact restore of compound text")
        << true << compoundOnly << compoundStamped << compoundStamped
        << compoundTitle << GiveBack::RestoreOriginal;
    QTest::newRow("saved title is not the original's: written")
        << true << xtermOnlyWmName << stampedProps << stampedProps << QStringLiteral("Other") << GiveBack::WriteSaved;
    QTest::newRow("application retitled itself: saved title written")
        << true << xtermOnlyWmName << stampedProps << TitleProperties{Utf8(QStringLiteral("New")), Latin1("New")}
        << QStringLiteral("Doc") << GiveBack::WriteSaved;
    QTest::newRow("application retitled itself to the saved title: left alone")
        << true << xtermOnlyWmName << stampedProps << TitleProperties{Utf8(QStringLiteral("Doc")), Latin1("Doc")}
        << QStringLiteral("Doc") << GiveBack::Nothing;
    QTest::newRow("only WM_NAME changed to the saved title: stale _NET_WM_NAME rewritten")
        << true << xtermOnlyWmName << stampedProps << TitleProperties{stampedProps.netWmName, Latin1("Doc")}
        << QStringLiteral("Doc") << GiveBack::WriteSaved;
    QTest::newRow("already original")
        << true << xtermOnlyWmName << stampedProps << xtermOnlyWmName << QStringLiteral("Doc") << GiveBack::Nothing;
    QTest::newRow("never written, shows the saved title")
        << false << none << none << xtermOnlyWmName << QStringLiteral("Doc") << GiveBack::Nothing;
    QTest::newRow("never written, shows another title")
        << false << none << none << xtermOnlyWmName << QStringLiteral("Saved") << GiveBack::WriteSaved;
    QTest::newRow("never written, empty saved title on a titled window")
        << false << none << none << xtermOnlyWmName << QString() << GiveBack::WriteSaved;
}

void TestX11Titles::giveBack()
{
    QFETCH(bool, hasRecord);
    QFETCH(TitleProperties, original);
    QFETCH(TitleProperties, lastWritten);
    QFETCH(TitleProperties, current);
    QFETCH(QString, savedTitle);
    QFETCH(GiveBack, decision);
    const TitleRecord record{original, lastWritten};
    QCOMPARE(DecideGiveBack(hasRecord ? &record : nullptr, current, savedTitle, kAtoms), decision);
}

QTEST_GUILESS_MAIN(TestX11Titles)
#include "test_x11_titles.moc"
