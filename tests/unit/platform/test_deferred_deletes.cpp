#include "platform/x11/DeferredDeletes.h"

#include <QtTest>

#include <algorithm>

using namespace horalume;
using namespace horalume::x11;
using namespace std::chrono_literals;

namespace {

const TextAtoms kAtoms{31, 300, 301};
constexpr WindowId kWindow = 0x400001;

PropertyValue Latin1(const char* text)
{
    return {kAtoms.string, 8, QByteArray(text)};
}

PropertyValue Utf8(const char* text)
{
    return {kAtoms.utf8String, 8, QByteArray(text)};
}

// The clock the deletes read: it moves only when told.
struct FakeClock {
    DeferredDeletes::TimePoint now{std::chrono::hours(1)};
    DeferredDeletes::Clock clock()
    {
        return [this] { return now; };
    }
};

struct TitleEvent {
    TitleProperty property = TitleProperty::NetWmName;
    uint32_t sequence = 0;
};
using TitleEvents = std::vector<TitleEvent>;
using Deletes = std::vector<DeferredDeletes::Delete>;

// A give-back of an xterm that never set _NET_WM_NAME: the plain title waits there for its delete, and
// WM_NAME is written again after it.
const PropertyValue kPlain = Utf8("xterm");
const PropertyValue kWmName = Latin1("xterm");

DeferredDeletes::Delete Full(WindowId window = kWindow)
{
    return {window, true, kWmName, false};
}

} // namespace

Q_DECLARE_METATYPE(TitleEvents)
Q_DECLARE_METATYPE(Deletes)
Q_DECLARE_METATYPE(horalume::x11::DeferredDeletes::Delete)
Q_DECLARE_METATYPE(horalume::x11::TitleProperties)

class TestDeferredDeletes : public QObject {
    Q_OBJECT
private slots:
    void deleteOnceDue_data();
    void deleteOnceDue();
    void settleWhenStampedAgain_data();
    void settleWhenStampedAgain();
    void everyDeleteAtExit_data();
    void everyDeleteAtExit();
};

// The delete goes once the readers of titles have had their moment, and never over the application's own
// title: what it sets meanwhile (after we listen, request `since`) stays.
void TestDeferredDeletes::deleteOnceDue_data()
{
    QTest::addColumn<uint>("since");
    QTest::addColumn<TitleEvents>("events");
    QTest::addColumn<bool>("destroyed");
    QTest::addColumn<int>("elapsedMs");
    QTest::addColumn<Deletes>("due");

    using P = TitleProperty;
    QTest::newRow("nothing set: deleted, WM_NAME written again") << 10u << TitleEvents{} << false << 400 << Deletes{Full()};
    QTest::newRow("not yet due") << 10u << TitleEvents{} << false << 399 << Deletes{};
    QTest::newRow("application sets _NET_WM_NAME: delete cancelled, nothing rewritten")
        << 10u << TitleEvents{{P::NetWmName, 11}} << false << 400 << Deletes{{kWindow, false, std::nullopt, false}};
    QTest::newRow("application sets WM_NAME: our plain title goes, its WM_NAME stays")
        << 10u << TitleEvents{{P::WmName, 12}} << false << 400 << Deletes{{kWindow, true, std::nullopt, false}};
    QTest::newRow("application sets both") << 10u << TitleEvents{{P::WmName, 12}, {P::NetWmName, 13}} << false << 400
                                           << Deletes{{kWindow, false, std::nullopt, false}};
    QTest::newRow("a change before we listened is ours") << 10u << TitleEvents{{P::NetWmName, 9}} << false << 400 << Deletes{Full()};
    QTest::newRow("numbers wrap: a change after we listened")
        << 0xFFFFFFFFu << TitleEvents{{P::NetWmName, 1}} << false << 400 << Deletes{{kWindow, false, std::nullopt, false}};
    QTest::newRow("another property changes nothing") << 10u << TitleEvents{{P::Other, 11}} << false << 400 << Deletes{Full()};
    QTest::newRow("a destroyed window has nothing to delete") << 10u << TitleEvents{} << true << 400 << Deletes{};
}

void TestDeferredDeletes::deleteOnceDue()
{
    QFETCH(uint, since);
    QFETCH(TitleEvents, events);
    QFETCH(bool, destroyed);
    QFETCH(int, elapsedMs);
    QFETCH(Deletes, due);

    FakeClock time;
    DeferredDeletes deletes(time.clock(), 400ms);
    deletes.defer(kWindow, kPlain, kWmName);
    deletes.listeningFrom(kWindow, since);
    QVERIFY(deletes.waits(kWindow));
    QVERIFY(deletes.firstDue() == std::optional(time.now + 400ms));
    for (const TitleEvent& event : events)
        deletes.titleChanged(kWindow, event.property, event.sequence);
    if (destroyed)
        deletes.windowGone(kWindow);

    time.now += std::chrono::milliseconds(elapsedMs);
    QCOMPARE(deletes.takeDue(), due);
    // Whatever was due is gone for good; what was not still waits.
    QCOMPARE(deletes.waits(kWindow), due.empty() && !destroyed);
    time.now += 1h;
    QCOMPARE(deletes.takeDue().size(), size_t(due.empty() && !destroyed ? 1 : 0));
}

