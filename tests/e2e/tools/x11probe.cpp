// Drives the X11 window system from the command line, for the end-to-end tests.
//
//   x11probe <command> [arguments]      one command
//   x11probe -                          commands from standard input, one a line, fields separated by tabs,
//                                       one answer line each (so kept titles live across commands)
//
// Commands: active | class ID | title ID | facts ID | kind ID | settitle ID TEXT | giveback ID |
//           under-pointer | cursor | warp X Y | activate ID | connected | roundtrips | kept |
//           break-connection | follow-changes | changes |
//           gone-test ID | tick-bench ID N | switch-bench ID1 ID2 N | giveback-bench ID N
// Answers are UTF-8; a backslash, tab or newline in a text is written as \\, \t or \n.
#include "platform/x11/X11WindowSystem.h"

#include <QElapsedTimer>
#include <QStringList>

#include <dirent.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>

#include <cstdio>
#include <ctime>
#include <iostream>
#include <string>
#include <utility>

using horalume::WindowId;
using horalume::X11WindowSystem;

namespace {

QString Escaped(QString text)
{
    text.replace(QLatin1Char('\\'), QLatin1String("\\\\"));
    text.replace(QLatin1Char('\t'), QLatin1String("\\t"));
    text.replace(QLatin1Char('\n'), QLatin1String("\\n"));
    return text;
}

WindowId ParseId(const QString& text, bool* ok)
{
    return text.startsWith(QLatin1String("0x")) ? text.mid(2).toUInt(ok, 16) : text.toUInt(ok, 10);
}

// Every operation on a window that no longer exists: reads are 0 or empty, writes change nothing, and
// nothing stays kept about it (not even what an earlier write kept).
QString GoneTest(X11WindowSystem& windows, WindowId window)
{
    QStringList faults;
    if (!windows.className(window).isEmpty())
        faults << QStringLiteral("class");
    if (!windows.title(window).isEmpty())
        faults << QStringLiteral("title");
    if (windows.isNeverStampedKind(window))
        faults << QStringLiteral("kind");
    const horalume::WindowFacts facts = windows.facts(window);
    if (!facts.className.isEmpty() || !facts.title.isEmpty() || facts.neverStamped)
        faults << QStringLiteral("facts");
    windows.setTitle(window, QStringLiteral("written to a window that is gone"));
    windows.giveTitleBack(window);
    windows.activate(window);
    if (!windows.title(window).isEmpty())
        faults << QStringLiteral("title after writes");
    if (windows.keepsTitleOf(window))
        faults << QStringLiteral("kept");
    if (!windows.isConnected())
        faults << QStringLiteral("disconnected");
    return faults.isEmpty() ? QStringLiteral("gone ok") : QStringLiteral("gone FAIL ") + faults.join(u',');
}

// Breaks this process's connections as a failing network or a server that drops the client would: every
// socket of the process (the X connection is the only one) is shut down. Returns how many.
int BreakConnections()
{
    int broken = 0;
    DIR* descriptors = opendir("/proc/self/fd");
    if (!descriptors)
        return 0;
    while (const dirent* entry = readdir(descriptors)) {
        char target[64] = {};
        const std::string path = std::string("/proc/self/fd/") + entry->d_name;
        if (readlink(path.c_str(), target, sizeof target - 1) <= 0 || std::strncmp(target, "socket:", 7) != 0)
            continue;
        if (::shutdown(std::atoi(entry->d_name), SHUT_RDWR) == 0)
            ++broken;
    }
    closedir(descriptors);
    return broken;
}

// Round trips, time and processor time per tick since the counts given.
QString Report(X11WindowSystem& windows, quint64 tripsBefore, const QElapsedTimer& timer, std::clock_t cpuBefore,
               int ticks)
{
    const qint64 nanoseconds = timer.nsecsElapsed();
    const double cpuMicroseconds = double(std::clock() - cpuBefore) * 1e6 / CLOCKS_PER_SEC;
    return QStringLiteral("roundtrips_per_tick=%1 us_per_tick=%2 cpu_us_per_tick=%3")
        .arg(double(windows.roundTrips() - tripsBefore) / ticks, 0, 'f', 2)
        .arg(double(nanoseconds) / 1000.0 / ticks, 0, 'f', 1)
        .arg(cpuMicroseconds / ticks, 0, 'f', 1);
}

// The title clock's tick, n times: active window, its facts, the new title. Reports the round trips, the
// time per tick (waiting for the server included) and the processor time this process spent, then gives
// the title back.
QString TickBench(X11WindowSystem& windows, WindowId window, int ticks)
{
    const QString base = windows.facts(window).title;
    const quint64 before = windows.roundTrips();
    QElapsedTimer timer;
    timer.start();
    const std::clock_t cpuBefore = std::clock();
    for (int i = 0; i < ticks; ++i) {
        const WindowId active = windows.activeWindow();
        const horalume::WindowFacts facts = windows.facts(window);
        Q_UNUSED(active);
        Q_UNUSED(facts);
        windows.setTitle(window, base + QStringLiteral("   %1").arg(i % 60, 2, 10, QLatin1Char('0')));
    }
    const QString report = Report(windows, before, timer, cpuBefore, ticks);
    windows.giveTitleBack(window);
    return report;
}

// Ticks of the title clock in its other states, n times, reported like TickBench:
// - switching: the stamped window changes at every tick between `first` and `second` (read the new one,
//   give the old one its title back, stamp the new one);
// - giving back: no window may be stamped, so the last stamped one gets its title back at every tick.
QString SwitchBench(X11WindowSystem& windows, WindowId first, WindowId second, int ticks)
{
    const QString firstTitle = windows.title(first);
    const QString secondTitle = windows.title(second);
    windows.setTitle(first, firstTitle + QStringLiteral("   00"));
    const quint64 before = windows.roundTrips();
    QElapsedTimer timer;
    timer.start();
    const std::clock_t cpuBefore = std::clock();
    for (int i = 1; i <= ticks; ++i) {
        const bool toSecond = i % 2 == 1;
        const WindowId now = toSecond ? second : first;
        const WindowId previous = toSecond ? first : second;
        windows.activeWindow();
        const horalume::WindowFacts facts = windows.facts(now);
        windows.giveTitleBack(previous);
        windows.setTitle(now, facts.title + QStringLiteral("   %1").arg(i % 60, 2, 10, QLatin1Char('0')));
    }
    const QString report = Report(windows, before, timer, cpuBefore, ticks);
    windows.giveTitleBack(first);
    windows.giveTitleBack(second);
    return report;
}

QString GiveBackBench(X11WindowSystem& windows, WindowId window, int ticks)
{
    const QString saved = windows.title(window);
    windows.setTitle(window, saved + QStringLiteral("   00"));
    const quint64 before = windows.roundTrips();
    QElapsedTimer timer;
    timer.start();
    const std::clock_t cpuBefore = std::clock();
    for (int i = 0; i < ticks; ++i) {
        const WindowId active = windows.activeWindow();
        windows.facts(active);
        windows.giveTitleBack(window);
    }
    return Report(windows, before, timer, cpuBefore, ticks);
}

// Takes what the window system reports once asked to follow changes, as the title clock does.
class ChangeRecorder : public horalume::WindowChangeHandler {
public:
    void activeWindowChanged() override {}
    void titleChanged(WindowId window, const QString& title, bool) override
    {
        reports << QString::number(window) + u'=' + Escaped(title);
    }
    void windowClosed(WindowId window) override { reports << QString::number(window) + QStringLiteral(" closed"); }
    void displayLost() override { reports << QStringLiteral("display lost"); }

