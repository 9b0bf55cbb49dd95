// The alarm dialog's deciding rules, without the dialog: what the lists show for stored texts, the check
// box values and enable groups, the exit-command rule of the Execute field, OK's file checks and what Test
// does.
#include "alarms/ui/AlarmDialogRules.h"

#include <QFile>
#include <QImageReader>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>

using namespace horalume;

// Registering both enums as metatypes lets them be data-table columns read back with QFETCH.
// Without it, addColumn and QFETCH of these types do not compile.
Q_DECLARE_METATYPE(horalume::EntrySource)
Q_DECLARE_METATYPE(horalume::TestStep)

class TestAlarmDialogRules : public QObject {
    Q_OBJECT
private slots:
    // Runs once, before every test function. It makes the empty files and the folder that the
    // pathChecks and testDecision rows point at, inside folder_.
    void initTestCase();
    void listEntry_data();
    void listEntry();
    void checkValuesAndGroups_data();
    void checkValuesAndGroups();
    void recordRoundTrip();
    void trimmedForOk();
    void exitEntryRefusal_data();
    void exitEntryRefusal();
    void pathChecks_data();
    void pathChecks();
    void testDecision_data();
    void testDecision();
    void fileFilters();

private:
    // Only joins the name onto the temporary folder. The file need not exist, so the same call
    // also builds paths that are meant to be missing, such as missing.png or gone.wav.
    QString file(const char* name) const { return folder_.filePath(QString::fromLatin1(name)); }
    // The QTemporaryDir removes itself and everything in it when the test object is destroyed, so
    // nothing the tests create is left behind.
    QTemporaryDir folder_;
};

void TestAlarmDialogRules::initTestCase()
{
    // The files stay empty: the rows only need them to exist, and nothing reads them as sound or
    // picture. The upper-case WAV name lets rows check that the extension's case does not matter.
    // Each QFile closes when it goes out of scope at the end of its pass.
    for (const char* name : {"ring.WAV", "cat.png"}) {
        QFile f(file(name));
        QVERIFY(f.open(QIODevice::WriteOnly));
    }
    // A real directory lets rows check that a folder is refused both as a picture and as a file to
    // run.
    QVERIFY(QDir(folder_.path()).mkdir(QStringLiteral("folder")));
}

// Each row holds a stored text, whether it goes to the hour list or the minute list, and the list
// entry expected, where empty means no entry. " 9 " is trimmed and padded to "09". "007" is
// refused even though its value is 7, so only one or two digits count. The hour list ends at 23
// and the minute list at 59.
void TestAlarmDialogRules::listEntry_data()
{
    QTest::addColumn<QString>("stored");
    QTest::addColumn<bool>("hour");
    QTest::addColumn<QString>("shown");
    QTest::newRow("hour as stored") << "07" << true << "07";
    QTest::newRow("last hour") << "23" << true << "23";
    QTest::newRow("one digit shows its entry") << "7" << true << "07";
    QTest::newRow("blanks around") << " 9 " << true << "09";
    QTest::newRow("hour 24 is none") << "24" << true << "";
    QTest::newRow("three digits") << "007" << true << "";
    QTest::newRow("sign") << "-1" << true << "";
    QTest::newRow("decimal") << "7.5" << true << "";
    QTest::newRow("letters") << "ab" << true << "";
    QTest::newRow("empty") << "" << true << "";
    QTest::newRow("minute 59") << "59" << false << "59";
    QTest::newRow("minute 60 is none") << "60" << false << "";
    QTest::newRow("one-digit minute") << "5" << false << "05";
}

void TestAlarmDialogRules::listEntry()
{
    QFETCH(QString, stored);
    QFETCH(bool, hour);
    QFETCH(QString, shown);
    // The same function serves both lists; only the list passed in decides the range, 24 for hours
    // and 60 for minutes.
    QCOMPARE(ListEntryFor(stored, hour ? HourItems() : MinuteItems()), shown);
}

// The stored values "0", "1" and "2" become check values unchanged, and any other number, such as
// 5 or -1, falls back to 0, unchecked. In the group column, value 2, the grey state, leaves the
// enabled state of the dependent controls as it was.
void TestAlarmDialogRules::checkValuesAndGroups_data()
{
    QTest::addColumn<QString>("stored");
    QTest::addColumn<int>("checkValue");
    QTest::addColumn<int>("group"); // 1 enabled, 0 disabled, -1 left as it is
    QTest::newRow("0") << "0" << 0 << 0;
    QTest::newRow("1") << "1" << 1 << 1;
    QTest::newRow("2 grey") << "2" << 2 << -1;
    QTest::newRow("5") << "5" << 0 << 0;
    QTest::newRow("-1") << "-1" << 0 << 0;
}

