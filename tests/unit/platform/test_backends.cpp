// The plain functions behind the Linux backends: splitting an Execute entry's parameters into arguments,
// the literal file-existence test, the built-in sounds, and starting a program without a shell.
#include "platform/xdg/XdgLauncher.h"
#include "core/EntryArguments.h"
#include "platform/pulse/PulseSound.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QUrl>
#include <QtTest>

#include <algorithm>
#include <cmath>

#include <sys/stat.h>
#include <sys/types.h>

using namespace horalume;

namespace {

// Returns true only when the file opened and every byte was written. Called with the default it
// makes a one-byte file. Called with an empty array it makes an empty file, because writing zero
// bytes matches a size of zero.
bool WriteFile(const QString& path, const QByteArray& bytes = "x")
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

// Gives the largest absolute sample, or 0 for an empty vector. Each sample is widened to int
// before std::abs, so -32768 gives 32768 instead of overflowing qint16.
int Peak(const std::vector<qint16>& frames)
{
    int peak = 0;
    for (qint16 s : frames)
        peak = std::max(peak, std::abs(static_cast<int>(s)));
    return peak;
}

// Counts sign changes: twice the frequency times the length, for a clean tone.
int ZeroCrossings(const std::vector<qint16>& frames)
{
    // Zero counts as non-negative, so only a move across the negative boundary counts. For
    // example, {3, -1, 0, 2} gives 2 crossings.
    int n = 0;
    for (std::size_t i = 1; i < frames.size(); ++i)
        if ((frames[i - 1] < 0) != (frames[i] < 0))
            ++n;
    return n;
}

} // namespace

// Each `_data` slot fills named columns row by row. QtTest then runs the slot of the same name
// once per row, and QFETCH reads that row's values.
class TestBackends : public QObject {
    Q_OBJECT
private slots:
    void splitParameters_data();
    void splitParameters();

    void entryFileExists_data();
    void entryFileExists();
    void entryFileExistsTakesRelativeNamesFromTheWorkingFolder();
    void homeExpanded_data();
    void homeExpanded();

    void toneHasItsLengthPitchAndSoftEdges_data();
    void toneHasItsLengthPitchAndSoftEdges();
    void builtInSoundsAreAudibleAndDistinct();
    void degenerateTonesAreEmpty();
    void soundFilesOfEveryInstalledFormat();

    void startProgramPassesArgumentsLiterally();
    void openAddressRefusesTextThatIsNoAddress_data();
    void openAddressRefusesTextThatIsNoAddress();
    void watchedPageHearsTheOpenersVerdict_data();
    void watchedPageHearsTheOpenersVerdict();
};

void TestBackends::splitParameters_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("arguments");
    QTest::newRow("empty") << "" << QStringList{};
    QTest::newRow("only blanks") << "   \t " << QStringList{};
    QTest::newRow("one word") << "-v" << QStringList{"-v"};
    QTest::newRow("words") << "a b c" << QStringList{"a", "b", "c"};
    QTest::newRow("runs of blanks and tabs") << "  a \t  b  " << QStringList{"a", "b"};
    QTest::newRow("quotes group words") << "\"my file.txt\" -q" << QStringList{"my file.txt", "-q"};
    QTest::newRow("quotes inside a word") << "--name=\"Big Ben\"" << QStringList{"--name=Big Ben"};
    // The QProcess rule: a pair of quotes with nothing between them gives no argument at all.
    QTest::newRow("quoted nothing is no argument") << "a \"\" b" << QStringList{"a", "b"};
    // Each run of three quotes inside a quoted part yields one literal quote, so the second
    // argument keeps its quotes around hi.
    QTest::newRow("triple quote is a literal quote") << "say \"\"\"hi\"\"\"" << QStringList{"say", "\"hi\""};
    QTest::newRow("unterminated quote runs to the end") << "\"a b" << QStringList{"a b"};
    QTest::newRow("single quotes are ordinary") << "'a b'" << QStringList{"'a", "b'"};
    // The backslash does not escape the quote that follows it. That quote opens a quoted part that
    // holds nothing, so the last argument is a lone backslash.
    QTest::newRow("backslashes kept") << "C:\\Temp\\x.txt \\\"" << QStringList{"C:\\Temp\\x.txt", "\\"};
    // Shell characters such as $, ;, |, backticks, * and > come back as ordinary words, split only
    // at blanks.
    QTest::newRow("no shell: variables and operators stay text")
        << "$HOME; rm -rf * | `id` > out" << QStringList{"$HOME;", "rm", "-rf", "*", "|", "`id`", ">", "out"};
    QTest::newRow("non-ASCII") << "Grüße \"Zoë Ä\"" << QStringList{"Grüße", "Zoë Ä"};
}

