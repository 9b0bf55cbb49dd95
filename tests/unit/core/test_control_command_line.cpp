/*
 * Data-driven Qt tests for the command-line control parser and its output helpers. In commands,
 * each argument list goes through ParseControlArguments and must give an empty error plus the
 * listed command, alarm number, on/off state and JSON flag. In refused, the error must name the
 * offending word and the command must fall back to None. Further checks cover which commands
 * AnswersWithoutRunningCopy accepts, the help and version texts, and how a NextAlarmAnswer is
 * rendered as plain text and as one-line JSON.
 */
#include "core/ControlCommandLine.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QtTest>

using namespace horalume;

// QTest::addColumn and QFETCH need ControlCommand known to QMetaType before it can be a column
// type.
Q_DECLARE_METATYPE(horalume::ControlCommand)

class TestControlCommandLine : public QObject {
    Q_OBJECT
private slots:
    void commands_data();
    void commands();
    void refused_data();
    void refused();
    void onlyHelpAndVersionAnswerAlone();
    void nextAlarmOutput_data();
    void nextAlarmOutput();
};

// Alarm 0, on false and json false are what the parser must leave in a request whose command uses
// none of them.
void TestControlCommandLine::commands_data()
{
    using C = ControlCommand;
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<ControlCommand>("command");
    QTest::addColumn<int>("alarm");
    QTest::addColumn<bool>("on");
    QTest::addColumn<bool>("json");
    QTest::newRow("nothing starts the program") << QStringList{} << C::None << 0 << false << false;
    // Slash switches are not control commands: they parse to None with no error, so the program
    // starts as it would without them.
    QTest::newRow("old switches start the program") << QStringList{"/h", "/s", "/p"} << C::None << 0 << false << false;
    QTest::newRow("a word of the old kind") << QStringList{"x/sy"} << C::None << 0 << false << false;
    // The parser must pass over options that Qt's own application object handles, rather than
    // refuse them as unknown.
    QTest::newRow("Qt's own options are left to Qt") << QStringList{"-platform", "xcb"} << C::None << 0 << false << false;
    QTest::newRow("--help") << QStringList{"--help"} << C::Help << 0 << false << false;
    QTest::newRow("-h") << QStringList{"-h"} << C::Help << 0 << false << false;
    QTest::newRow("--version") << QStringList{"--version"} << C::Version << 0 << false << false;
    QTest::newRow("--toggle") << QStringList{"--toggle"} << C::Toggle << 0 << false << false;
    QTest::newRow("--stop") << QStringList{"--stop"} << C::Stop << 0 << false << false;
    QTest::newRow("--start") << QStringList{"--start"} << C::Start << 0 << false << false;
    QTest::newRow("--next-alarm") << QStringList{"--next-alarm"} << C::NextAlarm << 0 << false << false;
    QTest::newRow("--next-alarm json") << QStringList{"--next-alarm", "--format=json"} << C::NextAlarm << 0 << false << true;
    // --format=json may come before or after --next-alarm; the order does not matter.
    QTest::newRow("json first") << QStringList{"--format=json", "--next-alarm"} << C::NextAlarm << 0 << false << true;
    // --format=text is accepted and leaves json false, the same as giving no format at all.
    QTest::newRow("--format=text") << QStringList{"--next-alarm", "--format=text"} << C::NextAlarm << 0 << false << false;
    QTest::newRow("--stop-alarms") << QStringList{"--stop-alarms"} << C::StopAlarms << 0 << false << false;
    QTest::newRow("--snooze-alarms") << QStringList{"--snooze-alarms"} << C::SnoozeAlarms << 0 << false << false;
    // SetAlarm fills both alarm and on; "off" leaves on false.
    QTest::newRow("--alarm 1 on") << QStringList{"--alarm", "1", "on"} << C::SetAlarm << 1 << true << false;
    QTest::newRow("--alarm 5 off") << QStringList{"--alarm", "5", "off"} << C::SetAlarm << 5 << false << false;
    QTest::newRow("--edit-alarm 3") << QStringList{"--edit-alarm", "3"} << C::EditAlarm << 3 << false << false;
    QTest::newRow("--preferences") << QStringList{"--preferences"} << C::Preferences << 0 << false << false;
    QTest::newRow("--calendar") << QStringList{"--calendar"} << C::Calendar << 0 << false << false;
    // Repeating the same command is not the "two commands" error of refused; it parses as a single
    // Toggle.
    QTest::newRow("the same command twice") << QStringList{"--toggle", "--toggle"} << C::Toggle << 0 << false << false;
}