void TestAlarmDialogRules::checkValuesAndGroups()
{
    QFETCH(QString, stored);
    QFETCH(int, checkValue);
    QFETCH(int, group);
    AlarmRecord record;
    record.AlarmTextOn = stored;
    // The same number is fed in both as the text flag (a string) and as one weekday flag (a
    // qint16), so a single row checks both conversions. Day index 3 is the slot compared.
    record.DayOn[3] = static_cast<qint16>(stored.toInt());
    const AlarmDialogValues values = ValuesOfRecord(record);
    QCOMPARE(values.textChecked, checkValue);
    QCOMPARE(values.days[3], checkValue);
    // GroupEnabledBy gives no value for the grey state. That case is mapped to -1 so it can be
    // compared with the int column.
    const std::optional<bool> enabled = GroupEnabledBy(checkValue);
    QCOMPARE(enabled.has_value() ? int(*enabled) : -1, group);
}

// Converts a record to dialog values and back, and checks that every field survives. The weekday
// flags mix 0, 1 and 2 so the grey value must survive as well. The text keeps its outer blanks and
// its comma, and the parameter keeps its quotes.
void TestAlarmDialogRules::recordRoundTrip()
{
    AlarmRecord record;
    record.AlarmTimeH = QStringLiteral("06");
    record.AlarmTimeM = QStringLiteral("45");
    record.DayOn = {0, 1, 0, 2, 1, 0, 0};
    record.AlarmText = QStringLiteral("  Tea, now  ");
    record.AlarmTextOn = QStringLiteral("0");
    record.AlarmPicture = QStringLiteral("/home/me/Pictures/Tea.PNG");
    record.AlarmFile = QStringLiteral("mailto:me@example.org");
    record.AlarmFileOn = QStringLiteral("1");
    record.AlarmParameter = QStringLiteral("-v \"two words\"");
    // The time text is rebuilt after the hour and the minute are set, so the record agrees with
    // itself before it is converted.
    record.RebuildTimeText();
    const AlarmRecord back = RecordOfValues(ValuesOfRecord(record));
    // The hour and the minute come back joined, with the seconds always ":00".
    QCOMPARE(back.AlarmTimeText, QStringLiteral("06:45:00"));
    QCOMPARE(back.DayOn, record.DayOn);
    QCOMPARE(back.AlarmText, record.AlarmText);
    QCOMPARE(back.AlarmTextOn, record.AlarmTextOn);
    QCOMPARE(back.AlarmPicture, record.AlarmPicture);
    QCOMPARE(back.AlarmFile, record.AlarmFile);
    QCOMPARE(back.AlarmFileOn, record.AlarmFileOn);
    QCOMPARE(back.AlarmParameter, record.AlarmParameter);

    // A one-digit stored hour comes back as the entry the list shows, so the alarm can fire again.
    record.AlarmTimeH = QStringLiteral("7");
    // Per the listEntry rows, "7" becomes the list entry "07", so the time text comes back as
    // "07:45:00", not as "7:45:00".
    QCOMPARE(RecordOfValues(ValuesOfRecord(record)).AlarmTimeText, QStringLiteral("07:45:00"));
}

// When OK is pressed, the picture, file and parameter fields are trimmed at both ends, tab
// included. The alarm text is kept exactly as typed, blanks and all.
void TestAlarmDialogRules::trimmedForOk()
{
    AlarmDialogValues values;
    values.text = QStringLiteral("  as typed ");
    values.picture = QStringLiteral(" /p/a.png ");
    values.file = QStringLiteral("\t@LogOff  ");
    values.parameter = QStringLiteral("  -x ");
    const AlarmDialogValues trimmed = TrimmedForOk(values);
    QCOMPARE(trimmed.text, values.text);
    QCOMPARE(trimmed.picture, QStringLiteral("/p/a.png"));
    QCOMPARE(trimmed.file, QStringLiteral("@LogOff"));
    QCOMPARE(trimmed.parameter, QStringLiteral("-x"));
}

