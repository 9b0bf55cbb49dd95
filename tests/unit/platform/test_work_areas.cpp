// The work areas a window manager publishes on the root window, from the properties' values.
#include "platform/x11/X11WorkArea.h"

#include <QtTest>

using namespace horalume;

using Values = std::vector<quint32>;
using Areas = QList<QRect>;

// Feeds WorkAreasFromProperties hand-written property values only, so no X server is needed; each
// result is a list of rectangles.
class TestWorkAreas : public QObject {
    Q_OBJECT
private slots:
    void fromProperties_data();
    void fromProperties();
};

// Values come in groups of four, read as x, y, width and height: the whole list holds one group
// per workspace, and the per-monitor list holds one group per monitor, which wins over the whole
// list when it is usable.
void TestWorkAreas::fromProperties_data()
{
    QTest::addColumn<Values>("perMonitor");
    QTest::addColumn<Values>("whole");
    QTest::addColumn<int>("workspace");
    QTest::addColumn<Areas>("areas");
    // Four workspaces; the second one has a panel at the left.
    const Values whole{0, 0, 3200, 1174, 48, 0, 3152, 1200, 0, 0, 3200, 1174, 0, 0, 3200, 1174};
    QTest::newRow("nothing published") << Values() << Values() << 0 << Areas();
    QTest::newRow("the first workspace") << Values() << whole << 0 << Areas{QRect(0, 0, 3200, 1174)};
    QTest::newRow("the workspace shown") << Values() << whole << 1 << Areas{QRect(48, 0, 3152, 1200)};
    // A list of 16 values has no group for workspace 9, so the first group is used rather than
    // none.
    QTest::newRow("a workspace without an entry: the first")
        << Values() << whole << 9 << Areas{QRect(0, 0, 3200, 1174)};
    QTest::newRow("a workspace number far out of range: the first")
        << Values() << whole << int(0x7FFFFFFF) << Areas{QRect(0, 0, 3200, 1174)};
    QTest::newRow("per monitor, before the whole")
        << Values{0, 0, 1280, 770, 1280, 0, 1920, 1080} << whole << 0
        << Areas{QRect(0, 0, 1280, 770), QRect(1280, 0, 1920, 1080)};
    // Five values make one full group; the fifth value is dropped, not refused.
    QTest::newRow("per monitor, a stray value at the end left out")
        << Values{0, 0, 1280, 770, 5} << whole << 0 << Areas{QRect(0, 0, 1280, 770)};
    // One per-monitor area of zero width spoils the per-monitor list, and the workspace's whole
    // area is returned instead.
    QTest::newRow("per monitor with an empty area: the whole one")
        << Values{0, 0, 1280, 770, 1280, 0, 0, 1080} << whole << 0 << Areas{QRect(0, 0, 3200, 1174)};
    QTest::newRow("a value beyond the signed range: nothing")
        << Values() << Values{0xFFFFFFF0u, 0, 1280, 800} << 0 << Areas();
    // Each value stays below 2^31, but x plus width is 1245522944 + 1244678730 = 2490201674, above
    // 2147483647, so the far edge would overflow a signed int.
    QTest::newRow("a far edge beyond the signed range: nothing")
        << Values() << Values{1245522944u, 0, 1244678730u, 10} << 0 << Areas();
    // Here y plus height is 0x7FFFFFF0 + 0x20 = 0x80000010, past the signed range, so the whole
    // area is used instead.
    QTest::newRow("per monitor, one reaching past the range: the whole one")
        << Values{0, 0, 1280, 770, 0, 0x7FFFFFF0u, 1280, 0x20} << whole << 0 << Areas{QRect(0, 0, 3200, 1174)};
    QTest::newRow("fewer than four values: nothing") << Values() << Values{0, 0, 1280} << 0 << Areas();
}

void TestWorkAreas::fromProperties()
{
    QFETCH(Values, perMonitor);
    QFETCH(Values, whole);
    QFETCH(int, workspace);
    // The int column becomes a std::size_t, so 0x7FFFFFFF stays a large positive workspace index.
    QTEST(WorkAreasFromProperties(perMonitor, whole, std::size_t(workspace)), "areas");
}

QTEST_GUILESS_MAIN(TestWorkAreas)
#include "test_work_areas.moc"
