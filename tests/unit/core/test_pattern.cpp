/*
 * Tests Like, a wildcard matcher, and IsValidPattern. The rows cover * for any run of characters
 * (none included), ? for exactly one character, # for one digit, bracket lists with ranges, !
 * negation and literal hyphens at either end. Literal characters compare case-sensitively. A
 * malformed pattern must be reported invalid and must match no text at all, not even text
 * identical to the pattern.
 */
#include "core/PatternMatch.h"

#include <QtTest>

using namespace horalume;

class TestPattern : public QObject {
    Q_OBJECT
private slots:
    void like_data();
    void like();
    void malformedPatternsMatchNothing_data();
    void malformedPatternsMatchNothing();
};

void TestPattern::like_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("pattern");
    QTest::addColumn<bool>("matches");
    QTest::newRow("exact") << "XTerm" << "XTerm" << true;
    QTest::newRow("case-sensitive") << "Notepad" << "notepad*" << false;
    QTest::newRow("star prefix") << "Notepad" << "Notepad*" << true;
    // A star may match zero characters, so the text still matches the same text followed by a
    // star.
    QTest::newRow("star matches nothing") << "bosa_sdm_" << "bosa_sdm_*" << true;
    QTest::newRow("star in the middle") << "a /s b" << "*/s*" << true;
    QTest::newRow("switch upper case") << "/S" << "*/s*" << false;
    // The first "ab" after the star meets "c" and fails, so the star must take more characters and
    // retry until the final "abd" lines up.
    QTest::newRow("star backtracking") << "abcabcabd" << "*abd" << true;
    QTest::newRow("question mark") << "ab" << "a?" << true;
    QTest::newRow("question needs a character") << "a" << "a?" << false;
    QTest::newRow("digit") << "5" << "#" << true;
    QTest::newRow("digit zero") << "0" << "#" << true;
    QTest::newRow("digit nine") << "9" << "#" << true;
    QTest::newRow("digit rejects letter") << "x" << "#" << false;
    QTest::newRow("time pattern") << "12:00:00" << "##:00:00" << true;
    QTest::newRow("time pattern no") << "12:30:00" << "##:00:00" << false;
    QTest::newRow("list") << "b" << "[abc]" << true;
    QTest::newRow("range") << "q" << "[a-z]*" << true;
    // Ranges compare characters as they are: é is not within a-z.
    QTest::newRow("range excludes accents") << "é" << "[a-z]*" << false;
    QTest::newRow("negated list") << "x" << "[!abc]" << true;
    QTest::newRow("negated list no") << "a" << "[!abc]" << false;
    QTest::newRow("decimal comma or point") << "7,5" << "#[,.]*" << true;
    // A hyphen at the start or end of a list is a plain character, not a range.
    QTest::newRow("hyphen last is literal") << "-" << "[a-]" << true;
    QTest::newRow("hyphen first is literal") << "-" << "[-a]" << true;
    QTest::newRow("empty pattern only empty text") << "" << "" << true;
    QTest::newRow("empty pattern with text") << "x" << "" << false;
    QTest::newRow("star alone matches empty") << "" << "*" << true;
    QTest::newRow("wav suffix") << "/tmp/a.wav" << "*.wav" << true;
    QTest::newRow("wav suffix case") << "/tmp/a.WAV" << "*.wav" << false;
    QTest::newRow("address") << "https://x" << "http:*" << false;
    QTest::newRow("non-ASCII literal") << "Grüße" << "Gr?ße" << true;
    // An empty list matches an empty run of text, so a[]b matches ab.
    QTest::newRow("empty list is empty text") << "ab" << "a[]b" << true;
    // The text holds no c, so no split can match; a matcher that tried every way of sharing the
    // text among the stars would take very long on this row.
    QTest::newRow("many stars") << "aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaab" << "*a*a*a*a*a*a*a*c" << false;
}

void TestPattern::like()
{
    QFETCH(QString, text);
    QFETCH(QString, pattern);
    QFETCH(bool, matches);
    QCOMPARE(Like(text, pattern), matches);
}

void TestPattern::malformedPatternsMatchNothing_data()
{
    QTest::addColumn<QString>("pattern");
    QTest::newRow("unclosed list") << "Note[pad";
    QTest::newRow("unclosed at end") << "[";
    QTest::newRow("unclosed negation") << "*[!";
    QTest::newRow("backward range") << "[z-a]*";
}

void TestPattern::malformedPatternsMatchNothing()
{
    QFETCH(QString, pattern);
    QVERIFY(!IsValidPattern(pattern));
    // The texts include the patterns' own characters and strings, so a malformed pattern must not
    // fall back to matching itself literally.
    for (const char* text : {"", "[", "Note[pad", "a", "[z-a]x", "anything at all"})
        QVERIFY2(!Like(QString::fromUtf8(text), pattern), text);
}

QTEST_APPLESS_MAIN(TestPattern)
#include "test_pattern.moc"
