/*
 * Checks the startup decisions made from the command line and the disk. The arguments are joined
 * by CommandLineText into one text, which EvaluateCommandLine turns into switches: /h sets
 * noTrayIcon, /p sets openPreferences, and /s, together with the stored status, decides
 * StartsStopped. FindFileIgnoringCase looks up a file in a folder regardless of letter case, and
 * PairviewFound with PairviewClassFor turn a program file's presence into a window class.
 */
#include "core/Startup.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

using namespace horalume;

class TestStartup : public QObject {
    Q_OBJECT
private slots:
    void commandLine_data();
    void commandLine();
    void preferencesSwitch_data();
    void preferencesSwitch();
    void findFileIgnoringCase();
    void pairview();
};

void TestStartup::commandLine_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("status");
    QTest::addColumn<bool>("noIcon");
    QTest::addColumn<bool>("stopped");
    QTest::newRow("none") << QStringList{"Horlum"} << "disabled" << false << false;
    QTest::newRow("/s enabled") << QStringList{"Horlum", "/s"} << "enabled" << false << false;
    // Stopped only when /s meets a status of exactly disabled; the enabled row above starts
    // running.
    QTest::newRow("/s disabled") << QStringList{"Horlum", "/s"} << "disabled" << false << true;
    QTest::newRow("disabled without /s") << QStringList{"Horlum"} << "disabled" << false << false;
    // With /h present, the same /s and disabled no longer start stopped, while the tray icon is
    // dropped.
    QTest::newRow("/h /s disabled") << QStringList{"Horlum", "/h", "/s"} << "disabled" << true << false;
    // Switches match case-sensitively, so /S is ignored, just as /P is in the preferences rows.
    QTest::newRow("/S upper case") << QStringList{"Horlum", "/S"} << "disabled" << false << false;
    // x/sy still counts as /s: the switch is found inside the command line text, not only as a
    // whole argument.
    QTest::newRow("inside a word") << QStringList{"Horlum", "x/sy"} << "disabled" << false << true;
    // The status is compared case-sensitively too, so Disabled does not stop the start.
    QTest::newRow("status other case") << QStringList{"Horlum", "/s"} << "Disabled" << false << false;
}

void TestStartup::commandLine()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, status);
    QFETCH(bool, noIcon);
    QFETCH(bool, stopped);
    const StartSwitches switches = EvaluateCommandLine(CommandLineText(arguments));
    QCOMPARE(switches.noTrayIcon, noIcon);
    QCOMPARE(StartsStopped(switches, status), stopped);
}

void TestStartup::preferencesSwitch_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<bool>("preferences");
    QTest::addColumn<bool>("noIcon");
    QTest::newRow("none") << QStringList{"Horlum"} << false << false;
    QTest::newRow("/p") << QStringList{"Horlum", "/p"} << true << false;
    QTest::newRow("/P upper case") << QStringList{"Horlum", "/P"} << false << false;
    QTest::newRow("/p with /h") << QStringList{"Horlum", "/h", "/p"} << true << true;
    QTest::newRow("/p with /s") << QStringList{"Horlum", "/s", "/p"} << true << false;
    QTest::newRow("/s alone") << QStringList{"Horlum", "/s"} << false << false;
}

void TestStartup::preferencesSwitch()
{
    QFETCH(QStringList, arguments);
    QFETCH(bool, preferences);
    QFETCH(bool, noIcon);
    const StartSwitches switches = EvaluateCommandLine(CommandLineText(arguments));
    QCOMPARE(switches.openPreferences, preferences);
    QCOMPARE(switches.noTrayIcon, noIcon);
}

void TestStartup::findFileIgnoringCase()
{
    QTemporaryDir dir;
    // The QFile is a temporary, so opening it for writing creates an empty file that is closed
    // again at the end of the statement.
    QFile(dir.filePath("horlumcf")).open(QIODevice::WriteOnly);
    QFile(dir.filePath(".HorlumHidden")).open(QIODevice::WriteOnly);
    QVERIFY(QDir(dir.path()).mkdir("HorlumTF")); // a folder is no program
    // The result carries the spelling found on disk, not the spelling asked for.
    QCOMPARE(FindFileIgnoringCase(dir.path(), "HorlumCF"), dir.filePath("horlumcf"));
    QCOMPARE(FindFileIgnoringCase(dir.path(), ".horlumhidden"), dir.filePath(".HorlumHidden"));
    // A folder whose name matches gives an empty string, because only files are found.
    QCOMPARE(FindFileIgnoringCase(dir.path(), "HorlumTF"), QString());
    QCOMPARE(FindFileIgnoringCase(dir.path(), "HorlumHF"), QString());
}

void TestStartup::pairview()
{
    QTemporaryDir dir;
    QFile(dir.filePath("PairVw.exe")).open(QIODevice::WriteOnly);
    QFile(dir.filePath("other")).open(QIODevice::WriteOnly);
    QVERIFY(PairviewFound(dir.filePath("PairVw.exe")));
    QVERIFY(!PairviewFound(dir.filePath("other")));
    // A path where no file exists, and an empty path, give false.
    QVERIFY(!PairviewFound(dir.filePath("pairvw")));
    QVERIFY(!PairviewFound(QString()));
    QCOMPARE(PairviewClassFor(true), QStringLiteral("CabinetWClass"));
    // With no pairview no class is returned; the title engine's eligibility rows show that an
    // empty pairview class excludes nothing.
    QCOMPARE(PairviewClassFor(false), QString());
}

QTEST_APPLESS_MAIN(TestStartup)
#include "test_startup.moc"
