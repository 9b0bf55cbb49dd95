/*
 * Checks what ExecuteEntry does with an alarm entry: open an address or a document, start a
 * program, play a sound, start an exit command, or beep. Real files are made once in a temporary
 * folder that becomes the home folder. Fakes for the sound backend, the desktop launcher and the
 * session control record every request. runRow joins those records into one text in a fixed order
 * and compares it with the row, where @ stands for the folder.
 */
#include "alarms/run/ExecuteEntry.h"
#include "alarms/run/SessionExit.h"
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
    void refusedRequestsBeep_data();
    void refusedRequestsBeep();
    void exitCommands_data();
    void exitCommands();
    void exitCommandsNeedTheSessionManager();

private:
    // Runs the row's entry with a desktop that works or refuses, and compares what was asked of it.
    void runRow(bool desktopWorks);
    // Writes content to a new file in the temporary folder, adds the extra permission bits, and
    // returns its path, or an empty path if it could not be opened.
    QString makeFile(const QString& name, QFile::Permissions extra = {}, const QByteArray& content = "x");
    // Holds every test file for the whole run; QTemporaryDir removes the folder when it is
    // destroyed.
    QTemporaryDir dir_;
};

QString TestExecuteEntry::makeFile(const QString& name, QFile::Permissions extra, const QByteArray& content)
{
    const QString path = dir_.filePath(name);
    QFile file(path);
    // An empty path is the failure signal, and every caller checks it with isEmpty.
    if (!file.open(QIODevice::WriteOnly))
        return {};
    file.write(content);
    file.close();
    // The bits are added after closing, on top of the permissions the file was created with.
    if (extra)
        file.setPermissions(file.permissions() | extra);
    return path;
}

void TestExecuteEntry::initTestCase()
{
    QVERIFY(dir_.isValid());
    // The temporary folder is the home folder: "~" names it, and programs start in it.
    qputenv("HOME", QFile::encodeName(dir_.path()));
    // These flags mark files executable, though the rows show that the bit alone does not make a
    // program.
    const QFile::Permissions exec = QFile::ExeOwner | QFile::ExeUser;
    // The fake sound backend knows a sound by its first bytes, as the real one decodes by content.
    const QByteArray wave = "RIFF....WAVEfmt ";
    QVERIFY(!makeFile(QStringLiteral("bell.wav"), {}, wave).isEmpty());
    QVERIFY(!makeFile(QStringLiteral("BELL.WAV"), {}, wave).isEmpty());
    QVERIFY(!makeFile(QStringLiteral("ring.flac"), {}, "fLaC\0\0\0\x22").isEmpty());
    QVERIFY(!makeFile(QStringLiteral("tune.oga"), {}, "OggS").isEmpty());
    // Content and name disagree on purpose here, so these two files decide whether content or
    // extension wins.
    QVERIFY(!makeFile(QStringLiteral("flac named like a text.txt"), {}, "fLaC").isEmpty());
    QVERIFY(!makeFile(QStringLiteral("text named like a sound.wav"), {}, "Remember the milk\n").isEmpty());
    QVERIFY(!makeFile(QStringLiteral("notes.txt")).isEmpty());
    QVERIFY(!makeFile(QStringLiteral(".hidden.txt")).isEmpty());
    const QByteArray script = "#!/bin/sh\nexit 0\n";
    QVERIFY(!makeFile(QStringLiteral("run me"), exec, script).isEmpty());
    QVERIFY(!makeFile(QStringLiteral("chime.wav.sh"), exec, script).isEmpty());
    // Executable but with sound content, so it must still be played, not started.
    QVERIFY(!makeFile(QStringLiteral("loud.wav"), exec, wave).isEmpty());
    QVERIFY(!makeFile(QStringLiteral("binary"), exec, QByteArray("\x7f" "ELF\x02\x01\x01", 7)).isEmpty());
    // Copied from a Windows disk or an archive: an execute bit on files that are no programs.
    QVERIFY(!makeFile(QStringLiteral("photo.jpg"), exec, QByteArray("\xff\xd8\xff\xe0", 4)).isEmpty());
    QVERIFY(!makeFile(QStringLiteral("notes 0755.txt"), exec, "Remember the milk\n").isEmpty());
    QVERIFY(!makeFile(QStringLiteral("empty"), exec, QByteArray()).isEmpty());
    QVERIFY(!makeFile(QStringLiteral("script without x bit.sh"), {}, script).isEmpty());
    // Folders, one with a sound extension, must never be played or opened.
    QVERIFY(QDir(dir_.path()).mkdir(QStringLiteral("folder")));
    QVERIFY(QDir(dir_.path()).mkdir(QStringLiteral("folder.wav")));
}

