// Which monitor a window belongs on: by its stored name, under the pointer, or under the active window.
#include "ui/Monitors.h"

#include <QtTest>

using namespace horalume;

namespace {
// A laptop's panel with a panel of 30 pixels at its bottom, and a larger monitor beside, above or left of it.
const Monitor Laptop{QStringLiteral("eDP-1"), QRect(0, 0, 1280, 800), QRect(0, 0, 1280, 770), true};
// This makes a 1920 by 1080 monitor at the given corner, with a work area equal to its full
// geometry (no panel), never marked primary.
Monitor big(QPoint at)
{
    return {QStringLiteral("HDMI-1"), QRect(at, QSize(1920, 1080)), QRect(at, QSize(1920, 1080)), false};
}
const MonitorList SideBySide{Laptop, big({1280, 0})};
// Stacked lists the laptop second, so the rows show that the choice follows the primary mark and
// not the list order.
const MonitorList Stacked{big({0, -1080}), Laptop};
const MonitorList LeftOfPrimary{Laptop, big({-1920, 0})};
// Nothing is marked primary and the laptop is not listed first, so the fallback here can only be
// list order.
const MonitorList NoneMarked{
    {QStringLiteral("DP-2"), QRect(0, 800, 1000, 700), QRect(0, 800, 1000, 700), false},
    {QStringLiteral("eDP-1"), QRect(0, 0, 1280, 800), QRect(0, 0, 1280, 800), false}};
} // namespace

class TestMonitors : public QObject {
    Q_OBJECT
private slots:
    void chosenMonitor_data();
    void chosenMonitor();
    void monitorForNewWindow_data();
    void monitorForNewWindow();
    void noMonitorAtAll();
    void workArea_data();
    void workArea();
};

void TestMonitors::chosenMonitor_data()
{
    QTest::addColumn<MonitorList>("monitors");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("chosen");
    // The rows cover each fallback: an empty, absent or differently cased name gives the primary,
    // and a list without one gives the first monitor listed.
    QTest::newRow("empty name: the primary") << SideBySide << "" << "eDP-1";
    QTest::newRow("the named one beside") << SideBySide << "HDMI-1" << "HDMI-1";
    QTest::newRow("the named one above, listed first") << Stacked << "HDMI-1" << "HDMI-1";
    QTest::newRow("primary listed second") << Stacked << "" << "eDP-1";
    QTest::newRow("an absent one: the primary") << SideBySide << "DP-3" << "eDP-1";
    QTest::newRow("names are case-sensitive") << SideBySide << "hdmi-1" << "eDP-1";
    QTest::newRow("none marked primary: the first") << NoneMarked << "" << "DP-2";
    // The stored name belongs to a monitor that is gone, and only one monitor is left.
    QTest::newRow("only one left") << MonitorList{Laptop} << "HDMI-1" << "eDP-1";
}

void TestMonitors::chosenMonitor()
{
    QFETCH(MonitorList, monitors);
    QFETCH(QString, name);
    const auto monitor = ChosenMonitor(monitors, name);
    // Every row has a non-empty list and expects a monitor; only an empty list yields none, as
    // noMonitorAtAll checks.
    QVERIFY(monitor);
    QTEST(monitor->name, "chosen");
}

void TestMonitors::monitorForNewWindow_data()
{
    using Point = std::optional<QPoint>;
    using Rect = std::optional<QRect>;
    QTest::addColumn<MonitorList>("monitors");
    QTest::addColumn<Point>("pointer");
    QTest::addColumn<Rect>("active");
    QTest::addColumn<QString>("chosen");
    QTest::newRow("pointer on the primary") << SideBySide << Point(QPoint(10, 10)) << Rect() << "eDP-1";
    // x 1280 is the first column of the monitor beside and y 1079 its last row, so both edges are
    // tested as inside.
    QTest::newRow("pointer beside") << SideBySide << Point(QPoint(1280, 1079)) << Rect() << "HDMI-1";
    // y -1 is the last row of the monitor above the laptop.
    QTest::newRow("pointer above") << Stacked << Point(QPoint(1900, -1)) << Rect() << "HDMI-1";
    QTest::newRow("pointer left, at negative x") << LeftOfPrimary << Point(QPoint(-1, 500)) << Rect() << "HDMI-1";
    QTest::newRow("the pointer wins over the active window")
        << SideBySide << Point(QPoint(100, 100)) << Rect(QRect(1500, 100, 400, 300)) << "eDP-1";
    QTest::newRow("no pointer: the active window's")
        << SideBySide << Point() << Rect(QRect(1500, 100, 400, 300)) << "HDMI-1";
    QTest::newRow("no pointer: most of the active window")
        << LeftOfPrimary << Point() << Rect(QRect(-300, 100, 400, 300)) << "HDMI-1";
    QTest::newRow("pointer in a gap under the narrower monitor: the active window's")
        << SideBySide << Point(QPoint(100, 900)) << Rect(QRect(1500, 100, 400, 300)) << "HDMI-1";
    QTest::newRow("nothing to go by: the primary") << Stacked << Point() << Rect() << "eDP-1";
    QTest::newRow("active window on no monitor: the primary")
        << SideBySide << Point() << Rect(QRect(5000, 5000, 10, 10)) << "eDP-1";
}

