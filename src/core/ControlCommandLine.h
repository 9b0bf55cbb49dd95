#pragma once
#include <QDateTime>
#include <QString>
#include <QStringList>

namespace horalume {

// The Linux-style options of Horlum: each asks the running copy for one thing over the session bus, or
// answers at once (--help, --version). The old switches "/h", "/s" and "/p" stay as they are: a command
// line without an option beginning with "--" starts the program as it always did.
enum class ControlCommand {
    None,         // no option: start the program (the old switches apply)
    Help,         // --help, -h
    Version,      // --version
    Toggle,       // --toggle
    Stop,         // --stop: the title clock stops
    Start,        // --start: the title clock runs
    NextAlarm,    // --next-alarm [--format=text|json]
    StopAlarms,   // --stop-alarms: OK on every open alarm popup
    SnoozeAlarms, // --snooze-alarms: Snooze on every open alarm popup
    SetAlarm,     // --alarm N on|off
    EditAlarm,    // --edit-alarm N
    Preferences,  // --preferences
    Calendar,     // --calendar
};

struct ControlRequest {
    ControlCommand command = ControlCommand::None;
    int alarm = 0;     // SetAlarm, EditAlarm: 1..5
    bool on = false;   // SetAlarm
    bool json = false; // NextAlarm: --format=json
    // Set when the command line cannot be used; the program then says so and ends with UsageStatus.
    QString error;
};

// Exit statuses of a command: done; not done (no running copy, refused, another window held it); the
// command line itself was wrong.
constexpr int DoneStatus = 0;
constexpr int FailedStatus = 1;
constexpr int UsageStatus = 2;

// Reads the arguments after the program's name. Options of Qt itself (one dash: -display, -platform ...)
// are left alone, "-h" is --help. One command at a time; --format only with --next-alarm.
ControlRequest ParseControlArguments(const QStringList& arguments);

// Whether the command answers without a running copy.
bool AnswersWithoutRunningCopy(ControlCommand command);

// What --help prints.
QString ControlHelpText(const QString& programName);
// What --version prints: "Horlum (Horalume) 1.2.3".
QString ControlVersionText(const QString& version);

// The next alarm as the running copy reports it (moment invalid and alarm 0 when none is due).
struct NextAlarmAnswer {
    QDateTime moment;
    int alarm = 0;
    QString text; // the alarm's own text
    QString line; // the tray tip's line, "Next alarm: Mon 07:30"
};
// --next-alarm: the tray tip's line, or an empty line when no alarm is due.
QString NextAlarmPlainText(const NextAlarmAnswer& next);
// --next-alarm --format=json: one line a status bar reads (waybar's custom module takes "text", "tooltip"
// and "class"; the rest is there for scripts).
QString NextAlarmJson(const NextAlarmAnswer& next);

} // namespace horalume