void TestControlCommandLine::commands()
{
    QFETCH(QStringList, arguments);
    QFETCH(ControlCommand, command);
    QFETCH(int, alarm);
    QFETCH(bool, on);
    QFETCH(bool, json);
    const ControlRequest request = ParseControlArguments(arguments);
    // The error is compared first, so a failing row shows the parser's own message before any
    // field mismatch.
    QCOMPARE(request.error, QString());
    QCOMPARE(request.command, command);
    QCOMPARE(request.alarm, alarm);
    QCOMPARE(request.on, on);
    QCOMPARE(request.json, json);
}

// Each row gives arguments that must be refused and a fragment the error must contain, compared
// without regard to case; quoted fragments require the error to repeat the offending word in
// double quotes.
void TestControlCommandLine::refused_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("says");
    QTest::newRow("unknown option") << QStringList{"--bogus"} << "--bogus";
    // Options are case-sensitive: --TOGGLE is unknown, not a Toggle.
    QTest::newRow("upper case") << QStringList{"--TOGGLE"} << "--TOGGLE";
    QTest::newRow("two commands") << QStringList{"--stop", "--start"} << "one command";
    // Help counts as a command, so -h beside --toggle is refused like any other pair of commands.
    QTest::newRow("help and a command") << QStringList{"-h", "--toggle"} << "one command";
    // An alarm number must be a single digit from 1 to 5: 0, 6, 10, -1, the zero-padded 01 and a
    // word are each refused with the given text quoted.
    QTest::newRow("alarm 0") << QStringList{"--alarm", "0", "on"} << "\"0\"";
    QTest::newRow("alarm 6") << QStringList{"--alarm", "6", "on"} << "\"6\"";
    QTest::newRow("alarm 10") << QStringList{"--alarm", "10", "on"} << "\"10\"";
    QTest::newRow("alarm -1") << QStringList{"--alarm", "-1", "on"} << "\"-1\"";
    QTest::newRow("alarm 01") << QStringList{"--alarm", "01", "on"} << "\"01\"";
    QTest::newRow("alarm word") << QStringList{"--alarm", "one", "on"} << "\"one\"";
    QTest::newRow("alarm without number") << QStringList{"--alarm"} << "1 to 5";
    QTest::newRow("alarm without state") << QStringList{"--alarm", "2"} << "\"on\" or \"off\"";
    QTest::newRow("alarm other state") << QStringList{"--alarm", "2", "yes"} << "\"yes\"";
    QTest::newRow("edit-alarm 9") << QStringList{"--edit-alarm", "9"} << "\"9\"";
    // --format is only valid with --next-alarm; beside another command, or alone, the error names
    // --next-alarm.
    QTest::newRow("format without next-alarm") << QStringList{"--toggle", "--format=json"} << "--next-alarm";
    QTest::newRow("format alone") << QStringList{"--format=json"} << "--next-alarm";
    QTest::newRow("unknown format") << QStringList{"--next-alarm", "--format=xml"} << "\"xml\"";
    // Slash switches pass only when no command is given; beside --toggle, /p is a stray argument.
    QTest::newRow("old switch beside a command") << QStringList{"--toggle", "/p"} << "\"/p\"";
    QTest::newRow("stray word") << QStringList{"--calendar", "now"} << "\"now\"";
}

void TestControlCommandLine::refused()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, says);
    const ControlRequest request = ParseControlArguments(arguments);
    // Matching with contains keeps the test from pinning the error's whole wording; a refused
    // parse must also leave the command at None.
    QVERIFY2(request.error.contains(says, Qt::CaseInsensitive), qPrintable(request.error));
    QCOMPARE(request.command, ControlCommand::None);
}