void TestBackends::splitParameters()
{
    QFETCH(QString, text);
    QFETCH(QStringList, arguments);
    // QCOMPARE on lists checks both the count and the order of the arguments.
    QCOMPARE(SplitParameters(text), arguments);
}

// A row counts as existing only for a regular file, reached directly or through a link. Folders,
// fifos, dangling links and paths that pass through a file all give false.
void TestBackends::entryFileExists_data()
{
    // Paths are relative to a fixture folder built in the test body.
    QTest::addColumn<QString>("path");
    QTest::addColumn<bool>("exists");
    QTest::newRow("regular file") << "alarm.wav" << true;
    QTest::newRow("empty file") << "empty.txt" << true;
    QTest::newRow("hidden file") << ".hidden.wav" << true;
    QTest::newRow("name with blanks and non-ASCII") << "Grüße an alle.wav" << true;
    QTest::newRow("missing") << "missing.wav" << false;
    QTest::newRow("case matters") << "ALARM.wav" << false;
    QTest::newRow("directory") << "folder" << false;
    QTest::newRow("directory named like a sound") << "sounds.wav" << false;
    QTest::newRow("file with a trailing slash") << "alarm.wav/" << false;
    QTest::newRow("star is no wildcard") << "*.wav" << false;
    QTest::newRow("question mark is no wildcard") << "alarm.wa?" << false;
    QTest::newRow("bracket is no wildcard") << "alarm.wa[v]" << false;
    // The folder "literal" holds a file whose name really is *.wav, so the star is matched only as
    // a literal character.
    QTest::newRow("file literally named with a star") << "literal/*.wav" << true;
    QTest::newRow("link to a file") << "link-to-file" << true;
    QTest::newRow("link to a folder") << "link-to-folder" << false;
    QTest::newRow("dangling link") << "dangling" << false;
    QTest::newRow("fifo") << "pipe" << false;
    QTest::newRow("through a file as folder") << "alarm.wav/x" << false;
}

void TestBackends::entryFileExists()
{
    QFETCH(QString, path);
    QFETCH(bool, exists);
    // Each row rebuilds the whole fixture in a fresh temporary folder, which is removed when dir
    // goes out of scope, so rows share no files.
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString root = dir.path() + QLatin1Char('/');
    QVERIFY(WriteFile(root + "alarm.wav"));
    QVERIFY(WriteFile(root + "empty.txt", QByteArray()));
    QVERIFY(WriteFile(root + ".hidden.wav"));
    QVERIFY(WriteFile(root + QStringLiteral("Grüße an alle.wav")));
    QVERIFY(QDir(root).mkpath("folder"));
    QVERIFY(QDir(root).mkpath("sounds.wav"));
    QVERIFY(QDir(root).mkpath("literal"));
    QVERIFY(WriteFile(root + "literal/*.wav"));
    QVERIFY(QFile::link(root + "alarm.wav", root + "link-to-file"));
    QVERIFY(QFile::link(root + "folder", root + "link-to-folder"));
    QVERIFY(QFile::link(root + "gone.wav", root + "dangling"));
    // mkfifo returns 0 on success. The pipe gets owner read and write permissions.
    QCOMPARE(::mkfifo(QFile::encodeName(root + "pipe").constData(), 0600), 0);

    // root already ends with a slash, so a row path such as "alarm.wav/" becomes ".../alarm.wav/"
    // unchanged.
    QCOMPARE(EntryFileExists(root + path), exists);
}

