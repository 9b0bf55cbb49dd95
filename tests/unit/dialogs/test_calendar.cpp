/*
 * Checks the calendar window: the date-stepping function on its own, the date and month shown on
 * opening, the first weekday chosen from the week-prefix argument, the four stepping buttons
 * clicked with the mouse, the open flag through every way of closing, and the layout measured in
 * twips. initTestCase fixes the default locale before any window is built, so every case where the
 * locale decides the first weekday expects Sunday. Every test except closingClearsTheFlag builds a
 * CalendarWindow directly with null flags. closingClearsTheFlag goes through ShowCalendar so that
 * it can watch the flag.
 */
#include "dialogs/CalendarWindow.h"
#include "ui/DialogTwips.h"
#include "ui/WindowPlacement.h"
#include "ui/WindowOpenFlags.h"

#include <QCalendarWidget>
#include <QPushButton>
#include <QtTest>

using namespace horalume;
using F = WindowOpenFlags;

// Each slot ending in _data feeds rows to the slot of the same name, which reads them with QFETCH.
class TestCalendar : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void step_data();
    void step();
    void opensOnTodayWhateverTheDay_data();
    void opensOnTodayWhateverTheDay();
    void firstWeekday_data();
    void firstWeekday();
    void twelveMonthsForwardOneYearBack_data();
    void twelveMonthsForwardOneYearBack();
    void buttonsStepTheShownMonth();
    void closingClearsTheFlag_data();
    void closingClearsTheFlag();
    void layout();
};

void TestCalendar::initTestCase()
{
    // The first weekday the calendar keeps when it does not set Monday is the locale's: Sunday in en_US.
    QLocale::setDefault(QLocale(QStringLiteral("en_US")));
}

// When the target month is shorter, the day is cut to that month's last day. For example, 31 Jan
// 2024 forward one month becomes 29 Feb, because 2024 is a leap year. 29 Feb 2024 back one year
// becomes 28 Feb 2023.
void TestCalendar::step_data()
{
    QTest::addColumn<QDate>("from");
    // The step is kept as a plain int column and cast back to CalendarStep in step().
    QTest::addColumn<int>("step");
    QTest::addColumn<QDate>("to");
    QTest::newRow("next month") << QDate(2025, 3, 15) << int(CalendarStep::ForwardMonth) << QDate(2025, 4, 15);
    QTest::newRow("previous month over the year") << QDate(2025, 1, 10) << int(CalendarStep::BackMonth)
                                                   << QDate(2024, 12, 10);
    QTest::newRow("next month over the year") << QDate(2024, 12, 31) << int(CalendarStep::ForwardMonth)
                                              << QDate(2025, 1, 31);
    QTest::newRow("31st into February, leap year") << QDate(2024, 1, 31) << int(CalendarStep::ForwardMonth)
                                                   << QDate(2024, 2, 29);
    QTest::newRow("31st into April") << QDate(2025, 3, 31) << int(CalendarStep::ForwardMonth) << QDate(2025, 4, 30);
    QTest::newRow("next year") << QDate(2025, 6, 1) << int(CalendarStep::ForwardYear) << QDate(2026, 6, 1);
    QTest::newRow("29 February back a year") << QDate(2024, 2, 29) << int(CalendarStep::BackYear)
                                             << QDate(2023, 2, 28);
}

// Tests only the free function StepCalendarDate, with no window involved.
void TestCalendar::step()
{
    QFETCH(QDate, from);
    QFETCH(int, step);
    QFETCH(QDate, to);
    QCOMPARE(StepCalendarDate(from, CalendarStep(step)), to);
}

// The rows are month ends, a leap day and both sides of a year change, where opening on the wrong
// page would show.
void TestCalendar::opensOnTodayWhateverTheDay_data()
{
    QTest::addColumn<QDate>("today");
    QTest::newRow("last day of a month") << QDate(2025, 4, 30);
    QTest::newRow("leap day") << QDate(2028, 2, 29);
    QTest::newRow("new year's eve") << QDate(2026, 12, 31);
    QTest::newRow("first of January") << QDate(2027, 1, 1);
}

