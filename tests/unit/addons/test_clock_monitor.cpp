// A desktop clock's place on a desktop of several monitors: the nine positions within the chosen monitor's
// work area, whatever the monitors' layout; and the monitor list its menu offers.
#include "addons/ClockMonitor.h"

#include <QtTest>

using namespace horalume;

namespace {
// Monitors as RandR names them. The laptop is the primary one, with a 30-pixel panel at its bottom.
const Monitor Laptop{QStringLiteral("eDP-1"), QRect(0, 0, 1280, 800), QRect(0, 0, 1280, 770), true};
Monitor monitor(const char* name, QRect geometry, QRect workArea = {})
{
    return {QString::fromLatin1(name), geometry, workArea.isNull() ? geometry : workArea, false};
}
// The second monitor sits to the right of the laptop, so its work area runs from x 1280 to 3200
// with no panel.
const MonitorList SideBySide{Laptop, monitor("HDMI-1", QRect(1280, 0, 1920, 1080))};
// The primary comes second and the other monitor lies above it at negative y, so list order is not
// taken to mark the primary.
const MonitorList Stacked{monitor("HDMI-1", QRect(0, -1080, 1920, 1080)), Laptop};
const MonitorList LeftOfPrimary{Laptop, monitor("DP-1", QRect(-1920, 0, 1920, 1080))};
// The third monitor is offset 200 pixels down, so vertical placement has to start from its own top
// rather than zero.
const MonitorList ThreeSizes{Laptop, monitor("HDMI-1", QRect(1280, 0, 1920, 1080)),
                             monitor("VGA-1", QRect(3200, 200, 800, 600))};
// A panel down the left edge of the second monitor.
const MonitorList PanelOnTheSecond{Laptop, monitor("HDMI-1", QRect(1280, 0, 1920, 1080), QRect(1328, 0, 1872, 1080))};

// The clock in these cases: 300 x 100 pixels.
constexpr TwipSize Window{4500, 1500};
} // namespace

class TestClockMonitor : public QObject {
    Q_OBJECT
private slots:
    void placeOnMonitor_data();
    void placeOnMonitor();
    void monitorKey();
    void monitorChoices_data();
    void monitorChoices();
    void unnamedMonitorIsNotOffered();
};

void TestClockMonitor::placeOnMonitor_data()
{
    QTest::addColumn<MonitorList>("monitors");
    QTest::addColumn<QString>("monitor");
    QTest::addColumn<QString>("position");
    QTest::addColumn<QPoint>("place");
    // Margins: 100 twips (7 pixels) at the sides, 350 (23) at the top, 450 (30) at the bottom of the work area.
    QTest::newRow("beside: top left") << SideBySide << "HDMI-1" << "Top/Left" << QPoint(1287, 23);
    // Right edge minus margin minus width: 1280 + 1920 - 7 - 300 = 2893. Bottom rows give 1080 -
    // 30 - 100 = 950.
    QTest::newRow("beside: top right") << SideBySide << "HDMI-1" << "Top/Right" << QPoint(2893, 23);
    QTest::newRow("beside: bottom left") << SideBySide << "HDMI-1" << "Bottom/Left" << QPoint(1287, 950);
    QTest::newRow("beside: bottom right") << SideBySide << "HDMI-1" << "Bottom/Right" << QPoint(2893, 950);
    // Centring uses free space halved: 1280 + (1920 - 300) / 2 = 2090, and (1080 - 100) / 2 = 490.
    QTest::newRow("beside: middle") << SideBySide << "HDMI-1" << "Middle/Centered" << QPoint(2090, 490);
    // An empty monitor name means the primary, whose 770-pixel work area lifts the bottom row to
    // 770 - 30 - 100 = 640, and x to 1280 - 7 - 300 = 973.
    QTest::newRow("primary: above its panel") << SideBySide << "" << "Bottom/Right" << QPoint(973, 640);
    QTest::newRow("absent monitor: on the primary") << SideBySide << "DP-3" << "Bottom/Right" << QPoint(973, 640);
    // The bottom is -1080 + 1080 - 30 - 100 = -130, so negative origins carry straight through.
    QTest::newRow("stacked above: bottom left") << Stacked << "HDMI-1" << "Bottom/Left" << QPoint(7, -130);
    QTest::newRow("stacked above: top centred") << Stacked << "HDMI-1" << "Top/Centered" << QPoint(810, -1057);
    QTest::newRow("stacked, primary second: top left") << Stacked << "" << "Top/Left" << QPoint(7, 23);
    // -1920 + 1920 - 7 - 300 = -307 keeps the clock on DP-1 rather than on the laptop at x 0.
    QTest::newRow("negative x: top right") << LeftOfPrimary << "DP-1" << "Top/Right" << QPoint(-307, 23);
    QTest::newRow("negative x: middle") << LeftOfPrimary << "DP-1" << "Middle/Centered" << QPoint(-1110, 490);
    QTest::newRow("small third: bottom centred") << ThreeSizes << "VGA-1" << "Bottom/Centered" << QPoint(3450, 670);
    // 3200 + 800 - 7 - 300 = 3693 across, and 200 + (600 - 100) / 2 = 450 down, both measured from
    // VGA-1's own corner.
    QTest::newRow("small third: middle right") << ThreeSizes << "VGA-1" << "Middle/Right" << QPoint(3693, 450);
    // The margin counts from the work area's left edge at 1328, not from the monitor's edge at
    // 1280: 1328 + 7 = 1335.
    QTest::newRow("panel at the left: top left") << PanelOnTheSecond << "HDMI-1" << "Top/Left" << QPoint(1335, 23);
    // A lowercase spelling is not recognised, so the row falls back to the default
    // "Middle/Centered" passed in the call, and lands where the "beside: middle" row does.
    QTest::newRow("unknown position: the default's rule on the monitor")
        << SideBySide << "HDMI-1" << "middle/left" << QPoint(2090, 490);
}