void TestBackends::entryFileExistsTakesRelativeNamesFromTheWorkingFolder()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    QVERIFY(WriteFile(dir.path() + "/here.wav"));
    // The working folder is put back before any check runs. A failing QVERIFY returns early, and
    // without this the process would be left inside a folder that is about to be deleted.
    const QString before = QDir::currentPath();
    QVERIFY(QDir::setCurrent(dir.path()));
    const bool relative = EntryFileExists("here.wav");
    const bool dotted = EntryFileExists("./here.wav");
    QVERIFY(QDir::setCurrent(before));
    QVERIFY(relative);
    QVERIFY(dotted);
    // An empty name never counts as an existing file.
    QVERIFY(!EntryFileExists(QString()));
}

void TestBackends::homeExpanded_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("expanded"); // "H" stands for the home folder
    QTest::newRow("tilde alone") << "~" << "H";
    QTest::newRow("tilde slash") << "~/pic.png" << "H/pic.png";
    QTest::newRow("other user's home stays") << "~nobody/pic.png" << "~nobody/pic.png";
    QTest::newRow("tilde inside") << "/tmp/~/x" << "/tmp/~/x";
    QTest::newRow("absolute") << "/tmp/x" << "/tmp/x";
    QTest::newRow("empty") << "" << "";
}

void TestBackends::homeExpanded()
{
    QFETCH(QString, path);
    QFETCH(QString, expanded);
    // Only the first character is replaced, so "H/pic.png" becomes the home path plus "/pic.png".
    // Rows like "~nobody/pic.png" and "" do not start with H and are compared as written.
    if (expanded.startsWith(QLatin1Char('H')))
        expanded.replace(0, 1, QDir::homePath());
    QCOMPARE(HomeExpanded(path), expanded);
}

void TestBackends::toneHasItsLengthPitchAndSoftEdges_data()
{
    QTest::addColumn<double>("frequency");
    QTest::addColumn<int>("milliseconds");
    QTest::addColumn<int>("rate");
    QTest::addColumn<double>("peak");
    // Each row is a frequency in Hz, a length in milliseconds, a sample rate, and a peak given as
    // a fraction of full scale (32767).
    QTest::newRow("default sound") << 587.33 << 300 << 44100 << 0.35;
    QTest::newRow("beep") << 1046.5 << 120 << 44100 << 0.35;
    QTest::newRow("other rate") << 440.0 << 250 << 48000 << 0.5;
    QTest::newRow("full scale") << 1000.0 << 100 << 22050 << 1.0;
}

void TestBackends::toneHasItsLengthPitchAndSoftEdges()
{
    QFETCH(double, frequency);
    QFETCH(int, milliseconds);
    QFETCH(int, rate);
    QFETCH(double, peak);
    const std::vector<qint16> tone = SynthesizeTone(frequency, milliseconds, rate, peak);
    // The expected frame count is milliseconds times rate divided by 1000, using integer division.
    // For example, 300 ms at 44100 gives 13230. The product is formed in long long.
    QCOMPARE(static_cast<long long>(tone.size()), static_cast<long long>(milliseconds) * rate / 1000);
    // Audible, and never louder than asked (no clipping, no overflow wrapping to the other sign).
    const int loudest = Peak(tone);
    // For the default sound, the limit is lround(0.35 * 32767) = 11468.
    QVERIFY2(loudest <= std::lround(peak * 32767.0), qPrintable(QString::number(loudest)));
    // The loudest sample must reach at least 60% of the asked peak, about 6880 for the default
    // sound.
    QVERIFY2(loudest >= peak * 32767.0 * 0.6, qPrintable(QString::number(loudest)));
    // Starts and ends at silence: no click.
    QVERIFY(std::abs(tone.front()) < 0.02 * 32767);
    QVERIFY(std::abs(tone.back()) < 0.02 * 32767);
    // The pitch asked for: sign changes come at twice the frequency (within a few for the edges).
    const double expected = 2.0 * frequency * milliseconds / 1000.0;
    QVERIFY2(std::abs(ZeroCrossings(tone) - expected) <= 4,
             qPrintable(QStringLiteral("%1 crossings, expected %2").arg(ZeroCrossings(tone)).arg(expected)));
}