void TestCalendar::opensOnTodayWhateverTheDay()
{
    QFETCH(QDate, today);
    // The 1 is the week-prefix argument, which firstWeekday shows gives Monday; it does not matter
    // here.
    CalendarWindow window(today, 1, nullptr);
    QCOMPARE(window.calendar()->selectedDate(), today);
    QCOMPARE(window.calendar()->yearShown(), today.year());
    QCOMPARE(window.calendar()->monthShown(), today.month());
}

// Only 1 gives Monday. Both 0 and 2 keep the locale's first day, which is Sunday because
// initTestCase set en_US.
void TestCalendar::firstWeekday_data()
{
    QTest::addColumn<int>("weekPre");
    QTest::addColumn<int>("firstDay");
    QTest::newRow("KW prefix: Monday") << 1 << int(Qt::Monday);
    QTest::newRow("other prefix: the locale's") << 2 << int(Qt::Sunday);
    QTest::newRow("no prefix: the locale's") << 0 << int(Qt::Sunday);
}

void TestCalendar::firstWeekday()
{
    QFETCH(int, weekPre);
    QFETCH(int, firstDay);
    CalendarWindow window(QDate(2025, 9, 17), weekPre, nullptr);
    QCOMPARE(int(window.calendar()->firstDayOfWeek()), firstDay);
}

void TestCalendar::twelveMonthsForwardOneYearBack_data()
{
    QTest::addColumn<QDate>("today");
    QTest::newRow("mid-month") << QDate(2025, 7, 14);
    QTest::newRow("31st") << QDate(2025, 1, 31);
    QTest::newRow("leap day") << QDate(2024, 2, 29);
    QTest::newRow("December") << QDate(2025, 12, 31);
}

// Twelve ForwardMonth clicks must land on the same month one year later, and one BackYear click
// must bring both the selection and the shown page back. Only year and month are compared, because
// the day can drift. From 31 Jan 2025 the first click cuts the day to 28 Feb, and every later
// month keeps 28. From 29 Feb 2024 the clicks end on 28 Feb 2025, and BackYear gives 28 Feb 2024.
void TestCalendar::twelveMonthsForwardOneYearBack()
{
    QFETCH(QDate, today);
    CalendarWindow window(today, 1, nullptr);
    window.show();
    auto* forward = window.findChild<QPushButton*>("ForwardMonthButton");
    auto* backYear = window.findChild<QPushButton*>("BackYearButton");
    for (int i = 0; i < 12; ++i)
        QTest::mouseClick(forward, Qt::LeftButton);
    QCOMPARE(window.calendar()->selectedDate().year(), today.year() + 1);
    QCOMPARE(window.calendar()->selectedDate().month(), today.month());
    QTest::mouseClick(backYear, Qt::LeftButton);
    QCOMPARE(window.calendar()->selectedDate().year(), today.year());
    QCOMPARE(window.calendar()->selectedDate().month(), today.month());
    QCOMPARE(window.calendar()->yearShown(), today.year());
    QCOMPARE(window.calendar()->monthShown(), today.month());
}

