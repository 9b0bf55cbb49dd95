#include "platform/x11/FollowedWindows.h"
#include "platform/x11/GiveBackPlanning.h"

#include <QtTest>

using namespace horalume;
using namespace horalume::x11;

namespace {

const TextAtoms kAtoms{31, 300, 301};
constexpr WindowId kWindow = 0x400001;
constexpr WindowId kOther = 0x500001;

PropertyValue Latin1(const char* text)
{
    return {kAtoms.string, 8, QByteArray(text)};
}

PropertyValue Utf8(const char* text)
{
    return {kAtoms.utf8String, 8, QByteArray(text)};
}

// What the server tells, in the order it tells it.
struct Event {
    enum class Kind { TitleChanged, Gone };
    Kind kind = Kind::TitleChanged;
    WindowId window = kWindow;
    TitleProperty property = TitleProperty::NetWmName;
    uint32_t sequence = 0;
};
using Events = std::vector<Event>;

Event Changed(TitleProperty property, uint32_t sequence, WindowId window = kWindow)
{
    return {Event::Kind::TitleChanged, window, property, sequence};
}

Event Gone(WindowId window = kWindow)
{
    return {Event::Kind::Gone, window, TitleProperty::Other, 0};
}

void Deliver(FollowedWindows& followed, const Events& events)
{
    for (const Event& event : events) {
        if (event.kind == Event::Kind::Gone)
            followed.windowGone(event.window);
        else
            followed.titleChanged(event.window, event.property, event.sequence);
    }
}

// Follows `window` (selected with request `selection`) and stamps it with `stamp` over `own`, the write's
// selection of events being request `since`.
void Stamp(FollowedWindows& followed, WindowId window, const TitleProperties& own, const QString& stamp,
           uint32_t selection, uint32_t since)
{
    followed.follow(window, [selection] { return selection; });
    followed.takeIn(window, TitleRead{false, false, own});
    const TitleProperties written = EncodeTitle(stamp, kAtoms);
    followed.wrote(window, followed.stampOf(window, written), written, since);
}

} // namespace

Q_DECLARE_METATYPE(Events)
Q_DECLARE_METATYPE(std::vector<horalume::WindowId>)
Q_DECLARE_METATYPE(horalume::x11::TitleProperties)

class TestFollowedWindows : public QObject {
    Q_OBJECT
private slots:
    void eventsAfterOurWrite_data();
    void eventsAfterOurWrite();
    void retitleSeenPastOurWrite_data();
    void retitleSeenPastOurWrite();
    void followAgainAfterReopen_data();
    void followAgainAfterReopen();
    void factsOfAnotherWindow_data();
    void factsOfAnotherWindow();
};

// Which of the application's title events count against our write to the window (selected anew with
// request `since`), and what is reported of them.
void TestFollowedWindows::eventsAfterOurWrite_data()
{
    QTest::addColumn<uint>("since");
    QTest::addColumn<Events>("events");
    QTest::addColumn<std::vector<WindowId>>("retitled");
    QTest::addColumn<std::vector<WindowId>>("closed");
    QTest::addColumn<bool>("netWmNameOurs");
    QTest::addColumn<bool>("wmNameOurs");

    using P = TitleProperty;
    const std::vector<WindowId> none;
    const std::vector<WindowId> window{kWindow};
    QTest::newRow("a change after our write") << 100u << Events{Changed(P::NetWmName, 101)} << window << none << false << true;
    QTest::newRow("a change with the selection's own number") << 100u << Events{Changed(P::WmName, 100)} << window << none << true << false;
    QTest::newRow("a change older than our write is ignored") << 100u << Events{Changed(P::NetWmName, 99)} << none << none << true << true;
    QTest::newRow("numbers wrap: a change after the write") << 0xFFFFFFFEu << Events{Changed(P::WmName, 3)} << window << none << true << false;
    QTest::newRow("numbers wrap: a change before the write") << 3u << Events{Changed(P::WmName, 0xFFFFFFFEu)} << none << none << true << true;
    QTest::newRow("numbers wrap: one behind across the sign bit") << 0x80000000u << Events{Changed(P::NetWmName, 0x7FFFFFFFu)} << none << none << true << true;
    QTest::newRow("another property is no retitle") << 100u << Events{Changed(P::Other, 101)} << none << none << true << true;
    QTest::newRow("a retitle is reported once") << 100u << Events{Changed(P::NetWmName, 101), Changed(P::WmName, 102)} << window << none << false << false;
    QTest::newRow("a destroy drops a pending retitle") << 100u << Events{Changed(P::NetWmName, 101), Gone()} << none << window << false << true;
    QTest::newRow("a window not followed is not reported") << 100u << Events{Changed(P::NetWmName, 101, kOther), Gone(kOther)} << none << none << true << true;
}