void TestMonitors::monitorForNewWindow()
{
    QFETCH(MonitorList, monitors);
    QFETCH(std::optional<QPoint>, pointer);
    QFETCH(std::optional<QRect>, active);
    const auto monitor = MonitorForNewWindow(monitors, pointer, active);
    QVERIFY(monitor);
    QTEST(monitor->name, "chosen");
}

void TestMonitors::noMonitorAtAll()
{
    QVERIFY(!ChosenMonitor({}, QStringLiteral("eDP-1")));
    // Both lookups return nothing for an empty list, even when a pointer and an active window are
    // given.
    QVERIFY(!MonitorForNewWindow({}, QPoint(1, 1), QRect(0, 0, 10, 10)));
}

void TestMonitors::workArea_data()
{
    using Rects = QList<QRect>;
    QTest::addColumn<QRect>("geometry");
    QTest::addColumn<Rects>("published");
    QTest::addColumn<qreal>("ratio");
    QTest::addColumn<QRect>("workArea");
    const QRect toolkit(1, 2, 3, 4); // what the toolkit says, where nothing better is known
    // One monitor per published area: the laptop with its panel, the monitor beside with none.
    const Rects perMonitor{QRect(0, 0, 1280, 770), QRect(1280, 0, 1920, 1080)};
    QTest::newRow("none published: the toolkit's") << QRect(0, 0, 1280, 800) << Rects() << 1.0 << toolkit;
    // A single published area is cut to the monitor it overlaps, so the laptop gets everything
    // above the 26-pixel strip at its bottom.
    QTest::newRow("a panel at the bottom") << QRect(0, 0, 1280, 800) << Rects{QRect(0, 0, 1280, 774)} << 1.0
                                           << QRect(0, 0, 1280, 774);
    QTest::newRow("the area of a larger desktop, cut to the monitor")
        << QRect(1280, 0, 1920, 1080) << Rects{QRect(0, 0, 3200, 1174)} << 1.0 << QRect(1280, 0, 1920, 1080);
    // The published area runs from x -1872 to 1280 and the monitor from -1920 to 0; their overlap
    // starts at -1872, is 1872 wide, and takes the area's height of 800.
    QTest::newRow("a panel at the left of a monitor at negative x")
        << QRect(-1920, 0, 1920, 1080) << Rects{QRect(-1872, 0, 3152, 800)} << 1.0 << QRect(-1872, 0, 1872, 800);
    // The published area ends at y 774 and the monitor starts at 800, so they do not overlap and
    // the toolkit rectangle is returned.
    QTest::newRow("nothing of the monitor: the toolkit's")
        << QRect(0, 800, 1024, 400) << Rects{QRect(0, 0, 1280, 774)} << 1.0 << toolkit;
    // With one area per monitor, each monitor takes the area that falls on it.
    QTest::newRow("per monitor: the laptop's") << QRect(0, 0, 1280, 800) << perMonitor << 1.0
                                               << QRect(0, 0, 1280, 770);
    QTest::newRow("per monitor: the one beside") << QRect(1280, 0, 1920, 1080) << perMonitor << 1.0
                                                 << QRect(1280, 0, 1920, 1080);
    // Published areas are in native pixels, so 1280 by 748 divided by the ratio 2 gives 640 by
    // 374.
    QTest::newRow("double-size pixels") << QRect(0, 0, 640, 400) << Rects{QRect(0, 0, 1280, 748)} << 2.0
                                        << QRect(0, 0, 640, 374);
    // Odd native edges round each by itself: the area never reaches past the monitor.
    QTest::newRow("double-size pixels, odd edges") << QRect(0, 0, 1920, 1080) << Rects{QRect(1, 1, 3839, 2159)}
                                                   << 2.0 << QRect(1, 1, 1919, 1079);
    // The expected values scale offsets from the monitor's corner: left 100 + (172 − 100) / 1.5 =
    // 148, right 100 + (2020 − 100) / 1.5 = 1380, so the width is 1232 and the height is 1080 /
    // 1.5 = 720.
    QTest::newRow("one and a half, a panel at the left") << QRect(100, 0, 1280, 720)
                                                         << Rects{QRect(172, 0, 1848, 1080)} << 1.5
                                                         << QRect(148, 0, 1232, 720);
}

void TestMonitors::workArea()
{
    QFETCH(QRect, geometry);
    QFETCH(QList<QRect>, published);
    QFETCH(qreal, ratio);
    QFETCH(QRect, workArea);
    // The toolkit rectangle is the fixed 1,2,3,4 so that a row can tell when the function fell
    // back to it.
    QCOMPARE(MonitorWorkArea(geometry, QRect(1, 2, 3, 4), published, ratio), workArea);
}

// A GUI-less main is enough here, since these tests use only value types and build no widgets.
QTEST_GUILESS_MAIN(TestMonitors)
#include "test_monitors.moc"
