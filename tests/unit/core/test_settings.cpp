/*
 * Tests the settings store: reading and writing single values in the program's INI file, parsing
 * bytes into a SettingsSnapshot, and turning stored text into typed values and a ClockSettings.
 * Values must survive a round trip through WriteSetting and ReadSetting, and through QSettings in
 * both directions. Hand-typed lines must read as they stand, and a write must leave every other
 * line of the file as it was. SnapshotReads points reads at a snapshot for as long as it lives,
 * and such scopes nest. Every test shares one settings file, so state carries over from test to
 * test, and a custom main lets this binary also run as a child writer for the concurrency test.
 */
#include "core/ClockSettings.h"
#include "core/SettingsSchema.h"
#include "core/SettingsStore.h"
#include "unit/FileBytes.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSettings>
#include <QtTest>
#include <unistd.h>

using namespace horalume;

class TestSettings : public QObject {
    Q_OBJECT
private slots:
    void roundTrip_data();
    void roundTrip();
    void handEditedValuesReadAsTheyStand_data();
    void handEditedValuesReadAsTheyStand();
    void valuesWrittenByQSettingsReadBack_data();
    void valuesWrittenByQSettingsReadBack();
    void writeKeepsEveryOtherLine();
    void snapshotAnswersReadsWhileInUse();
    void snapshotTakesTheLastOfRepeatedKeysAndSections();
    void unreadableFileIsNeverReplaced();
    void absentKeyGivesDefault();
    void integerConversion_data();
    void integerConversion();
    void booleanConversion_data();
    void booleanConversion();
    void unreadableValuesFallBackToDefault();
    void emptyStoreGivesDefaults();
    void legacyFormTimeAndTimeFormat_data();
    void legacyFormTimeAndTimeFormat();
    void offsetPadding();
    void keyNames();
    void concurrentWritersLoseNothing();
};

// Each value holds something an INI writer may quote, escape or trim: surrounding blanks, list
// commas, = and ;, backslashes, a leading @ that QSettings reserves for variants, comment and
// section characters, and control characters.
void TestSettings::roundTrip_data()
{
    QTest::addColumn<QString>("value");
    QTest::newRow("plain") << QStringLiteral("Verdana");
    QTest::newRow("empty") << QString();
    QTest::newRow("blanks around") << QStringLiteral("  two blanks  ");
    QTest::newRow("commas") << QStringLiteral("a,b, c,");
    QTest::newRow("equals and semicolon") << QStringLiteral("k=v; x=y;");
    QTest::newRow("quotes and backslashes") << QStringLiteral("\"C:\\dir\\file\" \\n \\\\");
    QTest::newRow("at sign first") << QStringLiteral("@Variant(abc)");
    QTest::newRow("non-ASCII") << QStringLiteral("Grüße – 時計 ✓");
    QTest::newRow("hash and brackets") << QStringLiteral("#[!a-z]* [Section]");
    QTest::newRow("newline and tab") << QStringLiteral("line1\nline2\tend");
}

void TestSettings::roundTrip()
{
    QFETCH(QString, value);
    WriteSetting(ApplicationName, Sections::Settings, QStringLiteral("Probe"), value);
    // The "x" default only appears if the key was lost; an empty value must come back empty.
    QCOMPARE(ReadSetting(ApplicationName, Sections::Settings, QStringLiteral("Probe"), QStringLiteral("x")), value);
    // The file sits where every program of the suite looks for it.
    QVERIFY(QFile::exists(qEnvironmentVariable("XDG_CONFIG_HOME") + "/Horalume/Horalume.ini"));
}

