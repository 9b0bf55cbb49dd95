/*
 * Answers the command-line requests meant for a running Horlum. It parses the arguments again once
 * translations are loaded, prints help or the version itself, and sends every other command to the
 * running copy as a named method call through CallRunningCopy. Each answer becomes an exit status.
 * A missing copy or a refusal is printed to standard error with the program's prefix, while
 * results such as the next alarm go to standard output.
 */
#include "programs/HorlumCommands.h"

#include "platform/dbus/ControlClient.h"
#include "ui/ProjectInfo.h"
#include "ui/Translations.h"

#include <QCoreApplication>
#include <QDateTime>

#include <cstdio>

namespace horalume {

namespace {


// Text is written in the locale's encoding and flushed at once, so messages on stdout and stderr
// appear in the order they were printed.
void Print(std::FILE* stream, const QString& text)
{
    const QByteArray bytes = text.toLocal8Bit();
    std::fwrite(bytes.constData(), 1, std::size_t(bytes.size()), stream);
    std::fflush(stream);
}

// Uses the same prefix as a parse error; callers return its FailedStatus as their own.
int Failed(const QString& message)
{
    Print(stderr, QStringLiteral("Horlum: %1\n").arg(message));
    return FailedStatus;
}

// The running copy's refusal in the user's language when it is one of its own, else as it came.
QString RefusalText(const ControlAnswer& answer)
{
    if (answer.errorName == QLatin1String("org.horalume.Horlum.Error.Suspended"))
        return QCoreApplication::translate("ControlCommandLine",
                                           "The clock is suspended while the preferences are open.");
    if (answer.errorName == QLatin1String("org.horalume.Horlum.Error.NotReady"))
        return QCoreApplication::translate("ControlCommandLine",
                                           "Horalume is starting or ending; try again in a moment.");
    if (answer.errorName == QLatin1String("org.horalume.Horlum.Error.WriteFailed"))
        return QCoreApplication::translate("ControlCommandLine",
                                           "The settings file refused the change; the alarm stays as it was.");
    // An unknown error shows its message, or its name when the message is empty.
    return answer.errorMessage.isEmpty() ? answer.errorName : answer.errorMessage;
}

// The running copy's answer, or the status to end with when there is none.
int Ask(const QString& method, const QVariantList& arguments, QVariantList* values = nullptr)
{
    const ControlAnswer answer = CallRunningCopy(method, arguments);
    // Only Done hands values back; the other two statuses print why and end with FailedStatus.
    switch (answer.status) {
    case ControlAnswer::Status::NotRunning:
        return Failed(QCoreApplication::translate("ControlCommandLine", "Horalume is not running."));
    case ControlAnswer::Status::Refused:
        return Failed(RefusalText(answer));
    case ControlAnswer::Status::Done:
        break;
    }
    // Callers that need no values pass null and get the status alone.
    if (values)
        *values = answer.values;
    return DoneStatus;
}

// A request to open a window: done, or held by a window that is open already.
int AskForWindow(const QString& method, const QVariantList& arguments)
{
    QVariantList values;
    if (const int status = Ask(method, arguments, &values); status != DoneStatus)
        return status;
    // The first value says whether a window opened; any other word means an open window took the
    // request, and the second value names it in the message.
    if (values.value(0).toString() == QLatin1String("opened"))
        return DoneStatus;
    return Failed(QCoreApplication::translate("ControlCommandLine",
                                              "A window of Horalume is open (%1); it was brought to the front instead.")
                      .arg(values.value(1).toString()));
}

int PrintNextAlarm(bool json)
{
    QVariantList values;
    if (const int status = Ask(QStringLiteral("NextAlarm"), {}, &values); status != DoneStatus)
        return status;
    NextAlarmAnswer next;
    // Values come by position: the moment as ISO text, the alarm number, its text and its line. A
    // value missing past the end reads as empty or zero, and an empty moment gives an invalid
    // date.
    next.moment = QDateTime::fromString(values.value(0).toString(), Qt::ISODate);
    next.alarm = values.value(1).toInt();
    next.text = values.value(2).toString();
    next.line = values.value(3).toString();
    Print(stdout, (json ? NextAlarmJson(next) : NextAlarmPlainText(next)) + QLatin1Char('\n'));
    return DoneStatus;
}

} // namespace

int RunControlCommand(int& argc, char** argv, const QStringList& arguments)
{
    // argc is taken by reference because QCoreApplication keeps referring to it for its whole
    // life.
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("Horalume"));
    InstallTranslations(app);
    // Read again now that the translations are in: a mistake is told in the user's language.
    const ControlRequest request = ParseControlArguments(arguments);
    if (!request.error.isEmpty()) {
        Print(stderr, QStringLiteral("Horlum: %1\n").arg(request.error));
        return UsageStatus;
    }
    // Each command maps to one method of the running copy; Stop and Start share SetClockRunning
    // with opposite flags.
    switch (request.command) {
    case ControlCommand::None:
        // main calls here only for a command or an error, so None is treated as a usage mistake.
        return UsageStatus;
    case ControlCommand::Help:
        Print(stdout, ControlHelpText(QStringLiteral("Horlum")));
        return DoneStatus;
    case ControlCommand::Version:
        Print(stdout, ControlVersionText(ProjectInfo::Version) + QLatin1Char('\n'));
        return DoneStatus;
    case ControlCommand::Toggle:
        return Ask(QStringLiteral("ToggleClock"), {});
    case ControlCommand::Stop:
        return Ask(QStringLiteral("SetClockRunning"), {false});
    case ControlCommand::Start:
        return Ask(QStringLiteral("SetClockRunning"), {true});
    case ControlCommand::NextAlarm:
        return PrintNextAlarm(request.json);
    case ControlCommand::StopAlarms:
        return Ask(QStringLiteral("StopAlarms"), {});
    case ControlCommand::SnoozeAlarms:
        return Ask(QStringLiteral("SnoozeAlarms"), {});
    case ControlCommand::SetAlarm:
        return Ask(QStringLiteral("SetAlarmEnabled"), {request.alarm, request.on});
    case ControlCommand::EditAlarm:
        return AskForWindow(QStringLiteral("OpenAlarm"), {request.alarm});
    case ControlCommand::Preferences:
        return AskForWindow(QStringLiteral("OpenPreferences"), {});
    case ControlCommand::Calendar:
        return AskForWindow(QStringLiteral("OpenCalendar"), {});
    }
    // Reached only for a command value outside the listed cases.
    return UsageStatus;
}

} // namespace horalume