void TestExecuteEntry::entries_data()
{
    // "@" stands for the temporary folder. Expected: what was asked of the desktop and the sound, in turn.
    QTest::addColumn<QString>("entry");
    QTest::addColumn<QString>("parameters");
    QTest::addColumn<QString>("expected");
    // Only lower-case http:, https: and mailto: prefixes count as addresses, and the parameters
    // are not passed on.
    QTest::newRow("web address") << "http://example.org/a?b=c" << "-x" << "address http://example.org/a?b=c";
    QTest::newRow("bare http:") << "http:" << "" << "address http:";
    QTest::newRow("mail address") << "mailto:a@example.org?subject=Hi" << "" << "address mailto:a@example.org?subject=Hi";
    QTest::newRow("secure web address") << "https://example.org/a?b=c" << "-x" << "address https://example.org/a?b=c";
    QTest::newRow("capital HTTPS is no address") << "HTTPS://example.org" << "" << "beep";
    QTest::newRow("capital HTTP is no address") << "HTTP://example.org" << "" << "beep";
    QTest::newRow("URL: prefix is no address") << "URL:http://example.org" << "" << "beep";
    // Sound files are played and their parameters ignored.
    QTest::newRow("wave file") << "@/bell.wav" << "ignored" << "play @/bell.wav";
    QTest::newRow("executable wave file is played") << "@/loud.wav" << "" << "play @/loud.wav";
    QTest::newRow("capital .WAV is played") << "@/BELL.WAV" << "" << "play @/BELL.WAV";
    QTest::newRow("FLAC file") << "@/ring.flac" << "" << "play @/ring.flac";
    QTest::newRow("Ogg file") << "@/tune.oga" << "" << "play @/tune.oga";
    QTest::newRow("sound by content, whatever its name") << "@/flac named like a text.txt" << ""
                                                         << "play @/flac named like a text.txt";
    QTest::newRow("undecodable .wav is opened") << "@/text named like a sound.wav" << ""
                                                << "document @/text named like a sound.wav";
    QTest::newRow("missing wave file") << "@/gone.wav" << "" << "beep";
    QTest::newRow("document") << "@/notes.txt" << "-p" << "document @/notes.txt";
    QTest::newRow("hidden file counts") << "@/.hidden.txt" << "" << "document @/.hidden.txt";
    // Parameters are split on blanks, with double quotes grouping words, and nothing else is
    // interpreted: $HOME, ~, ;, backticks and | reach the program unchanged. The final @ shows
    // that the program starts in the home folder.
    QTest::newRow("program with parameters")
        << "@/run me" << "-a \"two words\" $HOME ~ ;rm `x` |y" << "program @/run me|-a,two words,$HOME,~,;rm,`x`,|y|@";
    QTest::newRow("program without parameters") << "@/run me" << "" << "program @/run me||@";
    QTest::newRow("program named like a wave") << "@/chime.wav.sh" << "1" << "program @/chime.wav.sh|1|@";
    QTest::newRow("directory") << "@/folder" << "" << "beep";
    QTest::newRow("directory named like a wave") << "@/folder.wav" << "" << "beep";
    // A path with a trailing slash or wildcards names no file, so these rows beep.
    QTest::newRow("trailing slash is no file") << "@/notes.txt/" << "" << "beep";
    QTest::newRow("wildcards are taken literally") << "@/*.txt" << "" << "beep";
    QTest::newRow("missing file") << "@/nothing-here" << "" << "beep";
    // Exit commands are matched case-sensitively, so this spelling is taken as a missing file.
    QTest::newRow("lower-case exit command is a file name") << "@shutdown" << "" << "beep";
    QTest::newRow("ELF program") << "@/binary" << "-v" << "program @/binary|-v|@";
    // A leading ~/ is replaced by HOME, which here is the temporary folder.
    QTest::newRow("program in ~/") << "~/run me" << "made by test" << "program @/run me|made,by,test|@";
    QTest::newRow("document in ~/") << "~/notes.txt" << "" << "document @/notes.txt";
    QTest::newRow("~ alone is the home folder") << "~" << "" << "beep";
    // ~ followed by a name is not expanded, so it is looked up literally and missing.
    QTest::newRow("~user is a name") << "~nobody/notes.txt" << "" << "beep";
    // Executable files whose content is no program, including an empty one, are opened as
    // documents.
    QTest::newRow("0755 picture is a document") << "@/photo.jpg" << "-v" << "document @/photo.jpg";
    QTest::newRow("0755 text is a document") << "@/notes 0755.txt" << "" << "document @/notes 0755.txt";
    QTest::newRow("0755 empty file is a document") << "@/empty" << "" << "document @/empty";
    QTest::newRow("script without execute bit is a document")
        << "@/script without x bit.sh" << "" << "document @/script without x bit.sh";
}

// When the launcher refuses, the request is still recorded and a beep follows it. Sound goes
// through the sound backend rather than the launcher, so the wave row is unaffected.
void TestExecuteEntry::refusedRequestsBeep_data()
{
    // As for entries(), with a desktop that refuses to open or start anything.
    QTest::addColumn<QString>("entry");
    QTest::addColumn<QString>("parameters");
    QTest::addColumn<QString>("expected");
    QTest::newRow("document nothing opens") << "@/notes.txt" << "" << "document @/notes.txt; beep";
    QTest::newRow("program that does not start") << "@/run me" << "" << "program @/run me||@; beep";
    QTest::newRow("address nothing opens") << "http://example.org/" << "" << "address http://example.org/; beep";
    QTest::newRow("wave file: the sound backend's own") << "@/bell.wav" << "" << "play @/bell.wav";
}