void TestSettings::handEditedValuesReadAsTheyStand_data()
{
    QTest::addColumn<QByteArray>("line");
    QTest::addColumn<QString>("text");
    QTest::newRow("comma and blank") << QByteArray("Tea, biscuits and cake") << "Tea, biscuits and cake";
    QTest::newRow("semicolon") << QByteArray("one; two") << "one; two";
    QTest::newRow("lone quote") << QByteArray("a 5\" floppy") << "a 5\" floppy";
    QTest::newRow("quotes inside") << QByteArray("say \"hi\", then go") << "say \"hi\", then go";
    QTest::newRow("quoted parts") << QByteArray("\"Tea\", \"cake\"") << "\"Tea\", \"cake\"";
    QTest::newRow("unknown escape") << QByteArray("C:\\pics\\x.png") << "C:\\pics\\x.png";
    QTest::newRow("backslash at the end") << QByteArray("ends in \\") << "ends in \\";
    QTest::newRow("whole value quoted") << QByteArray("\"Tea, cake\"") << "Tea, cake";
    QTest::newRow("escapes") << QByteArray("a\\tb\\\\c") << "a\tb\\c";
    QTest::newRow("UTF-8") << QByteArray("Gr\xc3\xbc\xc3\x9f" "e") << QStringLiteral("Grüße");
    // U+FEFF within a value is a character (a zero-width no-break space), not a byte-order mark.
    QTest::newRow("U+FEFF first") << QByteArray("\xef\xbb\xbf" "word") << QChar(0xFEFF) + QStringLiteral("word");
    QTest::newRow("U+FEFF after an escape") << QByteArray("a\\t\xef\xbb\xbf" "b") << QStringLiteral("a\t") + QChar(0xFEFF) + QStringLiteral("b");
    QTest::newRow("U+FEFF in quotes") << QByteArray("\"\xef\xbb\xbf" "a, b\"") << QChar(0xFEFF) + QStringLiteral("a, b");
}

void TestSettings::handEditedValuesReadAsTheyStand()
{
    QFETCH(QByteArray, line);
    QFETCH(QString, text);
    // Raw bytes go straight to the settings path, so the reader meets the line exactly as typed,
    // with no quoting added.
    QDir().mkpath(SettingsFolder(ApplicationName));
    // The value under test sits between two others; neither may be swallowed or changed.
    QVERIFY(WriteBytes(SettingsFilePath(ApplicationName),
                       "[Alarms]\nAlarmText4=before\nAlarmText5=" + line + "\nAlarmText6=after\n[Settings]\nDateTime=2\n"));
    QCOMPARE(ReadSetting(ApplicationName, Sections::Alarms, QStringLiteral("AlarmText5"), {}), text);
    QCOMPARE(ReadSetting(ApplicationName, Sections::Alarms, QStringLiteral("AlarmText4"), {}), QStringLiteral("before"));
    QCOMPARE(ReadSetting(ApplicationName, Sections::Alarms, QStringLiteral("AlarmText6"), {}), QStringLiteral("after"));
    QCOMPARE(ReadSetting(ApplicationName, Sections::Settings, QStringLiteral("DateTime"), {}), QStringLiteral("2"));
    // One snapshot of the same bytes reads every value as the file does.
    const SettingsSnapshot snapshot(ReadBytes(SettingsFilePath(ApplicationName)));
    QCOMPARE(snapshot.value(Sections::Alarms, QStringLiteral("AlarmText5"), {}), text);
    QCOMPARE(snapshot.value(Sections::Alarms, QStringLiteral("AlarmText6"), {}), QStringLiteral("after"));
    QCOMPARE(snapshot.value(Sections::Settings, QStringLiteral("DateTime"), {}), QStringLiteral("2"));
    // Saved back as read, it reads the same again.
    QVERIFY(WriteSetting(ApplicationName, Sections::Alarms, QStringLiteral("AlarmText5"), text));
    // After WriteSetting stores the decoded text, it must read back unchanged, so the writer adds
    // whatever quoting the text needs.
    QCOMPARE(ReadSetting(ApplicationName, Sections::Alarms, QStringLiteral("AlarmText5"), {}), text);
}

void TestSettings::valuesWrittenByQSettingsReadBack_data()
{
    // roundTrip's rows are reused, so every awkward value is also tried through QSettings.
    roundTrip_data();
}

// Files written by earlier versions (through QSettings) read as the texts they stored, and what is
// written now reads back the same through QSettings.
void TestSettings::valuesWrittenByQSettingsReadBack()
{
    QFETCH(QString, value);
    const QString key = QStringLiteral("Settings/Probe");
    {
        // sync() writes the value now and status() confirms it was written; the block ends this
        // QSettings before the store touches the file.
        QSettings old(SettingsFilePath(ApplicationName), QSettings::IniFormat);
        old.setValue(key, value);
        old.sync();
        QCOMPARE(old.status(), QSettings::NoError);
    }
    QCOMPARE(ReadSetting(ApplicationName, Sections::Settings, QStringLiteral("Probe"), {}), value);
    // Appending "2" makes the new value differ from what QSettings wrote, so the reader below
    // cannot pass by seeing the old one.
    QVERIFY(WriteSetting(ApplicationName, Sections::Settings, QStringLiteral("Probe"), value + QStringLiteral("2")));
    // This QSettings is made after the write, so it parses the file as it now stands.
    QSettings reader(SettingsFilePath(ApplicationName), QSettings::IniFormat);
    QCOMPARE(reader.value(key).toString(), value + QStringLiteral("2"));
}