void TestBackends::builtInSoundsAreAudibleAndDistinct()
{
    const std::vector<qint16> fallback = DefaultSoundFrames();
    const std::vector<qint16> beep = BeepFrames();
    // The fallback must last exactly 300 ms at the built-in rate.
    QCOMPARE(static_cast<int>(fallback.size()), kBuiltInRate * 300 / 1000);
    QVERIFY(beep.size() < fallback.size());
    QVERIFY(Peak(fallback) > 0.2 * 32767 && Peak(fallback) < 0.5 * 32767);
    QVERIFY(Peak(beep) > 0.2 * 32767 && Peak(beep) < 0.5 * 32767);
    // Different pitches, so the two can be told apart by ear.
    const double fallbackHz = ZeroCrossings(fallback) / 2.0 / 0.3;
    const double beepHz = ZeroCrossings(beep) / 2.0 / 0.12;
    // The beep's estimated pitch must be more than 1.4 times the fallback's.
    QVERIFY2(beepHz > fallbackHz * 1.4, qPrintable(QStringLiteral("%1 Hz vs %2 Hz").arg(beepHz).arg(fallbackHz)));
}

void TestBackends::soundFilesOfEveryInstalledFormat()
{
    // What the alarm dialog's file chooser offers: every format the installed sound library reads.
    const QStringList installed = SoundFileExtensions();
    // Each of the four extensions must be listed in lower case without a dot. Any one missing
    // fails the test and names that extension.
    for (const char* extension : {"wav", "flac", "ogg", "opus"})
        QVERIFY2(installed.contains(QLatin1String(extension)), extension);
    // raw must not be offered.
    QVERIFY(!installed.contains(QStringLiteral("raw")));
}

void TestBackends::degenerateTonesAreEmpty()
{
    // A zero or negative length or a zero rate gives no frames at all, rather than a short or
    // garbage tone.
    QVERIFY(SynthesizeTone(440.0, 0, 44100, 0.5).empty());
    QVERIFY(SynthesizeTone(440.0, -5, 44100, 0.5).empty());
    QVERIFY(SynthesizeTone(440.0, 100, 0, 0.5).empty());
    // A peak outside 0..1 is held to full scale, never wrapped around.
    const std::vector<qint16> loud = SynthesizeTone(440.0, 50, 44100, 7.0);
    QVERIFY(Peak(loud) <= 32767);
    // A peak of 7.0 must still reach over 26000, about 79% of full scale, so clamping does not
    // silence the tone.
    QVERIFY(Peak(loud) > 26000);
}

void TestBackends::startProgramPassesArgumentsLiterally()
{
    // A script named "true" in our working folder: a program path without a slash must start this very
    // file, not /usr/bin/true from $PATH. It writes its arguments, one a line, and its working folder.
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    QVERIFY(QDir(dir.path()).mkpath("work"));
    const QString out = dir.path() + "/out.txt";
    // The script writes to out.txt.part and then renames it. out.txt therefore appears only when
    // it is complete, and the wait at the end never reads a half-written file. The first line it
    // writes is its working folder, from pwd.
    const QByteArray script = "#!/bin/sh\n"
                              "pwd > \"" + QFile::encodeName(out) + ".part\"\n"
                              "for a in \"$@\"; do printf '%s\\n' \"$a\" >> \"" + QFile::encodeName(out) + ".part\"; done\n"
                              "mv \"" + QFile::encodeName(out) + ".part\" \"" + QFile::encodeName(out) + "\"\n";
    QVERIFY(WriteFile(dir.path() + "/true", script));
    // Owner execute permission is needed for the script to be started at all.
    QVERIFY(QFile::setPermissions(dir.path() + "/true", QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));

    const QString before = QDir::currentPath();
    QVERIFY(QDir::setCurrent(dir.path()));
    // SplitParameters yields "two words", "$HOME", ";id", "`id`" and "*". Each must reach the
    // script unchanged.
    const QStringList arguments = SplitParameters("\"two words\" $HOME ;id `id` *");
    const bool started = CreateXdgLauncher()->startProgram("true", arguments, dir.path() + "/work");
    QVERIFY(QDir::setCurrent(before));
    QVERIFY(started);

    // Polls while running the event loop, for up to 10 seconds, because the program is started
    // without waiting for it.
    QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(out), 10000);
    QFile f(out);
    QVERIFY(f.open(QIODevice::ReadOnly));
    const QStringList lines = QString::fromLocal8Bit(f.readAll()).split('\n', Qt::SkipEmptyParts);
    // The first line must equal the work folder in canonical form, followed by the five arguments
    // in order.
    QCOMPARE(lines, QStringList({QDir(dir.path() + "/work").canonicalPath(), "two words", "$HOME", ";id", "`id`", "*"}));
}