// The buttons step from the selected date, and a cut day stays cut. 31 Mar 2025 back one month
// gives 28 Feb 2025. Forward one year gives 28 Feb 2026. Two years back gives 28 Feb 2024, not the
// 29th, even though 2024 has one. Forward one month then gives 28 Mar 2024.
void TestCalendar::buttonsStepTheShownMonth()
{
    CalendarWindow window(QDate(2025, 3, 31), 1, nullptr);
    window.show();
    auto click = [&](const char* name) { QTest::mouseClick(window.findChild<QPushButton*>(name), Qt::LeftButton); };
    click("BackMonthButton");
    QCOMPARE(window.calendar()->selectedDate(), QDate(2025, 2, 28));
    QCOMPARE(window.calendar()->monthShown(), 2);
    click("ForwardYearButton");
    QCOMPARE(window.calendar()->selectedDate(), QDate(2026, 2, 28));
    QCOMPARE(window.calendar()->yearShown(), 2026);
    click("BackYearButton");
    click("BackYearButton");
    QCOMPARE(window.calendar()->selectedDate(), QDate(2024, 2, 28));
    click("ForwardMonthButton");
    QCOMPARE(window.calendar()->selectedDate(), QDate(2024, 3, 28));
    QCOMPARE(window.calendar()->monthShown(), 3);
}

void TestCalendar::closingClearsTheFlag_data()
{
    QTest::addColumn<QString>("how");
    QTest::newRow("Close button") << "button";
    QTest::newRow("Esc") << "escape";
    QTest::newRow("close box") << "close";
}

// ShowCalendar records the window under frmCalendarOpen in the flags. Each of the three ways of
// closing must clear that flag at once, before the window is actually deleted.
void TestCalendar::closingClearsTheFlag()
{
    QFETCH(QString, how);
    WindowOpenFlags flags;
    QPointer<CalendarWindow> window = ShowCalendar(QDate(2025, 1, 1), 1, &flags);
    QVERIFY(flags.isOpen(F::frmCalendarOpen));
    QCOMPARE(flags.window(F::frmCalendarOpen), window.data());
    auto* close = window->findChild<QPushButton*>("CloseButton");
    // The ampersand makes C the button's mnemonic.
    QCOMPARE(close->text(), QStringLiteral("&Close"));
    if (how == "button")
        QTest::mouseClick(close, Qt::LeftButton);
    else if (how == "escape")
        QTest::keyClick(window->calendar(), Qt::Key_Escape);
    else
        window->close();
    QVERIFY(!flags.isOpen(F::frmCalendarOpen));
    // This runs pending deleteLater calls now. The QPointer only turns null once the window has
    // really been destroyed.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(!window);
}

// Checks that the window is titled with the program name and that the calendar is at least its
// designed size in twips. It also checks that the five buttons sit in this order from left to
// right, below the calendar and inside the window, with at least their designed height and hinted
// width.
void TestCalendar::layout()
{
    CalendarWindow window(QDate(2025, 1, 1), 1, nullptr);
    QCOMPARE(window.windowTitle(), QStringLiteral("Horalume"));
    const QStringList order{"BackYearButton", "BackMonthButton", "ForwardMonthButton", "ForwardYearButton",
                            "CloseButton"};
    const QStringList captions{"<<", "<", ">", ">>", "&Close"};
    // Starting at -1 lets the first button sit at x = 0. The strict comparison below then stops
    // neighbouring buttons from overlapping.
    int lastRight = -1;
    const QRect calendar = window.calendar()->geometry();
    QVERIFY(calendar.width() >= Twips(2325));
    QVERIFY(calendar.height() >= Twips(2220));
    for (int i = 0; i < order.size(); ++i) {
        auto* button = window.findChild<QPushButton*>(order[i]);
        QCOMPARE(button->text(), captions[i]);
        QVERIFY(button->height() >= Twips(330));
        QVERIFY(button->width() >= button->sizeHint().width());
        QVERIFY(button->geometry().left() > lastRight);
        QVERIFY(button->geometry().top() >= calendar.bottom());
        QVERIFY(window.rect().contains(button->geometry()));
        lastRight = button->geometry().right();
        // Only the four arrow buttons must be square; the Close button may be wider.
        if (i < 4)
            QCOMPARE(button->width(), button->height());
    }
    // Equal minimum and maximum sizes mean the window cannot be resized.
    QVERIFY(window.minimumSize() == window.maximumSize());
}

QTEST_MAIN(TestCalendar)
#include "test_calendar.moc"
