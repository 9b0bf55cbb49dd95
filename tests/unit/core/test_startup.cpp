#include "core/Startup.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

using namespace horalume;

class TestStartup : public QObject {
    Q_OBJECT
private slots:
    void versionName_data();
    void versionName();
    void commandLine_data();
    void commandLine();
    void findFileIgnoringCase();
    void pairview();
};

void TestStartup::versionName_data()
{
    QTest::addColumn<int>("platform");
    QTest::addColumn<int>("major");
    QTest::addColumn<int>("minor");
    QTest::addColumn<QString>("name");
    QTest::newRow("95") << 1 << 4 << 0 << "Win95";
    QTest::newRow("98") << 1 << 4 << 10 << "Win98";
    QTest::newRow("ME") << 1 << 4 << 90 << "WinME";
    QTest::newRow("9x other") << 1 << 4 << 3 << "Failed";
    QTest::newRow("NT 3") << 2 << 3 << 51 << "NT_3.51";
    QTest::newRow("NT 4") << 2 << 4 << 0 << "NT_4.0";
    QTest::newRow("2000") << 2 << 5 << 0 << "Win2000";
    QTest::newRow("XP") << 2 << 5 << 1 << "WinXP";
    QTest::newRow("5.2 is empty") << 2 << 5 << 2 << "";
    QTest::newRow("NT 6") << 2 << 6 << 0 << "Failed";
    QTest::newRow("no Windows family") << 0 << 6 << 1 << "Failed";
}

void TestStartup::versionName()
{
    QFETCH(int, platform);
    QFETCH(int, major);
    QFETCH(int, minor);
    QFETCH(QString, name);
    QCOMPARE(WindowsVersionName(platform, major, minor), name);
}

void TestStartup::commandLine_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("status");
    QTest::addColumn<bool>("noIcon");
    QTest::addColumn<bool>("stopped");
    QTest::newRow("none") << QStringList{"Horlum"} << "disabled" << false << false;
    QTest::newRow("/s enabled") << QStringList{"Horlum", "/s"} << "enabled" << false << false;
    QTest::newRow("/s disabled") << QStringList{"Horlum", "/s"} << "disabled" << false << true;
    QTest::newRow("disabled without /s") << QStringList{"Horlum"} << "disabled" << false << false;
    QTest::newRow("/h /s disabled") << QStringList{"Horlum", "/h", "/s"} << "disabled" << true << false;
    QTest::newRow("/S upper case") << QStringList{"Horlum", "/S"} << "disabled" << false << false;
    QTest::newRow("inside a word") << QStringList{"Horlum", "x/sy"} << "disabled" << false << true;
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

void TestStartup::findFileIgnoringCase()
{
    QTemporaryDir dir;
    QFile(dir.filePath("horlumcf")).open(QIODevice::WriteOnly);
    QFile(dir.filePath(".HorlumHidden")).open(QIODevice::WriteOnly);
    QVERIFY(QDir(dir.path()).mkdir("HorlumTF")); // a folder is no program
    QCOMPARE(FindFileIgnoringCase(dir.path(), "HorlumCF"), dir.filePath("horlumcf"));
    QCOMPARE(FindFileIgnoringCase(dir.path(), ".horlumhidden"), dir.filePath(".HorlumHidden"));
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
    QVERIFY(!PairviewFound(dir.filePath("pairvw")));
    QVERIFY(!PairviewFound(QString()));
    QCOMPARE(PairviewClassFor(true), QStringLiteral("CabinetWClass"));
    QCOMPARE(PairviewClassFor(false), QString());
}

QTEST_APPLESS_MAIN(TestStartup)
#include "test_startup.moc"