void TestSettings::writeKeepsEveryOtherLine()
{
    QDir().mkpath(SettingsFolder(ApplicationName));
    const QByteArray before = "; my notes\n[Alarms]\nAlarmText1 = Tea, biscuits\nAlarmText2=odd \" quote\n\n"
                              "[Settings]\nDateTime=2\n";
    QVERIFY(WriteBytes(SettingsFilePath(ApplicationName), before));
    // Of the three writes, one adds a key to an existing section, one changes a key in place and
    // one adds a section the file lacks.
    QVERIFY(WriteSetting(ApplicationName, Sections::Alarms, QStringLiteral("AlarmText3"), QStringLiteral("new")));
    QVERIFY(WriteSetting(ApplicationName, Sections::Settings, QStringLiteral("DateTime"), QStringLiteral("1")));
    QVERIFY(WriteSetting(ApplicationName, Sections::AddOns, QStringLiteral("TF_Position"), QStringLiteral("Top/Left")));
    // The expected bytes show the new key placed after the last key of its section, before the
    // blank line; the changed key keeps its place; the new section is appended after a blank line.
    // The comment, the spaced key and the odd quote stay byte for byte.
    QCOMPARE(ReadBytes(SettingsFilePath(ApplicationName)),
             QByteArray("; my notes\n[Alarms]\nAlarmText1 = Tea, biscuits\nAlarmText2=odd \" quote\nAlarmText3=new\n\n"
                        "[Settings]\nDateTime=1\n\n[AddOns]\nTF_Position=Top/Left\n"));
}

void TestSettings::snapshotAnswersReadsWhileInUse()
{
    QDir().mkpath(SettingsFolder(ApplicationName));
    QVERIFY(WriteBytes(SettingsFilePath(ApplicationName), "[Settings]\nDateTime=2\nStatus=file\n"));
    const SettingsSnapshot outer("[Settings]\nDateTime=4\n");
    const SettingsSnapshot inner("[Settings]\nDateTime=1\n");
    {
        // While a SnapshotReads lives, ReadInteger and ReadText answer from its snapshot; an inner
        // one hides the outer, and ending its scope brings the outer back.
        const SnapshotReads reads(ApplicationName, outer);
        QCOMPARE(ReadInteger(Keys::DateTime), qint16(4));
        // A key the snapshot lacks gives the default, not the file's value.
        QCOMPARE(ReadText(Keys::Status), Keys::Status.fallback);
        {
            const SnapshotReads nested(ApplicationName, inner);
            QCOMPARE(ReadInteger(Keys::DateTime), qint16(1));
            // Another application's reads still go to its own file.
            QCOMPARE(ReadSetting(QStringLiteral("Nobody"), Sections::Settings, QStringLiteral("DateTime"),
                                 QStringLiteral("d")),
                     QStringLiteral("d"));
        }
        QCOMPARE(ReadInteger(Keys::DateTime), qint16(4));
        // A write goes to the file all the same; the snapshot keeps what it was made of.
        QVERIFY(WriteInteger(Keys::DateTime, 5));
        QCOMPARE(ReadInteger(Keys::DateTime), qint16(4));
    }
    // With no SnapshotReads left, reads go to the file again and see the 5 written inside the
    // scope and the file's own Status.
    QCOMPARE(ReadInteger(Keys::DateTime), qint16(5));
    QCOMPARE(ReadText(Keys::Status), QStringLiteral("file"));
}

