/*
 * Table-driven QtTest checks of two pure functions. IsWaylandSession counts as Wayland when it
 * gets a non-empty display value or a session type of "wayland" in any letter case.
 * PlatformListFor returns the platform order for Wayland sessions that have no user choice. It
 * returns an empty list when the user has already chosen a platform or when the session is not
 * Wayland, and it treats a blank choice as no choice.
 */
#include "core/WaylandSession.h"

#include <QtTest>

using namespace horalume;

class TestWaylandSession : public QObject {
    Q_OBJECT
private slots:
    void sessionFromVariables_data();
    void sessionFromVariables();
    void platformList_data();
    void platformList();
};

void TestWaylandSession::sessionFromVariables_data()
{
    QTest::addColumn<QByteArray>("waylandDisplay");
    QTest::addColumn<QByteArray>("sessionType");
    QTest::addColumn<bool>("wayland");
    QTest::newRow("x11 session") << QByteArray() << QByteArray("x11") << false;
    QTest::newRow("nothing set") << QByteArray() << QByteArray() << false;
    QTest::newRow("display only") << QByteArray("wayland-0") << QByteArray() << true;
    QTest::newRow("type only") << QByteArray() << QByteArray("wayland") << true;
    QTest::newRow("type in capitals") << QByteArray() << QByteArray("Wayland") << true;
    QTest::newRow("both") << QByteArray("wayland-1") << QByteArray("wayland") << true;
    QTest::newRow("tty") << QByteArray() << QByteArray("tty") << false;
}

void TestWaylandSession::sessionFromVariables()
{
    QFETCH(QByteArray, waylandDisplay);
    QFETCH(QByteArray, sessionType);
    QFETCH(bool, wayland);
    QCOMPARE(IsWaylandSession(waylandDisplay, sessionType), wayland);
}

void TestWaylandSession::platformList_data()
{
    QTest::addColumn<int>("order");
    QTest::addColumn<QByteArray>("userChoice");
    QTest::addColumn<bool>("waylandSession");
    QTest::addColumn<QByteArray>("list");
    // The enum goes into an int column and is cast back with PlatformOrder(order) when the row is
    // fetched.
    const int native = int(PlatformOrder::NativeFirst);
    const int x11 = int(PlatformOrder::X11First);
    QTest::newRow("native first") << native << QByteArray() << true << QByteArray("wayland;xcb");
    QTest::newRow("x11 first") << x11 << QByteArray() << true << QByteArray("xcb;wayland");
    QTest::newRow("user's choice stays") << native << QByteArray("xcb") << true << QByteArray();
    QTest::newRow("user's list stays") << x11 << QByteArray("wayland") << true << QByteArray();
    QTest::newRow("x11 session: Qt's own") << native << QByteArray() << false << QByteArray();
    // A choice of only a blank counts as none, so the X11-first order is produced here, just as in
    // "x11 first".
    QTest::newRow("blank choice is none") << x11 << QByteArray(" ") << true << QByteArray("xcb;wayland");
}

void TestWaylandSession::platformList()
{
    QFETCH(int, order);
    QFETCH(QByteArray, userChoice);
    QFETCH(bool, waylandSession);
    QFETCH(QByteArray, list);
    QCOMPARE(PlatformListFor(PlatformOrder(order), userChoice, waylandSession), list);
}

QTEST_GUILESS_MAIN(TestWaylandSession)
#include "test_wayland_session.moc"
