/*
 * Checks the tray's alarm menu captions. AlarmCaption turns an hour text, a minute text and seven
 * day flags into one line, and UpdateMenuCaptions and UpdateMenuCaptionsOf do the same for five
 * alarms at once. TrayMenu::setAlarmCaptions then puts the results on the menu. Blank widths
 * differ by day, so each expected string is spelled out piece by piece. Later cases check that an
 * AlarmRecord and an AlarmTable give the same text as the raw inputs, and that the menu shows a
 * caption as plain text.
 */
#include "alarms/model/AlarmRecord.h"
#include "tray/AlarmCaptions.h"
#include "tray/TrayMenu.h"

#include <QAction>
#include <QtTest>

using namespace horalume;

using Days = std::array<qint16, 7>;
// Registers the seven-flag array with Qt's meta-type system, which addColumn<Days> and QFETCH need
// to carry it through the data table.
Q_DECLARE_METATYPE(Days)

class TestAlarmCaptions : public QObject {
    Q_OBJECT
private slots:
    void caption_data();
    void caption();
    void fiveAlarmsInOrder();
    void realAlarmRecordGivesTheSameCaption();
    void menuShowsCaptionsLiterally();
};

void TestAlarmCaptions::caption_data()
{
    QTest::addColumn<QString>("hour");
    QTest::addColumn<QString>("minute");
    QTest::addColumn<Days>("days");
    QTest::addColumn<QString>("expected");

    // Time, three blanks, then Sunday ... Saturday joined by one blank each; an off day is 3 blanks
    // (Wednesday 4, Friday 2).
    QTest::newRow("Monday to Friday") << "07" << "30" << Days{0, 1, 1, 1, 1, 1, 0}
                                      << QStringLiteral("07:30:00") + "   " + "   " + " M T W T F" + " " + "   ";
    // With every day set, each letter is joined to the next by one blank and no padding is added;
    // in the other rows each off day swaps its letter for blanks.
    QTest::newRow("every day") << "00" << "00" << Days{1, 1, 1, 1, 1, 1, 1} << "00:00:00   S M T W T F S";
    // No day set: the 11 characters of time and gap, then off-day blank runs of 3, 3, 3, 4, 3, 2
    // and 3, with the six joining blanks between them.
    QTest::newRow("no day") << "23" << "59" << Days{0, 0, 0, 0, 0, 0, 0}
                            << QStringLiteral("23:59:00   ") + "   " + " " + "   " + " " + "   " + " " + "    " + " "
                                   + "   " + " " + "  " + " " + "   ";
    QTest::newRow("weekend only") << "09" << "05" << Days{1, 0, 0, 0, 0, 0, 1}
                                  << QStringLiteral("09:05:00   S") + " " + "   " + " " + "   " + " " + "    " + " "
                                         + "   " + " " + "  " + " S";
    QTest::newRow("Wednesday and Friday widths") << "12" << "00" << Days{0, 1, 1, 0, 1, 0, 1}
                                                 << QStringLiteral("12:00:00   ") + "   " + " M T " + "    "
                                                        + " T " + "  " + " S";
    // Only the value 1 counts as set: 2 and -1 are off.
    QTest::newRow("flags other than 1 are off") << "06" << "15" << Days{2, -1, 1, 1, 1, 1, 0}
                                                << QStringLiteral("06:15:00   ") + "   " + " " + "   "
                                                       + " T W T F " + "   ";
    // The time text is taken as stored.
    QTest::newRow("one-digit hour kept") << "7" << "30" << Days{1, 1, 1, 1, 1, 1, 1} << "7:30:00   S M T W T F S";
    // The time is hour, colon, minute and ":00" with nothing padded, so two empty texts leave
    // "::00".
    QTest::newRow("empty time texts") << "" << "" << Days{1, 1, 1, 1, 1, 1, 1} << "::00   S M T W T F S";
}

void TestAlarmCaptions::caption()
{
    QFETCH(QString, hour);
    QFETCH(QString, minute);
    QFETCH(Days, days);
    QFETCH(QString, expected);
    QCOMPARE(AlarmCaption(hour, minute, days), expected);
}