void TestBackends::openAddressRefusesTextThatIsNoAddress_data()
{
    QTest::addColumn<QString>("text");
    QTest::newRow("empty") << "";
    QTest::newRow("no scheme") << "just some words";
    // A host name without a scheme is refused like plain text.
    QTest::newRow("bare host") << "example.com";
}

void TestBackends::openAddressRefusesTextThatIsNoAddress()
{
    // Refused before anything is handed to the desktop, so this opens nothing.
    QFETCH(QString, text);
    QVERIFY(!CreateXdgLauncher()->openAddress(text));
}

void TestBackends::watchedPageHearsTheOpenersVerdict_data()
{
    QTest::addColumn<int>("exitCode");
    // topic selects openAddressWatched with a file URL plus fragment; otherwise
    // openDocumentWatched with the plain path. reported says whether the failure callback must
    // run.
    QTest::addColumn<bool>("topic");
    QTest::addColumn<bool>("reported");
    // xdg-open's exit statuses: 3 no program to open it with (no browser installed), 4 the program failed.
    QTest::newRow("no browser, page") << 3 << false << true;
    QTest::newRow("no browser, topic") << 3 << true << true;
    QTest::newRow("browser failed") << 4 << true << true;
    // Exit status 0 means the page was shown, so no failure is reported.
    QTest::newRow("shown") << 0 << true << false;
}

void TestBackends::watchedPageHearsTheOpenersVerdict()
{
    // A stand-in xdg-open, the only one on $PATH: it writes what it was asked to open and ends as told.
    QFETCH(int, exitCode);
    QFETCH(bool, topic);
    QFETCH(bool, reported);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString page = dir.path() + "/horlum.html";
    QVERIFY(WriteFile(page));
    const QByteArray out = QFile::encodeName(dir.path() + "/asked.txt");
    // mv is called by its absolute path because PATH is about to hold only the temporary folder. A
    // bare mv would not be found there.
    const QByteArray script = "#!/bin/sh\nprintf '%s' \"$1\" > \"" + out + ".part\"\n/bin/mv \"" + out + ".part\" \"" + out
        + "\"\nexit " + QByteArray::number(exitCode) + "\n";
    QVERIFY(WriteFile(dir.path() + "/xdg-open", script));
    QVERIFY(QFile::setPermissions(dir.path() + "/xdg-open", QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
    const QByteArray path = qgetenv("PATH");
    // With PATH holding only this folder, the lookup of xdg-open finds the script written here.
    // PATH is restored before the first check, so a failing check cannot leave it changed.
    qputenv("PATH", QFile::encodeName(dir.path()));
    int failures = 0;
    const QString address = QUrl::fromLocalFile(page).toString() + "#AlarmSettings";
    auto launcher = CreateXdgLauncher();
    const bool handed = topic ? launcher->openAddressWatched(address, [&failures] { ++failures; })
                              : launcher->openDocumentWatched(page, [&failures] { ++failures; });
    qputenv("PATH", path);
    QVERIFY(handed);
    QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(QFile::decodeName(out)), 10000);
    QFile asked(QFile::decodeName(out));
    QVERIFY(asked.open(QIODevice::ReadOnly));
    // A topic hands the opener the full address, fragment included. A document hands it the page's
    // file URL, not the bare path.
    QCOMPARE(QString::fromUtf8(asked.readAll()), topic ? address : QUrl::fromLocalFile(page).toString());
    if (reported) {
        // The callback must run exactly once within 10 seconds.
        QTRY_COMPARE_WITH_TIMEOUT(failures, 1, 10000);
    } else {
        // The opener has written its file and ends at once; its verdict arrives within this.
        QTest::qWait(1000);
        QCOMPARE(failures, 0);
    }
}

// Builds a main that creates the application object and runs every private slot of TestBackends,
// once per data row where a `_data` slot exists.
QTEST_MAIN(TestBackends)
#include "test_backends.moc"
