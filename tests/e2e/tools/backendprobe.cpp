// Drives the sound and session backends from the command line, so the end-to-end tests can check them
// against a real sound server and a logind on a private bus.
//
//   backendprobe sinks              prints the sink count
//   backendprobe play <file>        plays the file, prints the milliseconds until it had ended
//   backendprobe beep               plays the beep, prints the milliseconds until it had ended
//   backendprobe exit-available     prints true or false
//   backendprobe logoff|reboot|poweroff   prints the result, true or false
#include "platform/logind/LogindSession.h"
#include "platform/pulse/PulseSound.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QThread>

#include <cstdio>
#include <cstring>

using namespace horalume;

namespace {

int Usage()
{
    std::fprintf(stderr, "usage: backendprobe sinks | play <file> | beep | exit-available | logoff | reboot | poweroff\n");
    return 2;
}

int PrintBool(bool value)
{
    std::printf("%s\n", value ? "true" : "false");
    return 0;
}

// Asks for an exit command and waits for the answer; the refusal's reason goes to standard error.
int PrintAnswer(void (SessionControl::*command)(ExitAnswerHandler), SessionControl& session)
{
    QEventLoop loop;
    ExitAnswer answer;
    (session.*command)([&](const ExitAnswer& a) {
        answer = a;
        loop.quit();
    });
    loop.exec();
    if (!answer.accepted)
        std::fprintf(stderr, "%s\n", qPrintable(answer.reason));
    return PrintBool(answer.accepted);
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    if (argc < 2)
        return Usage();
    const char* command = argv[1];

    if (!std::strcmp(command, "sinks") && argc == 2) {
        std::printf("%d\n", CreatePulseSound()->deviceCount());
        return 0;
    }
    if ((!std::strcmp(command, "play") && argc == 3) || (!std::strcmp(command, "beep") && argc == 2)) {
        auto sound = CreatePulseSound();
        QElapsedTimer timer;
        timer.start();
        const SoundId id = argc == 3 ? sound->play(QString::fromLocal8Bit(argv[2])) : sound->beep();
        while (sound->isPlaying(id))
            QThread::msleep(5);
        std::printf("%lld\n", static_cast<long long>(timer.elapsed()));
        return 0;
    }

    auto session = CreateLogindSession();
    if (!std::strcmp(command, "exit-available") && argc == 2)
        return PrintBool(session->exitCommandsAvailable());
    if (!std::strcmp(command, "logoff") && argc == 2)
        return PrintAnswer(&SessionControl::logOff, *session);
    if (!std::strcmp(command, "reboot") && argc == 2)
        return PrintAnswer(&SessionControl::reboot, *session);
    if (!std::strcmp(command, "poweroff") && argc == 2)
        return PrintAnswer(&SessionControl::powerOff, *session);
    return Usage();
}
