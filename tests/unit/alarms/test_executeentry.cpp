#include "alarms/ExecuteEntry.h"
#include "alarms/ExitWindows.h"
#include "fakes/Fakes.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

using namespace horalume;

// Runs entries against real files in a temporary folder and records what was asked of the desktop.
class TestExecuteEntry : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void entries_data();
    void entries();
    void exitCommands_data();
    void exitCommands();
    void exitCommandsNeedTheSessionManager();

private:
    QString makeFile(const QString& name, QFile::Permissions extra = {});
    QTemporaryDir dir_;
};

QString TestExecuteEntry::makeFile(const QString& name, QFile::Permissions extra)
{
    const QString path = dir_.filePath(name);
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return {};
    file.write("x");
    file.close();
    if (extra)
        file.setPermissions(file.permissions() | extra);
    return path;
}

void TestExecuteEntry::initTestCase()
{
    QVERIFY(dir_.isValid());
    const QFile::Permissions exec = QFile::ExeOwner | QFile::ExeUser;
    QVERIFY(!makeFile(QStringLiteral("bell.wav")).isEmpty());
    QVERIFY(!makeFile(QStringLiteral("BELL.WAV")).isEmpty());
    QVERIFY(!makeFile(QStringLiteral("notes.txt")).isEmpty());
    QVERIFY(!makeFile(QStringLiteral(".hidden.txt")).isEmpty());
    QVERIFY(!makeFile(QStringLiteral("run me"), exec).isEmpty());
    QVERIFY(!makeFile(QStringLiteral("chime.wav.sh"), exec).isEmpty());
    QVERIFY(!makeFile(QStringLiteral("loud.wav"), exec).isEmpty());
    QVERIFY(QDir(dir_.path()).mkdir(QStringLiteral("folder")));
    QVERIFY(QDir(dir_.path()).mkdir(QStringLiteral("folder.wav")));
}

void TestExecuteEntry::entries_data()
{
    // "@" stands for the temporary folder. Expected: what the desktop was asked, one line per request.
    QTest::addColumn<QString>("entry");
    QTest::addColumn<QString>("parameters");
    QTest::addColumn<QString>("expected");
    QTest::newRow("web address") << "http://example.org/a?b=c" << "-x" << "address http://example.org/a?b=c";
    QTest::newRow("bare http:") << "http:" << "" << "address http:";
    QTest::newRow("mail address") << "mailto:a@example.org?subject=Hi" << "" << "address mailto:a@example.org?subject=Hi";
    QTest::newRow("https is no address") << "https://example.org" << "" << "beep";
    QTest::newRow("capital HTTP is no address") << "HTTP://example.org" << "" << "beep";
    QTest::newRow("URL: prefix is no address") << "URL:http://example.org" << "" << "beep";
    QTest::newRow("wave file") << "@/bell.wav" << "ignored" << "play @/bell.wav";
    QTest::newRow("executable wave file is played") << "@/loud.wav" << "" << "play @/loud.wav";
    QTest::newRow("capital .WAV is opened") << "@/BELL.WAV" << "" << "document @/BELL.WAV";
    QTest::newRow("missing wave file") << "@/gone.wav" << "" << "beep";
    QTest::newRow("document") << "@/notes.txt" << "-p" << "document @/notes.txt";
    QTest::newRow("hidden file counts") << "@/.hidden.txt" << "" << "document @/.hidden.txt";
    QTest::newRow("program with parameters")
        << "@/run me" << "-a \"two words\" $HOME ~ ;rm `x` |y" << "program @/run me|-a,two words,$HOME,~,;rm,`x`,|y|/";
    QTest::newRow("program without parameters") << "@/run me" << "" << "program @/run me||/";
    QTest::newRow("program named like a wave") << "@/chime.wav.sh" << "1" << "program @/chime.wav.sh|1|/";
    QTest::newRow("directory") << "@/folder" << "" << "beep";
    QTest::newRow("directory named like a wave") << "@/folder.wav" << "" << "beep";
    QTest::newRow("trailing slash is no file") << "@/notes.txt/" << "" << "beep";
    QTest::newRow("wildcards are taken literally") << "@/*.txt" << "" << "beep";
    QTest::newRow("missing file") << "@/nothing-here" << "" << "beep";
    QTest::newRow("lower-case exit command is a file name") << "@shutdown" << "" << "beep";
}