void TestSettings::snapshotTakesTheLastOfRepeatedKeysAndSections()
{
    // The bytes mix a UTF-8 byte-order mark, CRLF line ends, blanks around a section name, key and
    // value, a comment after a section header, a commented-out key and an unclosed bracket. A key
    // in a repeated section takes its last value, while the same key in another section stays
    // separate.
    const QByteArray bytes = "\xef\xbb\xbf[Alarms]\r\nAlarmText1=first\r\n[Settings]\nAlarmText1=elsewhere\n"
                             "before=section\n  [ Alarms ] ; again\n AlarmText1 = second \n; AlarmText1=comment\n"
                             "[Alarms\nAlarmText2=open bracket\n";
    const SettingsSnapshot snapshot(bytes);
    QCOMPARE(snapshot.value(Sections::Alarms, QStringLiteral("AlarmText1"), {}), QStringLiteral("second"));
    QCOMPARE(snapshot.value(Sections::Settings, QStringLiteral("AlarmText1"), {}), QStringLiteral("elsewhere"));
    // "[Alarms" opens no section: the line below it still belongs to [ Alarms ].
    QCOMPARE(snapshot.value(Sections::Alarms, QStringLiteral("AlarmText2"), {}), QStringLiteral("open bracket"));
    // An absent key and an absent section both give the default passed in.
    QCOMPARE(snapshot.value(Sections::Alarms, QStringLiteral("AlarmText3"), QStringLiteral("d")), QStringLiteral("d"));
    QCOMPARE(snapshot.value(QStringLiteral("Nowhere"), QStringLiteral("AlarmText1"), QStringLiteral("d")),
             QStringLiteral("d"));
    // The same as a file, key by key.
    QDir().mkpath(SettingsFolder(ApplicationName));
    QVERIFY(WriteBytes(SettingsFilePath(ApplicationName), bytes));
    QCOMPARE(ReadSetting(ApplicationName, Sections::Alarms, QStringLiteral("AlarmText1"), {}), QStringLiteral("second"));
    QCOMPARE(ReadSetting(ApplicationName, Sections::Alarms, QStringLiteral("AlarmText2"), {}),
             QStringLiteral("open bracket"));
}

void TestSettings::unreadableFileIsNeverReplaced()
{
    // Root ignores permission bits, so the file would stay readable and the test would prove
    // nothing.
    if (geteuid() == 0)
        QSKIP("root reads any file; the unprivileged run of the end-to-end tests covers this");
    QDir().mkpath(SettingsFolder(ApplicationName));
    const QByteArray before = "[Alarms]\nAlarmText1=mine\n";
    QVERIFY(WriteBytes(SettingsFilePath(ApplicationName), before));
    // With no permissions at all, even the owner can neither read nor write the file.
    QFile::setPermissions(SettingsFilePath(ApplicationName), {});
    QCOMPARE(ReadSetting(ApplicationName, Sections::Alarms, QStringLiteral("AlarmText1"), QStringLiteral("d")),
             QStringLiteral("d"));
    // The write must fail rather than rebuild a file it could not read; the owner's rights are
    // restored only so the bytes can be checked afterwards.
    QVERIFY(!WriteSetting(ApplicationName, Sections::Alarms, QStringLiteral("AlarmText2"), QStringLiteral("x")));
    QFile::setPermissions(SettingsFilePath(ApplicationName), QFile::ReadOwner | QFile::WriteOwner);
    QCOMPARE(ReadBytes(SettingsFilePath(ApplicationName)), before);
}

void TestSettings::absentKeyGivesDefault()
{
    QCOMPARE(ReadSetting(QStringLiteral("Nobody"), QStringLiteral("S"), QStringLiteral("K"), QStringLiteral("d")),
             QStringLiteral("d"));
    // An absent alarm text falls back to a default that holds the alarm's number: "Alarm (4)" for
    // alarm 4.
    QCOMPARE(ReadText(AlarmKeys::Key(AlarmKeys::Field::Text, 4)), QStringLiteral("Alarm (4)"));
}

void TestSettings::integerConversion_data()
{
    // ToInteger16 accepts surrounding blanks, rounds halves to even (2.5 to 2, 3.5 to 4), and
    // refuses anything outside qint16 or not wholly a number.
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("expected"); // -99999 = does not convert
    QTest::newRow("plain") << "1" << 1;
    QTest::newRow("negative") << "-5" << -5;
    QTest::newRow("blanks") << " 7 " << 7;
    QTest::newRow("half to even down") << "2.5" << 2;
    QTest::newRow("half to even up") << "3.5" << 4;
    QTest::newRow("below half") << "1.4" << 1;
    QTest::newRow("top of range") << "32767" << 32767;
    QTest::newRow("bottom of range") << "-32768" << -32768;
    QTest::newRow("above range") << "32768" << -99999;
    QTest::newRow("letters") << "abc" << -99999;
    QTest::newRow("number then letters") << "5x" << -99999;
    QTest::newRow("empty") << "" << -99999;
}

void TestSettings::integerConversion()
{
    QFETCH(QString, text);
    QFETCH(int, expected);
    const auto value = ToInteger16(text);
    // The value_or(-1234) fallback keeps a refused conversion from matching a real expectation.
    if (expected == -99999)
        QVERIFY(!value.has_value());
    else
        QCOMPARE(int(value.value_or(-1234)), expected);
}