// Each row gives the entry, how it got there, and whether the session manager can be reached; an
// empty message means the entry is accepted. A list choice gets the short message and a typed
// entry the longer one that names the three commands. The match is exact and case-sensitive:
// "@logoff" and "@LogOf" are not commands and are never refused, and neither is a file path.
void TestAlarmDialogRules::exitEntryRefusal_data()
{
    const QString list = QStringLiteral("These items are only available when the session manager can be reached.");
    const QString typed = QStringLiteral("The @ShutDown, @ReBoot and @LogOff options are only available when the "
                                         "session manager can be reached.");
    QTest::addColumn<QString>("entry");
    QTest::addColumn<EntrySource>("source");
    QTest::addColumn<bool>("available");
    QTest::addColumn<QString>("message");
    QTest::newRow("list choice, no session manager") << "@ShutDown" << EntrySource::ListChoice << false << list;
    QTest::newRow("typed, no session manager") << "@LogOff" << EntrySource::TextChange << false << typed;
    QTest::newRow("offered") << "@ReBoot" << EntrySource::ListChoice << true << QString();
    QTest::newRow("other case is no command") << "@logoff" << EntrySource::TextChange << false << QString();
    QTest::newRow("half typed") << "@LogOf" << EntrySource::TextChange << false << QString();
    QTest::newRow("a file") << "/bin/true" << EntrySource::TextChange << false << QString();
}

void TestAlarmDialogRules::exitEntryRefusal()
{
    QFETCH(QString, entry);
    QFETCH(EntrySource, source);
    QFETCH(bool, available);
    QFETCH(QString, message);
    // An accepted entry gives an empty QString rather than no value, so the empty message column
    // can be compared directly.
    QCOMPARE(ExitEntryRefusal(entry, source, available), message);
}

void TestAlarmDialogRules::pathChecks_data()
{
    QTest::addColumn<QString>("picture");
    QTest::addColumn<QString>("entry");
    QTest::addColumn<QString>("problem"); // "picture <path>", "file <path>" or empty
    const QString missingPicture = file("missing.png");
    const QString missingFile = file("missing.wav");
    QTest::newRow("both empty") << "" << "" << "";
    QTest::newRow("existing picture and wave") << file("cat.png") << file("ring.WAV") << "";
    QTest::newRow("missing picture") << missingPicture << "" << "picture " + missingPicture;
    QTest::newRow("picture first") << missingPicture << missingFile << "picture " + missingPicture;
    QTest::newRow("a folder is no picture") << file("folder") << "" << "picture " + file("folder");
    QTest::newRow("missing file") << file("cat.png") << missingFile << "file " + missingFile;
    QTest::newRow("a folder is no file") << "" << file("folder") << "file " + file("folder");
    QTest::newRow("mailto without test") << "" << "mailto:someone@example.org" << "";
    QTest::newRow("http without test") << "" << "http://example.org/" << "";
    QTest::newRow("https without test") << "" << "https://example.org/" << "";
    QTest::newRow("HTTPS in capitals is looked for as a file") << "" << "HTTPS://example.org/" << "file HTTPS://example.org/";
    QTest::newRow("exit command") << "" << "@ShutDown" << "";
    QTest::newRow("name taken literally") << "" << folder_.path() + "/*.WAV" << "file " + folder_.path() + "/*.WAV";
}

void TestAlarmDialogRules::pathChecks()
{
    QFETCH(QString, picture);
    QFETCH(QString, entry);
    QFETCH(QString, problem);
    // Gives no value when both paths pass; otherwise it gives the first problem found, with its
    // field and its message.
    const std::optional<PathProblem> found = CheckAlarmPaths(picture, entry);
    QString seen;
    if (found) {
        const bool isPicture = found->field == PathProblem::Field::Picture;
        // The message has to name the path exactly as it was given, for example "Non-existing
        // file: " followed by missingPicture. seen rebuilds the problem column's form, so a
        // mismatch shows which field was reported.
        const QString path = isPicture ? picture : entry;
        QCOMPARE(found->message, QStringLiteral("Non-existing file: ") + path);
        seen = (isPicture ? QStringLiteral("picture ") : QStringLiteral("file ")) + path;
    }
    QCOMPARE(seen, problem);
}