    QStringList reports;
};

ChangeRecorder changeRecorder;

// Runs one command; false with a message for a command it does not know or bad arguments.
bool Run(X11WindowSystem& windows, const QStringList& words, QString* answer)
{
    if (words.isEmpty()) {
        *answer = QStringLiteral("usage: empty command");
        return false;
    }
    const QString& command = words[0];
    const auto id = [&](int index, WindowId* window) {
        bool ok = false;
        if (words.size() > index)
            *window = ParseId(words[index], &ok);
        return ok;
    };
    WindowId window = 0;
    if (command == QLatin1String("active")) {
        *answer = QString::number(windows.activeWindow());
    } else if (command == QLatin1String("class") && id(1, &window)) {
        *answer = Escaped(windows.className(window));
    } else if (command == QLatin1String("title") && id(1, &window)) {
        *answer = Escaped(windows.title(window));
    } else if (command == QLatin1String("facts") && id(1, &window)) {
        const horalume::WindowFacts facts = windows.facts(window);
        *answer = Escaped(facts.className) + u'\t' + Escaped(facts.title) + u'\t'
            + QString::number(facts.neverStamped ? 1 : 0);
    } else if (command == QLatin1String("kind") && id(1, &window)) {
        *answer = windows.isNeverStampedKind(window) ? QStringLiteral("never") : QStringLiteral("normal");
    } else if (command == QLatin1String("settitle") && id(1, &window) && words.size() == 3) {
        windows.setTitle(window, words[2]);
        *answer = QStringLiteral("ok");
    } else if (command == QLatin1String("giveback") && id(1, &window) && words.size() == 2) {
        windows.giveTitleBack(window);
        *answer = QStringLiteral("ok");
    } else if (command == QLatin1String("break-connection")) {
        *answer = QString::number(BreakConnections());
    } else if (command == QLatin1String("under-pointer")) {
        *answer = QString::number(windows.windowUnderPointer());
    } else if (command == QLatin1String("cursor")) {
        const QPoint p = windows.cursorPosition();
        *answer = QStringLiteral("%1 %2").arg(p.x()).arg(p.y());
    } else if (command == QLatin1String("warp") && words.size() == 3) {
        windows.setCursorPosition(QPoint(words[1].toInt(), words[2].toInt()));
        *answer = QStringLiteral("ok");
    } else if (command == QLatin1String("activate") && id(1, &window)) {
        windows.activate(window);
        *answer = QStringLiteral("ok");
    } else if (command == QLatin1String("follow-changes")) {
        windows.setChangeHandler(&changeRecorder);
        *answer = QStringLiteral("ok");
    } else if (command == QLatin1String("changes")) {
        windows.reportWindowChanges();
        *answer = std::exchange(changeRecorder.reports, {}).join(u' ');
    } else if (command == QLatin1String("connected")) {
        *answer = windows.isConnected() ? QStringLiteral("1") : QStringLiteral("0");
    } else if (command == QLatin1String("roundtrips")) {
        *answer = QString::number(windows.roundTrips());
    } else if (command == QLatin1String("kept")) {
        *answer = QString::number(windows.keptTitleCount());
    } else if (command == QLatin1String("gone-test") && id(1, &window)) {
        *answer = GoneTest(windows, window);
    } else if (command == QLatin1String("tick-bench") && id(1, &window) && words.size() == 3
               && words[2].toInt() > 0) {
        *answer = TickBench(windows, window, words[2].toInt());
    } else if (command == QLatin1String("switch-bench") && id(1, &window) && words.size() == 4
               && words[3].toInt() > 0) {
        WindowId second = 0;
        if (!id(2, &second)) {
            *answer = QStringLiteral("usage: switch-bench ID1 ID2 N");
            return false;
        }
        *answer = SwitchBench(windows, window, second, words[3].toInt());
    } else if (command == QLatin1String("giveback-bench") && id(1, &window) && words.size() == 3
               && words[2].toInt() > 0) {
        *answer = GiveBackBench(windows, window, words[2].toInt());
    } else {
        *answer = QStringLiteral("usage: unknown command or bad arguments: ") + words.join(u' ');
        return false;
    }
    // No event loop here to finish a give-back later: each command's are complete when it is answered.
    windows.finishGivingBack();
    return true;
}

void Answer(const QString& text)
{
    const QByteArray bytes = text.toUtf8();
    std::fwrite(bytes.constData(), 1, bytes.size(), stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
}

} // namespace

int main(int argc, char** argv)
{
    QStringList arguments;
    for (int i = 1; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    if (arguments.isEmpty()) {
        std::fputs("usage: x11probe <command> [arguments] | x11probe -\n", stderr);
        return 2;
    }
    std::unique_ptr<X11WindowSystem> windows = X11WindowSystem::connect();
    if (!windows) {
        std::fputs("x11probe: cannot open the X display\n", stderr);
        return 3;
    }
    QString answer;
    if (arguments.size() == 1 && arguments[0] == QLatin1String("-")) {
        std::string line;
        while (std::getline(std::cin, line)) {
            const QStringList words = QString::fromUtf8(line.data(), qsizetype(line.size())).split(u'\t');
            Run(*windows, words, &answer);
            Answer(answer);
        }
        return 0;
    }
    if (!Run(*windows, arguments, &answer)) {
        std::fputs(answer.toUtf8().constData(), stderr);
        std::fputc('\n', stderr);
        return 2;
    }
    Answer(answer);
    return 0;
}