void TestFollowedWindows::eventsAfterOurWrite()
{
    QFETCH(uint, since);
    QFETCH(Events, events);
    QFETCH(std::vector<WindowId>, retitled);
    QFETCH(std::vector<WindowId>, closed);
    QFETCH(bool, netWmNameOurs);
    QFETCH(bool, wmNameOurs);

    FollowedWindows followed;
    followed.setReporting(true);
    Stamp(followed, kWindow, {std::nullopt, Latin1("xterm")}, QStringLiteral("xterm   12:00"), since - 7, since);
    Deliver(followed, events);

    QCOMPARE(followed.takeRetitled(), retitled);
    QCOMPARE(followed.takeClosed(), closed);
    QVERIFY(followed.takeRetitled().empty()); // taken once
    const FollowedWindows::Window* f = followed.find(kWindow);
    QCOMPARE(f != nullptr, closed.empty());
    if (!f)
        return;
    QVERIFY(f->record);
    QCOMPARE(f->retitled, !retitled.empty());
    QCOMPARE(f->record->netWmNameOurs, netWmNameOurs);
    QCOMPARE(f->record->wmNameOurs, wmNameOurs);
    // A property the application set is its own copy to keep from now on.
    QCOMPARE(f->keptTitleStale, !(netWmNameOurs && wmNameOurs));
}

// After the application retitles a stamped window, the title it shows is read past what is left of our
// write, and a give-back leaves what the application set.
void TestFollowedWindows::retitleSeenPastOurWrite_data()
{
    QTest::addColumn<TitleProperties>("own");
    QTest::addColumn<Events>("events");
    QTest::addColumn<TitleProperties>("read"); // what the window holds when read
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("givenBack");

    using P = TitleProperty;
    const TitleProperties stamp = EncodeTitle(QStringLiteral("xterm   12:00"), kAtoms);
    QTest::newRow("WM_NAME alone, past our _NET_WM_NAME")
        << TitleProperties{std::nullopt, Latin1("xterm")} << Events{Changed(P::WmName, 101)}
        << TitleProperties{stamp.netWmName, Latin1("vim")} << "vim" << "vim";
    QTest::newRow("WM_NAME alone, its own _NET_WM_NAME still first")
        << TitleProperties{Utf8("shell"), Latin1("shell")} << Events{Changed(P::WmName, 101)}
        << TitleProperties{stamp.netWmName, Latin1("vim")} << "shell" << "shell";
    QTest::newRow("_NET_WM_NAME alone")
        << TitleProperties{std::nullopt, Latin1("xterm")} << Events{Changed(P::NetWmName, 101)}
        << TitleProperties{Utf8("vim"), stamp.wmName} << "vim" << "vim";
    QTest::newRow("both")
        << TitleProperties{std::nullopt, Latin1("xterm")} << Events{Changed(P::NetWmName, 101), Changed(P::WmName, 102)}
        << TitleProperties{Utf8("vim \u2713"), Latin1("vim")} << "vim \u2713" << "vim \u2713";
    QTest::newRow("a change before our write is our write's")
        << TitleProperties{std::nullopt, Latin1("xterm")} << Events{Changed(P::WmName, 99)}
        << stamp << "xterm   12:00" << "xterm";
}

void TestFollowedWindows::retitleSeenPastOurWrite()
{
    QFETCH(TitleProperties, own);
    QFETCH(Events, events);
    QFETCH(TitleProperties, read);
    QFETCH(QString, title);
    QFETCH(QString, givenBack);

    FollowedWindows followed;
    followed.setReporting(true);
    Stamp(followed, kWindow, own, QStringLiteral("xterm   12:00"), 90, 100);
    Deliver(followed, events);
    followed.takeIn(kWindow, TitleRead{false, false, read});

    QCOMPARE(followed.titleOf(kWindow, read, kAtoms), title);
    QVERIFY(!followed.find(kWindow)->retitled); // read since
    const TitleRecord& record = *followed.find(kWindow)->record;
    QCOMPARE(ShownTitle(AfterGiveBack(read, PlanGiveBack(record)), kAtoms), givenBack);
}