void TestAlarmCaptions::fiveAlarmsInOrder()
{
    std::array<AlarmCaptionInput, 5> alarms;
    // Alarm n gets hour "0" plus n+1 and minute "1" plus n, so alarm 0 reads 01:10 and alarm 4
    // reads 05:14; only day n is set, Sunday for alarm 0 up to Thursday for alarm 4.
    for (int n = 0; n < 5; ++n) {
        alarms[n].AlarmTimeH = QStringLiteral("0%1").arg(n + 1);
        alarms[n].AlarmTimeM = QStringLiteral("1%1").arg(n);
        alarms[n].DayOn = Days{0, 0, 0, 0, 0, 0, 0};
        alarms[n].DayOn[n] = 1;
    }
    const auto captions = UpdateMenuCaptions(alarms);
    QCOMPARE(captions[0], QStringLiteral("01:10:00   S") + "    " + "    " + "     " + "    " + "   " + "    ");
    // Alarm 1 has Sunday off, so its M follows Sunday's three blanks and one joining blank.
    QVERIFY(captions[1].startsWith(QStringLiteral("02:11:00   ") + "    M"));
    QVERIFY(captions[4].startsWith(QStringLiteral("05:14:00   ")));
    // Only Thursday is set and Tuesday is off, so a single T appears.
    QCOMPARE(captions[4].count(u'T'), 1);
    // Each has one day's blanks replaced by its letter: Sunday to Thursday, 3, 3, 3, 4 and 3 blanks wide.
    const int allOff = QString("00:00:00   ").size() + 3 + 3 + 3 + 4 + 3 + 2 + 3 + 6;
    const int widths[5] = {3, 3, 3, 4, 3};
    for (int n = 0; n < 5; ++n)
        QCOMPARE(captions[n].size(), allOff - widths[n] + 1);
}

void TestAlarmCaptions::realAlarmRecordGivesTheSameCaption()
{
    AlarmRecord record;
    record.AlarmTimeH = QStringLiteral("07");
    record.AlarmTimeM = QStringLiteral("30");
    record.DayOn = {0, 1, 1, 1, 1, 1, 0};
    QCOMPARE(AlarmCaptionOf(record), AlarmCaption("07", "30", Days{0, 1, 1, 1, 1, 1, 0}));
    // The caption starts with exactly the text the checker compares against.
    record.RebuildTimeText();
    QVERIFY(AlarmCaptionOf(record).startsWith(record.AlarmTimeText + "   "));

    // The whole table at once, as the tray program builds the menu.
    AlarmTable table;
    // Record counts from 1 while the caption array counts from 0, so record 1 lands in captions[0]
    // and record 5 in captions[4].
    table.Record(1) = record;
    table.Record(5).AlarmTimeH = QStringLiteral("22");
    table.Record(5).AlarmTimeM = QStringLiteral("45");
    table.Record(5).DayOn = {0, 0, 0, 0, 0, 0, 1};
    const auto captions = UpdateMenuCaptionsOf(table.records);
    QCOMPARE(captions[0], AlarmCaption("07", "30", Days{0, 1, 1, 1, 1, 1, 0}));
    // An untouched table record gives the every-day caption at 00:00, so its defaults are those
    // texts with every flag at 1.
    QCOMPARE(captions[1], QStringLiteral("00:00:00   S M T W T F S"));
    QVERIFY(captions[4].startsWith("22:45:00   "));
    // Saturday only: Friday's two blanks plus the joining blank come before the S.
    QVERIFY(captions[4].endsWith("   S"));
}

void TestAlarmCaptions::menuShowsCaptionsLiterally()
{
    TrayMenu menu;
    for (int n = 1; n <= 5; ++n)
        QCOMPARE(menu.item(AlarmCaptionItem(n))->text(), QStringLiteral("VarText"));
    std::array<QString, 5> captions{"07:30:00   S", "0&8:00:00", "a", "b", "c"};
    // Captions go by position: entry 0 to item 14, entry 1 to item 17, and entry 4 to item 26.
    menu.setAlarmCaptions(captions);
    QCOMPARE(menu.item(14)->text(), QStringLiteral("07:30:00   S"));
    // A stray ampersand in a hand-edited time is shown, not made a mnemonic.
    QCOMPARE(menu.item(17)->text(), QStringLiteral("0&&8:00:00"));
    QCOMPARE(menu.item(26)->text(), QStringLiteral("c"));
    // The switch captions are untouched.
    QCOMPARE(menu.item(15)->text(), QStringLiteral("Alarm (&1) On/Off"));
}

QTEST_MAIN(TestAlarmCaptions)
#include "test_alarm_captions.moc"