void TestSettings::booleanConversion_data()
{
    // -1 counts as true and 0 as false; True and true both convert, and unrecognised text gives no
    // value.
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("expected"); // 1 true, 0 false, -1 does not convert
    QTest::newRow("True") << "True" << 1;
    QTest::newRow("False") << "False" << 0;
    QTest::newRow("lower case") << "true" << 1;
    QTest::newRow("minus one") << "-1" << 1;
    QTest::newRow("zero") << "0" << 0;
    QTest::newRow("garbage") << "yes please" << -1;
}

void TestSettings::booleanConversion()
{
    QFETCH(QString, text);
    QFETCH(int, expected);
    const auto value = ToBoolean(text);
    QCOMPARE(value.has_value() ? int(*value) : -1, expected);
}

void TestSettings::unreadableValuesFallBackToDefault()
{
    // Each stored value fails its conversion; the 99999 for FormTime is beyond qint16, so it too
    // must give the key's default.
    WriteText(Keys::DateTime, QStringLiteral("abc"));
    WriteText(Keys::FormTime, QStringLiteral("99999"));
    WriteText(AlarmKeys::Key(AlarmKeys::Field::Switch, 2), QStringLiteral("maybe"));
    WriteText(AddOnKeys::Key(QStringLiteral("TF"), AddOnKeys::Field::FontColor, {}), QStringLiteral("red"));
    QCOMPARE(ReadInteger(Keys::DateTime), qint16(3));
    QCOMPARE(ReadInteger(Keys::FormTime), qint16(2));
    QCOMPARE(ReadBoolean(AlarmKeys::Key(AlarmKeys::Field::Switch, 2)), false);
    QCOMPARE(ReadColour(AddOnKeys::Key(QStringLiteral("TF"), AddOnKeys::Field::FontColor, {})),
             qint32(0x8000000Du));
    const ClockSettings s = LoadClockSettings();
    QCOMPARE(s.DateTime, qint16(3));
    // With FormTime back at its default, the derived time format is hh:mm:ss.
    QCOMPARE(s.TimeFormat, QStringLiteral("hh:mm:ss"));
}

void TestSettings::emptyStoreGivesDefaults()
{
    // Removing the file clears what earlier tests left there, so only defaults remain.
    QFile::remove(SettingsFilePath(ApplicationName));
    const ClockSettings s = LoadClockSettings();
    QCOMPARE(s.DateTime, qint16(3));
    QCOMPARE(s.FormDate, qint16(1));
    QCOMPARE(s.TimeFormat, QStringLiteral("hh:mm:ss"));
    // Summing the flags checks in one comparison that every one of them is zero.
    QCOMPARE(s.AddSecClock + s.AddGMT + s.AddSIT + s.AddWeek + s.Sound, 0);
    QCOMPARE(s.AddOn_Horaface + s.AddOn_Calface + s.AddOn_Twinface, 0);
    for (const QString& pattern : s.DisabledClasses)
        QVERIFY(pattern.isEmpty());
    QCOMPARE(ReadText(Keys::Status), QStringLiteral("enabled"));
}

void TestSettings::legacyFormTimeAndTimeFormat_data()
{
    // FormTime codes 1 to 6 alternate between h:mm for odd codes and hh:mm for even ones, and 7
    // gives no start at all. AddSec 1 appends :ss, any other value adds nothing, and AddDes 1
    // appends " AMPM". For example, 4 with both switches on gives hh:mm + :ss + " AMPM" =
    // "hh:mm:ss AMPM".
    QTest::addColumn<int>("stored");
    QTest::addColumn<int>("addSec");
    QTest::addColumn<int>("addDes");
    QTest::addColumn<QString>("format");
    QTest::newRow("1") << 1 << 0 << 0 << "h:mm";
    QTest::newRow("2 with seconds") << 2 << 1 << 0 << "hh:mm:ss";
    QTest::newRow("3 is 1") << 3 << 0 << 1 << "h:mm AMPM";
    QTest::newRow("4 is 2") << 4 << 1 << 1 << "hh:mm:ss AMPM";
    QTest::newRow("5 is 1") << 5 << 1 << 0 << "h:mm:ss";
    QTest::newRow("6 is 2") << 6 << 0 << 0 << "hh:mm";
    QTest::newRow("7 leaves the start empty") << 7 << 1 << 1 << ":ss AMPM";
    QTest::newRow("seconds switch 2 counts as off") << 2 << 2 << 0 << "hh:mm";
}