// The X server connection was opened again: every followed window is selected anew, and for a stamped one
// a property counts as ours while it holds exactly our last write.
void TestFollowedWindows::followAgainAfterReopen_data()
{
    QTest::addColumn<TitleProperties>("read");
    QTest::addColumn<bool>("netWmNameOurs");
    QTest::addColumn<bool>("wmNameOurs");
    QTest::addColumn<QString>("title");

    const TitleProperties stamp = EncodeTitle(QStringLiteral("xterm   12:00"), kAtoms);
    QTest::newRow("untouched meanwhile") << stamp << true << true << "xterm   12:00";
    QTest::newRow("WM_NAME set meanwhile") << TitleProperties{stamp.netWmName, Latin1("vim")} << true << false << "vim";
    QTest::newRow("_NET_WM_NAME deleted meanwhile") << TitleProperties{std::nullopt, stamp.wmName} << false << true << "xterm";
    QTest::newRow("both set meanwhile") << TitleProperties{Utf8("top"), Latin1("top")} << false << false << "top";
}

void TestFollowedWindows::followAgainAfterReopen()
{
    QFETCH(TitleProperties, read);
    QFETCH(bool, netWmNameOurs);
    QFETCH(bool, wmNameOurs);
    QFETCH(QString, title);

    FollowedWindows followed;
    followed.setReporting(true);
    Stamp(followed, kWindow, {std::nullopt, Latin1("xterm")}, QStringLiteral("xterm   12:00"), 5000, 5010);
    followed.follow(kOther, [] { return 5020u; }); // its facts were read: followed, nothing of ours on it

    // The new connection numbers its requests from 1 again.
    std::vector<WindowId> selected;
    const std::vector<WindowId> stamped = followed.followAgain([&](WindowId window) {
        selected.push_back(window);
        return uint32_t(10 + selected.size());
    });
    QCOMPARE(stamped, std::vector<WindowId>{kWindow});
    std::sort(selected.begin(), selected.end());
    QCOMPARE(selected, (std::vector<WindowId>{kWindow, kOther}));
    QVERIFY(!followed.find(kWindow)->known); // read again before the next write
    QVERIFY(followed.find(kWindow)->since < 20);

    followed.matchAfterReopen(kWindow, TitleRead{false, false, read});
    const FollowedWindows::Window& f = *followed.find(kWindow);
    QCOMPARE(f.record->netWmNameOurs, netWmNameOurs);
    QCOMPARE(f.record->wmNameOurs, wmNameOurs);
    QCOMPARE(followed.titleOf(kWindow, read, kAtoms), title);
    QVERIFY(f.known);

    // Events now count by the new connection's numbers: one numbered after the new selection is news,
    // although it is far behind the numbers of the connection that broke.
    followed.titleChanged(kWindow, TitleProperty::NetWmName, f.since + 1);
    QCOMPARE(followed.takeRetitled(), std::vector<WindowId>{kWindow});
}

// Reading another window's facts lets go of the window read before, unless its title carries our write.
void TestFollowedWindows::factsOfAnotherWindow_data()
{
    QTest::addColumn<bool>("stamped");
    QTest::addColumn<bool>("letGo");
    QTest::newRow("read only: let go") << false << true;
    QTest::newRow("stamped: kept") << true << false;
}

void TestFollowedWindows::factsOfAnotherWindow()
{
    QFETCH(bool, stamped);
    QFETCH(bool, letGo);

    FollowedWindows followed;
    QVERIFY(!followed.readingFactsOf(kWindow));
    followed.follow(kWindow, [] { return 1u; });
    if (stamped)
        Stamp(followed, kWindow, {std::nullopt, Latin1("xterm")}, QStringLiteral("xterm   12:00"), 1, 2);
    QVERIFY(!followed.readingFactsOf(kWindow)); // the same window again
    const std::optional<WindowId> previous = followed.readingFactsOf(kOther);
    QCOMPARE(previous.has_value(), letGo);
    if (previous)
        QCOMPARE(*previous, kWindow);
    QCOMPARE(followed.factsWindow(), kOther);
    QCOMPARE(followed.keepsTitleOf(kWindow), stamped);
    QCOMPARE(followed.keptTitleCount(), stamped ? 1 : 0);
}

QTEST_GUILESS_MAIN(TestFollowedWindows)
#include "test_followed_windows.moc"
