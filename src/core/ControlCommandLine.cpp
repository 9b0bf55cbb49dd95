/*
 * Turns the program's arguments into one ControlRequest and builds the texts that a command
 * prints. ParseControlArguments reads the arguments once. "-h" and each option starting with "--"
 * set the command through a check that refuses a second, different command, and the alarm options
 * also consume the next one or two arguments. Words without "--" are collected and refused only
 * once some option was seen, so a line of old switches alone still starts the program. Every
 * refusal returns a request whose command is None and whose error is set. The answer helpers turn
 * a NextAlarmAnswer into plain text or one compact JSON line, both without alarm data when its
 * moment is invalid.
 */
#include "core/ControlCommandLine.h"

#include <QCoreApplication>
#include <QJsonDocument>
#include <QJsonObject>

namespace horalume {

namespace {

// An option that must match exactly and takes no value, paired with the command it sets.
struct PlainOption {
    const char* name;
    ControlCommand command;
};

// Searched by exact comparison only, so "--format=..." and the alarm options, which carry values,
// are handled after this table.
constexpr PlainOption PlainOptions[] = {
    {"--help", ControlCommand::Help},
    {"--version", ControlCommand::Version},
    {"--toggle", ControlCommand::Toggle},
    {"--stop", ControlCommand::Stop},
    {"--start", ControlCommand::Start},
    {"--next-alarm", ControlCommand::NextAlarm},
    {"--stop-alarms", ControlCommand::StopAlarms},
    {"--snooze-alarms", ControlCommand::SnoozeAlarms},
    {"--preferences", ControlCommand::Preferences},
    {"--calendar", ControlCommand::Calendar},
};

// An alarm number as typed: "1" to "5", nothing else (no sign, no blanks, no leading zero).
int AlarmNumberOf(const QString& text)
{
    // 0 is the "no alarm number" answer that the caller checks: "3" gives 3, while "03", "6", " 3"
    // and "" give 0.
    if (text.size() != 1 || text[0] < QLatin1Char('1') || text[0] > QLatin1Char('5'))
        return 0;
    // The digit's code minus that of '0' is its value: '3' (51) minus 48 gives 3.
    return text[0].unicode() - '0';
}

// Only the error is set, so the command stays None and nothing that was parsed before the refusal
// is acted on.
ControlRequest Refused(const QString& error)
{
    ControlRequest request;
    request.error = error;
    return request;
}

} // namespace

ControlRequest ParseControlArguments(const QStringList& arguments)
{
    ControlRequest request;
    QStringList others;         // words that are no option: the old switches, or a mistake
    bool formatGiven = false;
    bool anyOption = false;
    // Repeating the same command passes ("--stop --stop", or "-h --help"); only a different second
    // command fails.
    const auto setCommand = [&request](ControlCommand command) {
        if (request.command != ControlCommand::None && request.command != command)
            return false;
        request.command = command;
        return true;
    };
    const QString oneAtATime = QCoreApplication::translate("ControlCommandLine", "Give one command at a time.");

    for (int i = 0; i < arguments.size(); ++i) {
        const QString& argument = arguments[i];
        if (argument == QLatin1String("-h")) {
            anyOption = true;
            if (!setCommand(ControlCommand::Help))
                return Refused(oneAtATime);
            continue;
        }
        // Old switches such as "/h" and words with one dash, such as Qt's own options, land here;
        // they are judged only after the loop, once it is known whether any option was given.
        if (!argument.startsWith(QLatin1String("--"))) {
            others.append(argument);
            continue;
        }
        anyOption = true;
        bool known = false;
        for (const PlainOption& option : PlainOptions) {
            if (argument == QLatin1String(option.name)) {
                if (!setCommand(option.command))
                    return Refused(oneAtATime);
                known = true;
                break;
            }
        }
        if (known)
            continue;
        if (argument.startsWith(QLatin1String("--format="))) {
            // Skips the nine characters of "--format=". A bare "--format=" leaves an empty format,
            // which is refused, and a repeated --format keeps the last value.
            const QString format = argument.mid(9);
            if (format != QLatin1String("json") && format != QLatin1String("text"))
                return Refused(QCoreApplication::translate(
                                   "ControlCommandLine", "Unknown format \"%1\": use --format=text or --format=json.")
                                   .arg(format));
            formatGiven = true;
            request.json = format == QLatin1String("json");
            continue;
        }
        if (argument == QLatin1String("--alarm") || argument == QLatin1String("--edit-alarm")) {
            const bool edit = argument == QLatin1String("--edit-alarm");
            if (!setCommand(edit ? ControlCommand::EditAlarm : ControlCommand::SetAlarm))
                return Refused(oneAtATime);
            if (i + 1 >= arguments.size())
                return Refused(QCoreApplication::translate("ControlCommandLine", "%1 needs an alarm number from 1 to 5.")
                                   .arg(argument));
            // The pre-increment consumes the number, so the loop never sees it as an argument of
            // its own: "--alarm 2 on" reads 2 here and "on" below.
            request.alarm = AlarmNumberOf(arguments[++i]);
            if (request.alarm == 0)
                return Refused(QCoreApplication::translate("ControlCommandLine",
                                                          "\"%1\" is no alarm number: alarms are numbered 1 to 5.")
                                   .arg(arguments[i]));
            // --edit-alarm takes only the number; an "on" after it would be collected as a stray
            // word and refused.
            if (edit)
                continue;
            if (i + 1 >= arguments.size())
                return Refused(QCoreApplication::translate("ControlCommandLine", "--alarm %1 needs \"on\" or \"off\".")
                                   .arg(request.alarm));
            const QString state = arguments[++i];
            if (state != QLatin1String("on") && state != QLatin1String("off"))
                return Refused(QCoreApplication::translate("ControlCommandLine",
                                                          "--alarm %1 needs \"on\" or \"off\", not \"%2\".")
                                   .arg(request.alarm)
                                   .arg(state));
            request.on = state == QLatin1String("on");
            continue;
        }
        return Refused(
            QCoreApplication::translate("ControlCommandLine", "Unknown option \"%1\". Try --help.").arg(argument));
    }

    // For example, "/h /s" sets no option, so the request comes back with command None and no
    // error. Stray words are checked before --format, so their message wins when both apply.
    if (!anyOption)
        return request; // the old switches alone: the program starts
    if (!others.isEmpty())
        return Refused(QCoreApplication::translate("ControlCommandLine", "Unexpected argument \"%1\". Try --help.")
                           .arg(others.first()));
    // Every option but --format names a command: without one, --format came alone.
    if (formatGiven && request.command != ControlCommand::NextAlarm)
        return Refused(QCoreApplication::translate("ControlCommandLine", "--format goes with --next-alarm only."));
    return request;
}

bool AnswersWithoutRunningCopy(ControlCommand command)
{
    // Help and Version are answered by this copy itself; every other command, None aside, needs
    // the running copy.
    return command == ControlCommand::Help || command == ControlCommand::Version;
}

QString ControlHelpText(const QString& programName)
{
    // arg() replaces every %1, so each usage line shows the name the program was started under.
    return QCoreApplication::translate("ControlCommandLine", "Usage: %1 [/h] [/s] [/p]\n"
              "       %1 COMMAND\n"
              "\n"
              "Without a command Horlum starts: the title-bar clock in the tray, with alarms and chimes.\n"
              "  /h                 no tray icon\n"
              "  /s                 start with the clock stopped when it was stopped last\n"
              "  /p                 open the preferences (in the running Horlum when there is one)\n"
              "\n"
              "Commands for the running Horlum:\n"
              "  --toggle           stop the title clock when it runs, start it when it is stopped\n"
              "  --stop, --start    stop or start the title clock\n"
              "  --next-alarm       print the next alarm as the tray tip shows it (empty when none)\n"
              "  --format=json      with --next-alarm: one JSON line for a status bar\n"
              "  --stop-alarms      press OK on every open alarm popup\n"
              "  --snooze-alarms    press Snooze on every open alarm popup\n"
              "  --alarm N on|off   switch alarm N (1 to 5) on or off\n"
              "  --edit-alarm N     open the settings of alarm N\n"
              "  --preferences      open the preferences\n"
              "  --calendar         open the calendar\n"
              "  --help, -h         show this help and end\n"
              "  --version          show the version and end\n"
              "\n"
              "While a window of Horlum is open, a command that would open another one brings the open\n"
              "window to the front instead, as the tray icon does, and says so.\n"
              "\n"
              "Exit status: 0 done, 1 not done (no running Horlum, or refused), 2 wrong command line.\n")
        .arg(programName);
}

QString ControlVersionText(const QString& version)
{
    return QStringLiteral("Horlum (Horalume) %1").arg(version);
}

QString NextAlarmPlainText(const NextAlarmAnswer& next)
{
    // An invalid moment means that no alarm is due, so the answer is empty even when line holds
    // text.
    return next.moment.isValid() ? next.line : QString();
}

QString NextAlarmJson(const NextAlarmAnswer& next)
{
    QJsonObject object;
    const bool due = next.moment.isValid();
    object.insert(QStringLiteral("text"), due ? next.line : QString());
    // The alarm's own text goes on a second line under the tray line when there is one; otherwise
    // only the line, and nothing when no alarm is due.
    object.insert(QStringLiteral("tooltip"), due && !next.text.isEmpty() ? next.line + QLatin1Char('\n') + next.text
                                                                         : (due ? next.line : QString()));
    object.insert(QStringLiteral("class"), due ? QStringLiteral("alarm") : QStringLiteral("none"));
    // 0 whenever no alarm is due, whatever next.alarm holds.
    object.insert(QStringLiteral("alarm"), due ? next.alarm : 0);
    object.insert(QStringLiteral("moment"), due ? next.moment.toString(Qt::ISODate) : QString());
    object.insert(QStringLiteral("alarmText"), due ? next.text : QString());
    // Compact output keeps the whole object on one line, which a status bar reads line by line.
    return QString::fromUtf8(QJsonDocument(object).toJson(QJsonDocument::Compact));
}

} // namespace horalume