// Each row gives an entry and the session manager's availability, and the step Test takes. Empty
// does nothing. An exit command runs as that command when the session manager can be reached and
// is refused when it cannot. A URL or an existing file is executed, and a missing file or a folder
// is reported as missing. "https//" lacks the colon, so it is looked for as a file and is missing.
void TestAlarmDialogRules::testDecision_data()
{
    QTest::addColumn<QString>("entry");
    QTest::addColumn<bool>("available");
    QTest::addColumn<TestStep>("step");
    QTest::addColumn<int>("command");
    QTest::newRow("empty does nothing") << "" << true << TestStep::Nothing << 0;
    QTest::newRow("reboot") << "@ReBoot" << true << TestStep::ExitCommand << int(ExitCommand::ReBoot);
    QTest::newRow("log off") << "@LogOff" << true << TestStep::ExitCommand << int(ExitCommand::LogOff);
    QTest::newRow("no session manager") << "@ShutDown" << false << TestStep::Refused << 0;
    QTest::newRow("mailto") << "mailto:a@b.c" << true << TestStep::Execute << 0;
    QTest::newRow("wave in capitals") << file("ring.WAV") << true << TestStep::Execute << 0;
    QTest::newRow("missing") << file("gone.wav") << true << TestStep::MissingFile << 0;
    QTest::newRow("folder") << file("folder") << true << TestStep::MissingFile << 0;
    QTest::newRow("https") << "https://example.org" << true << TestStep::Execute << 0;
    QTest::newRow("https without its colon") << "https//example.org" << true << TestStep::MissingFile << 0;
}

void TestAlarmDialogRules::testDecision()
{
    QFETCH(QString, entry);
    QFETCH(bool, available);
    QFETCH(TestStep, step);
    QFETCH(int, command);
    const TestDecision decision = DecideTest(entry, available);
    QCOMPARE(decision.step, step);
    // The command only means something for the ExitCommand step; the other rows carry 0, which is
    // not compared.
    if (step == TestStep::ExitCommand)
        QCOMPARE(int(decision.command), command);
}

// AnyCasePattern turns an extension into a wildcard in which each letter is bracketed in both
// cases, so "wav" gives "*.[wW][aA][vV]" and matches Ring.WAV as well as ring.wav.
void TestAlarmDialogRules::fileFilters()
{
    // True when the name matches any of the patterns. Qt's wildcard conversion anchors the pattern
    // to the whole name, which is why "ring.wave" does not match "*.[wW][aA][vV]".
    auto matches = [](const QStringList& patterns, const QString& name) {
        for (const QString& pattern : patterns)
            if (QRegularExpression(QRegularExpression::wildcardToRegularExpression(pattern)).match(name).hasMatch())
                return true;
        return false;
    };
    QCOMPARE(AnyCasePattern(QStringLiteral("wav")), QStringLiteral("*.[wW][aA][vV]"));

    // The sound filter is built from the extensions passed in. The three filters come in the order
    // All Files, Programs, Sound Files.
    const QList<FileFilter> execute = ExecuteFileFilters({QStringLiteral("wav"), QStringLiteral("flac"), QStringLiteral("ogg")});
    QCOMPARE(execute.size(), 3);
    QCOMPARE(execute[0].name, QStringLiteral("All Files"));
    // "All Files" has to match a name with no extension at all, such as "notes".
    QVERIFY(matches(execute[0].patterns, QStringLiteral("notes")) && !execute[0].programsOnly);
    QCOMPARE(execute[1].name, QStringLiteral("Programs"));
    // The Programs filter is marked programsOnly instead of relying on a pattern.
    QVERIFY(execute[1].programsOnly);
    QCOMPARE(execute[2].name, QStringLiteral("Sound Files"));
    // "a.b.Wav" checks that only the last extension counts and that mixed case matches too.
    for (const char* name : {"ring.wav", "Ring.WAV", "a.b.Wav", "bell.flac", "Bell.FLAC", "song.ogg"})
        QVERIFY2(matches(execute[2].patterns, QString::fromLatin1(name)), name);
    for (const char* name : {"ring.wave", "song.mp3", "notes.txt"})
        QVERIFY2(!matches(execute[2].patterns, QString::fromLatin1(name)), name);

    // Every format the popup's picture reader takes, in any case; nothing else.
    const QList<FileFilter> pictures = PictureFileFilters();
    // All picture formats are gathered into one filter.
    QCOMPARE(pictures.size(), 1);
    const QList<QByteArray> formats = QImageReader::supportedImageFormats();
    // This keeps the loop below from passing with an empty list: the reader must offer at least
    // bmp and png.
    QVERIFY(formats.contains("bmp") && formats.contains("png"));
    for (const QByteArray& format : formats) {
        // Each format is tried upper-cased, for example "photo.PNG", so the filter has to accept
        // every letter case.
        QVERIFY2(matches(pictures[0].patterns, QStringLiteral("photo.") + QString::fromLatin1(format).toUpper()),
                 format.constData());
    }
    QVERIFY(!matches(pictures[0].patterns, QStringLiteral("ring.wav")));
}

QTEST_MAIN(TestAlarmDialogRules)
#include "test_alarmdialog_rules.moc"