void TestSettings::legacyFormTimeAndTimeFormat()
{
    QFETCH(int, stored);
    QFETCH(int, addSec);
    QFETCH(int, addDes);
    QFETCH(QString, format);
    WriteInteger(Keys::FormTime, stored);
    WriteInteger(Keys::FormTimeAddSec, addSec);
    WriteInteger(Keys::FormTimeAddDes, addDes);
    QCOMPARE(LoadClockSettings().TimeFormat, format);
}

void TestSettings::offsetPadding()
{
    WriteText(Keys::SecClockDiffH, QStringLiteral("5"));
    WriteText(Keys::SecClockDiffM, QStringLiteral("5x"));
    const ClockSettings s = LoadClockSettings();
    // A one-digit hour offset is padded to two digits, while text that is not a number is kept as
    // written.
    QCOMPARE(s.SecClockDiffH, QStringLiteral("05"));
    QCOMPARE(s.SecClockDiffM, QStringLiteral("5x"));
}

void TestSettings::keyNames()
{
    // Class numbers are zero-padded to two digits, and the default passed for an add-on key plays
    // no part in its name.
    QCOMPARE(Keys::DisabledClass(1).name, QStringLiteral("DisabledClass_01"));
    QCOMPARE(Keys::DisabledClass(10).name, QStringLiteral("DisabledClass_10"));
    QCOMPARE(AlarmKeys::DayOn(5, 7).name, QStringLiteral("Alarm5_7_On"));
    QCOMPARE(AlarmKeys::Key(AlarmKeys::Field::TextOn, 3).name, QStringLiteral("AlarmText3_On"));
    QCOMPARE(AlarmKeys::Key(AlarmKeys::Field::Switch, 1).name, QStringLiteral("Alarm1On"));
    QCOMPARE(AddOnKeys::Key(QStringLiteral("HF"), AddOnKeys::Field::Position, QStringLiteral("Middle/Left")).name,
             QStringLiteral("HF_Position"));
}

// Several programs store their own keys at the same moment: none may lose another's.
void TestSettings::concurrentWritersLoseNothing()
{
    // Each child is this binary started with --write-keys, which main sends to the writer loop
    // instead of the tests; six writers of fifteen keys each write to one file at once, and all 90
    // keys must be present afterwards.
    const QString self = QCoreApplication::applicationFilePath();
    constexpr int writers = 6;
    constexpr int keysEach = 15;
    QList<QProcess*> processes;
    for (int w = 0; w < writers; ++w) {
        auto* p = new QProcess(this);
        // The children's output is forwarded to this process's own, so their messages appear in
        // the test log.
        p->setProcessChannelMode(QProcess::ForwardedChannels);
        p->start(self, {QStringLiteral("--write-keys"), QString::number(w), QString::number(keysEach)});
        processes.append(p);
    }
    for (QProcess* p : processes) {
        // Each writer gets 60 seconds; one that hangs or exits with a non-zero code fails the
        // test.
        QVERIFY(p->waitForFinished(60000));
        QCOMPARE(p->exitCode(), 0);
    }
    for (int w = 0; w < writers; ++w)
        for (int k = 0; k < keysEach; ++k)
            QCOMPARE(ReadSetting(ApplicationName, Sections::AddOns, QStringLiteral("W%1_K%2").arg(w).arg(k), {}),
                     QStringLiteral("value %1/%2").arg(w).arg(k));
}

// A hand-written main stands in for QTEST_MAIN, so the child mode is chosen before QTest reads the
// arguments.
int main(int argc, char** argv)
{
    // Child mode for the concurrency test: write this writer's keys one by one, as separate writes.
    if (argc == 4 && QByteArray(argv[1]) == "--write-keys") {
        QCoreApplication app(argc, argv);
        // argv[2] numbers the writer and argv[3] gives how many keys it writes; QByteArray::toInt
        // gives 0 for text that is not a number.
        const int w = QByteArray(argv[2]).toInt();
        const int count = QByteArray(argv[3]).toInt();
        // Each key is its own WriteSetting call, so the children's writes interleave in the shared
        // file.
        for (int k = 0; k < count; ++k)
            WriteSetting(ApplicationName, Sections::AddOns, QStringLiteral("W%1_K%2").arg(w).arg(k),
                         QStringLiteral("value %1/%2").arg(w).arg(k));
        return 0;
    }
    QCoreApplication app(argc, argv);
    TestSettings test;
    return QTest::qExec(&test, argc, argv);
}

#include "test_settings.moc"