void TestControlCommandLine::onlyHelpAndVersionAnswerAlone()
{
    // Help and Version are answered without a running copy; every other command sampled below
    // needs one.
    for (ControlCommand command : {ControlCommand::Help, ControlCommand::Version})
        QVERIFY(AnswersWithoutRunningCopy(command));
    for (ControlCommand command : {ControlCommand::Toggle, ControlCommand::NextAlarm, ControlCommand::StopAlarms,
                                   ControlCommand::SetAlarm, ControlCommand::Preferences, ControlCommand::Calendar})
        QVERIFY(!AnswersWithoutRunningCopy(command));
    QVERIFY(ControlHelpText(QStringLiteral("Horlum")).contains(QStringLiteral("--next-alarm")));
    // The version text puts the given version after the fixed program names.
    QCOMPARE(ControlVersionText(QStringLiteral("1.2.3")), QStringLiteral("Horlum (Horalume) 1.2.3"));
}

// Each row gives a NextAlarmAnswer's moment, alarm number, alarm text and prepared line, then the
// expected plain text and JSON. The JSON is compact with keys in alphabetical order, so it is
// compared as an exact string.
void TestControlCommandLine::nextAlarmOutput_data()
{
    QTest::addColumn<QDateTime>("moment");
    QTest::addColumn<int>("alarm");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("line");
    QTest::addColumn<QString>("plain");
    QTest::addColumn<QString>("json");
    // A fixed +01:00 offset makes the moment serialise as 2024-03-05T07:30:00+01:00 on any
    // machine, whatever its time zone.
    const QDateTime moment(QDate(2024, 3, 5), QTime(7, 30), Qt::OffsetFromUTC, 3600);
    // The tooltip joins the line and the alarm text with a newline, written as \n inside the JSON
    // string, and the quotes in the text are escaped.
    QTest::newRow("due") << moment << 2 << "Wake \"up\"" << "Next alarm: Tue 07:30" << "Next alarm: Tue 07:30"
                         << R"({"alarm":2,"alarmText":"Wake \"up\"","class":"alarm","moment":"2024-03-05T07:30:00+01:00","text":"Next alarm: Tue 07:30","tooltip":"Next alarm: Tue 07:30\nWake \"up\""})";
    // With empty alarm text the tooltip is the line alone, with no trailing newline.
    QTest::newRow("due without text") << moment << 5 << "" << "Next alarm: Tue 07:30" << "Next alarm: Tue 07:30"
                                      << R"({"alarm":5,"alarmText":"","class":"alarm","moment":"2024-03-05T07:30:00+01:00","text":"Next alarm: Tue 07:30","tooltip":"Next alarm: Tue 07:30"})";
    // An invalid QDateTime stands for no alarm due: class is "none" and every string field, moment
    // included, is empty.
    QTest::newRow("none") << QDateTime() << 0 << "" << "" << ""
                          << R"({"alarm":0,"alarmText":"","class":"none","moment":"","text":"","tooltip":""})";
}

void TestControlCommandLine::nextAlarmOutput()
{
    QFETCH(QDateTime, moment);
    QFETCH(int, alarm);
    QFETCH(QString, text);
    QFETCH(QString, line);
    QFETCH(QString, plain);
    QFETCH(QString, json);
    // Aggregate initialisation fills moment, alarm, text, line in member order, so reordering
    // NextAlarmAnswer's members would break this line.
    const NextAlarmAnswer next{moment, alarm, text, line};
    QCOMPARE(NextAlarmPlainText(next), plain);
    QCOMPARE(NextAlarmJson(next), json);
    // One line, whatever the alarm's text holds: a status bar reads line by line.
    QVERIFY(!NextAlarmJson(next).contains(QLatin1Char('\n')));
}

QTEST_GUILESS_MAIN(TestControlCommandLine)
#include "test_control_command_line.moc"