void TestExecuteEntry::refusedRequestsBeep()
{
    runRow(false);
}

void TestExecuteEntry::entries()
{
    runRow(true);
}

void TestExecuteEntry::runRow(bool desktopWorks)
{
    QFETCH(QString, entry);
    QFETCH(QString, parameters);
    QFETCH(QString, expected);
    // Only a leading @/ marks the folder; other entries such as @shutdown pass unchanged.
    if (entry.startsWith(QLatin1String("@/")))
        entry.replace(0, 1, dir_.path());
    // Every @ in the expectation becomes the folder, then address rows turn the folder back into
    // @, since their @ was literal.
    expected.replace(QLatin1Char('@'), dir_.path());
    if (expected.startsWith(QLatin1String("address")))
        expected.replace(dir_.path(), QStringLiteral("@")); // addresses contain "@" themselves

    FakeSound sound;
    FakeLauncher launcher;
    launcher.succeeds = desktopWorks;
    FakeSessionControl session;
    SessionExit sessionExit(session);
    // ExecuteEntry reports Done even when the desktop refuses or the file is missing, so results
    // are seen only through the fakes.
    QCOMPARE(ExecuteEntry(entry, parameters, {sound, launcher, sessionExit}), ExecuteOutcome::Done);

    // Records are grouped by kind in this fixed order rather than call order, so each row's
    // expected text must follow it.
    QStringList asked;
    for (const QString& a : launcher.addresses)
        asked << QStringLiteral("address ") + a;
    for (const QString& d : launcher.documents)
        asked << QStringLiteral("document ") + d;
    for (const auto& p : launcher.programs)
        asked << QStringLiteral("program %1|%2|%3").arg(p.path, p.arguments.join(QLatin1Char(',')), p.workingDirectory);
    for (const QString& s : sound.played)
        asked << QStringLiteral("play ") + s;
    for (int i = 0; i < sound.beeps; ++i)
        asked << QStringLiteral("beep");
    QCOMPARE(asked.join(QLatin1String("; ")), expected);
    // No entry in these tables may reach the session control.
    QVERIFY(session.calls.isEmpty());
}

void TestExecuteEntry::exitCommands_data()
{
    QTest::addColumn<QString>("entry");
    QTest::addColumn<QString>("call");
    // index is the ExitCommand value of each entry; it is checked against ExitCommandOfEntry and
    // then used to start the same command from the menu path.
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
    FakeLauncher launcher;
    FakeSessionControl session;
    SessionExit sessionExit(session);
    QCOMPARE(ExecuteEntry(entry, QStringLiteral("ignored"), {sound, launcher, sessionExit}),
             ExecuteOutcome::ExitCommandStarted);
    QCOMPARE(session.calls, QStringList{call});
    QCOMPARE(static_cast<int>(*ExitCommandOfEntry(entry)), index);
    // Starting an exit command makes no beep.
    QCOMPARE(sound.beeps, 0);
    // While that one waits for its answer, another is not asked.
    QCOMPARE(ExecuteEntry(entry, QString(), {sound, launcher, sessionExit}), ExecuteOutcome::Done);
    // The second request adds no session call, although it still returns Done.
    QCOMPARE(session.calls.size(), 1);

    // The tray menu's items reach the same operation by number.
    FakeSessionControl menu;
    // A fresh fake isolates the menu path's single call, and the answer callback does nothing
    // here.
    StartExitCommand(menu, static_cast<ExitCommand>(index), [](const ExitAnswer&) {});
    QCOMPARE(menu.calls, QStringList{call});
}

void TestExecuteEntry::exitCommandsNeedTheSessionManager()
{
    // With the session manager unavailable, each exit command returns Done without a session call.
    for (const char* entry : {"@ShutDown", "@ReBoot", "@LogOff"}) {
        FakeSound sound;
        FakeLauncher launcher;
        FakeSessionControl session;
        session.available = false;
        SessionExit sessionExit(session);
        QCOMPARE(ExecuteEntry(QString::fromLatin1(entry), QString(), {sound, launcher, sessionExit}),
                 ExecuteOutcome::Done);
        QVERIFY(session.calls.isEmpty());
        QCOMPARE(sound.beeps, 0); // ignored silently
    }
    // ExitCommandOfEntry needs the exact spelling: a trailing blank or lower case gives no
    // command.
    QVERIFY(!ExitCommandOfEntry(QStringLiteral("@ShutDown ")));
    QVERIFY(!ExitCommandOfEntry(QStringLiteral("@shutdown")));
}

QTEST_GUILESS_MAIN(TestExecuteEntry)
#include "test_executeentry.moc"