void TestExecuteEntry::entries()
{
    QFETCH(QString, entry);
    QFETCH(QString, parameters);
    QFETCH(QString, expected);
    if (entry.startsWith(QLatin1String("@/")))
        entry.replace(0, 1, dir_.path());
    expected.replace(QLatin1Char('@'), dir_.path());
    if (expected.startsWith(QLatin1String("address")))
        expected.replace(dir_.path(), QStringLiteral("@")); // addresses contain "@" themselves

    FakeSound sound;
    FakeShell shell;
    FakeSessionControl session;
    QCOMPARE(ExecuteEntry(entry, parameters, {sound, shell, session}), ExecuteOutcome::Done);

    QStringList asked;
    for (const QString& a : shell.addresses)
        asked << QStringLiteral("address ") + a;
    for (const QString& d : shell.documents)
        asked << QStringLiteral("document ") + d;
    for (const auto& p : shell.programs)
        asked << QStringLiteral("program %1|%2|%3").arg(p.path, p.arguments.join(QLatin1Char(',')), p.workingDirectory);
    for (const QString& s : sound.played)
        asked << QStringLiteral("play ") + s;
    for (int i = 0; i < sound.beeps; ++i)
        asked << QStringLiteral("beep");
    QCOMPARE(asked, QStringList{expected});
    QVERIFY(session.calls.isEmpty());
}

void TestExecuteEntry::exitCommands_data()
{
    QTest::addColumn<QString>("entry");
    QTest::addColumn<QString>("call");
    QTest::addColumn<int>("index");
    QTest::newRow("shut down") << "@ShutDown" << "powerOff" << 1;
    QTest::newRow("reboot") << "@ReBoot" << "reboot" << 2;
    QTest::newRow("log off") << "@LogOff" << "logOff" << 3;
}

void TestExecuteEntry::exitCommands()
{
    QFETCH(QString, entry);
    QFETCH(QString, call);
    QFETCH(int, index);
    FakeSound sound;
    FakeShell shell;
    FakeSessionControl session;
    QCOMPARE(ExecuteEntry(entry, QStringLiteral("ignored"), {sound, shell, session}),
             ExecuteOutcome::ExitCommandStarted);
    QCOMPARE(session.calls, QStringList{call});
    QCOMPARE(static_cast<int>(*ExitCommandOfEntry(entry)), index);
    QCOMPARE(sound.beeps, 0);

    // The tray menu's items reach the same operation by number.
    FakeSessionControl menu;
    StartExitCommand(menu, static_cast<ExitCommand>(index));
    QCOMPARE(menu.calls, QStringList{call});
}

void TestExecuteEntry::exitCommandsNeedTheSessionManager()
{
    for (const char* entry : {"@ShutDown", "@ReBoot", "@LogOff"}) {
        FakeSound sound;
        FakeShell shell;
        FakeSessionControl session;
        session.available = false;
        QCOMPARE(ExecuteEntry(QString::fromLatin1(entry), QString(), {sound, shell, session}), ExecuteOutcome::Done);
        QVERIFY(session.calls.isEmpty());
        QCOMPARE(sound.beeps, 0); // ignored silently
    }
    QVERIFY(!ExitCommandOfEntry(QStringLiteral("@ShutDown ")));
    QVERIFY(!ExitCommandOfEntry(QStringLiteral("@shutdown")));
}

QTEST_GUILESS_MAIN(TestExecuteEntry)
#include "test_executeentry.moc"