// A window whose delete waits comes to the front and is stamped again: the delete goes at once, decided by
// what the window holds, and the plain title of ours is not taken for the application's own.
void TestDeferredDeletes::settleWhenStampedAgain_data()
{
    QTest::addColumn<TitleEvents>("events");
    QTest::addColumn<TitleProperties>("read");
    QTest::addColumn<DeferredDeletes::Delete>("sent");
    QTest::addColumn<TitleProperties>("after"); // what the stamp is recorded over

    using P = TitleProperty;
    QTest::newRow("still our plain title") << TitleEvents{} << TitleProperties{kPlain, kWmName} << Full()
                                           << TitleProperties{std::nullopt, kWmName};
    QTest::newRow("application's own _NET_WM_NAME")
        << TitleEvents{} << TitleProperties{Utf8("vim"), kWmName} << DeferredDeletes::Delete{kWindow, false, std::nullopt, false}
        << TitleProperties{Utf8("vim"), kWmName};
    QTest::newRow("application set the same text itself")
        << TitleEvents{{P::NetWmName, 21}} << TitleProperties{kPlain, kWmName}
        << DeferredDeletes::Delete{kWindow, false, std::nullopt, false} << TitleProperties{kPlain, kWmName};
    QTest::newRow("application's own WM_NAME")
        << TitleEvents{{P::WmName, 21}} << TitleProperties{kPlain, Latin1("vim")}
        << DeferredDeletes::Delete{kWindow, true, std::nullopt, false} << TitleProperties{std::nullopt, Latin1("vim")};
    QTest::newRow("WM_NAME differs though no event came yet")
        << TitleEvents{} << TitleProperties{kPlain, Latin1("vim")}
        << DeferredDeletes::Delete{kWindow, true, std::nullopt, false} << TitleProperties{std::nullopt, Latin1("vim")};
}

void TestDeferredDeletes::settleWhenStampedAgain()
{
    QFETCH(TitleEvents, events);
    QFETCH(TitleProperties, read);
    QFETCH(DeferredDeletes::Delete, sent);
    QFETCH(TitleProperties, after);

    FakeClock time;
    DeferredDeletes deletes(time.clock(), 400ms);
    deletes.defer(kWindow, kPlain, kWmName);
    deletes.listeningFrom(kWindow, 20);
    for (const TitleEvent& event : events)
        deletes.titleChanged(kWindow, event.property, event.sequence);
    time.now += 100ms; // comes to the front before the delete is due

    const std::optional<DeferredDeletes::Delete> settled = deletes.settle(kWindow, read);
    QVERIFY(settled);
    QCOMPARE(*settled, sent);
    QCOMPARE(read, after);
    QVERIFY(!deletes.waits(kWindow));
    QVERIFY(!deletes.settle(kWindow, read)); // settled once
    time.now += 1h;
    QVERIFY(deletes.takeDue().empty()); // and never sent again
}

// On the way out every waiting delete goes, due or not; one given back again replaces the one before.
void TestDeferredDeletes::everyDeleteAtExit_data()
{
    QTest::addColumn<int>("exitAfterMs");
    QTest::addColumn<int>("dueBeforeExit");
    QTest::newRow("at once") << 0 << 0;
    QTest::newRow("after the first is due") << 450 << 1;
    QTest::newRow("after all are due") << 900 << 3;
}

void TestDeferredDeletes::everyDeleteAtExit()
{
    QFETCH(int, exitAfterMs);
    QFETCH(int, dueBeforeExit);

    FakeClock time;
    const DeferredDeletes::TimePoint start = time.now;
    DeferredDeletes deletes(time.clock(), 400ms);
    const WindowId windows[] = {0x400001, 0x500001, 0x600001};
    for (int i = 0; i < 3; ++i) {
        deletes.defer(windows[i], kPlain, kWmName);
        deletes.listeningFrom(windows[i], 10 + i);
        time.now += 150ms;
    }
    deletes.dropKeptTitleWith(windows[2]);
    QVERIFY(deletes.firstDue() == std::optional(start + 400ms));
    QVERIFY(deletes.lastDue() == std::optional(start + 700ms));

    time.now = start + std::chrono::milliseconds(exitAfterMs);
    Deletes sent = deletes.takeDue();
    QCOMPARE(int(sent.size()), dueBeforeExit);
    const Deletes rest = deletes.takeAll();
    sent.insert(sent.end(), rest.begin(), rest.end());
    QVERIFY(deletes.empty());
    QVERIFY(!deletes.lastDue());
    std::sort(sent.begin(), sent.end(), [](const auto& a, const auto& b) { return a.window < b.window; });
    QCOMPARE(sent, (Deletes{Full(windows[0]), Full(windows[1]), {windows[2], true, kWmName, true}}));
}

QTEST_GUILESS_MAIN(TestDeferredDeletes)
#include "test_deferred_deletes.moc"