void TestClockMonitor::placeOnMonitor()
{
    QFETCH(MonitorList, monitors);
    QFETCH(QString, monitor);
    QFETCH(QString, position);
    QFETCH(QPoint, place);
    // Every row passes the same default position and the same 300 by 100 pixel window, so only the
    // monitor list, the name and the position vary.
    const QPoint at = PlaceClockOnMonitor(position, QStringLiteral("Middle/Centered"), monitors, monitor, Window);
    QCOMPARE(at, place);
    // Never outside every monitor.
    QVERIFY(MonitorOfRect(monitors, QRect(at, QSize(300, 100))));
}

void TestClockMonitor::monitorKey()
{
    // The monitor key has no fallback, so an unset key reads as an empty name, which
    // placeOnMonitor's rows treat as the primary.
    const SettingKey key = MonitorKey(AddOnConfiguration(AddOn::Calface));
    QCOMPARE(key.section, QStringLiteral("AddOns"));
    QCOMPARE(key.name, QStringLiteral("CF_Monitor"));
    QCOMPARE(key.fallback, QString());
    // The key names differ only by each add-on's prefix before "_Monitor".
    QCOMPARE(MonitorKey(AddOnConfiguration(AddOn::Twinface)).name, QStringLiteral("TF_Monitor"));
    QCOMPARE(MonitorKey(AddOnConfiguration(AddOn::Horaface)).name, QStringLiteral("HF_Monitor"));
}

void TestClockMonitor::monitorChoices_data()
{
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QStringList>("captions");
    QTest::addColumn<QStringList>("names");
    QTest::addColumn<int>("checked");
    QTest::newRow("nothing stored: primary")
        << "" << QStringList{"Primary", "eDP-1", "HDMI-1", "VGA-1"} << QStringList{"", "eDP-1", "HDMI-1", "VGA-1"} << 0;
    QTest::newRow("a present monitor")
        << "HDMI-1" << QStringList{"Primary", "eDP-1", "HDMI-1", "VGA-1"} << QStringList{"", "eDP-1", "HDMI-1", "VGA-1"}
        << 2;
    // A stored name that matches no monitor is kept as a choice at the end, so the setting stays
    // visible and can still be checked.
    QTest::newRow("an absent monitor is still offered, checked")
        << "DP-3" << QStringList{"Primary", "eDP-1", "HDMI-1", "VGA-1", "DP-3 (not connected)"}
        << QStringList{"", "eDP-1", "HDMI-1", "VGA-1", "DP-3"} << 4;
}

void TestClockMonitor::monitorChoices()
{
    QFETCH(QString, stored);
    QFETCH(QStringList, captions);
    QFETCH(QStringList, names);
    QFETCH(int, checked);
    // The choices are "Primary" first, with an empty name, then each monitor in list order, then
    // any absent stored name.
    const QList<MonitorChoice> choices = MonitorChoices(ThreeSizes, stored);
    QStringList shownCaptions;
    QStringList shownNames;
    QList<int> shownChecked;
    for (int i = 0; i < choices.size(); ++i) {
        shownCaptions << choices[i].caption;
        shownNames << choices[i].name;
        if (choices[i].checked)
            shownChecked << i;
        // The Primary entry and the three connected monitors are present; only a fifth, absent
        // entry is not.
        QCOMPARE(choices[i].present, i < 4);
    }
    QCOMPARE(shownCaptions, captions);
    QCOMPARE(shownNames, names);
    // Exactly one choice is checked in every row.
    QCOMPARE(shownChecked, QList<int>{checked});
}

void TestClockMonitor::unnamedMonitorIsNotOffered()
{
    // The second monitor has an empty name, which is the same as the Primary entry's name, and it
    // is left out of the choices.
    const MonitorList monitors{Laptop, monitor("", QRect(1280, 0, 1920, 1080))};
    const QList<MonitorChoice> choices = MonitorChoices(monitors, QString());
    QCOMPARE(choices.size(), 2);
    QCOMPARE(choices[0].caption, QStringLiteral("Primary"));
    QVERIFY(choices[0].checked);
    QCOMPARE(choices[1].name, QStringLiteral("eDP-1"));
    QVERIFY(!choices[1].checked);
}

// The tests build no windows, so they run without a GUI application.
QTEST_GUILESS_MAIN(TestClockMonitor)
#include "test_clock_monitor.moc"
