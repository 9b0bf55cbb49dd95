/*
 * Tests TitleEngine, which appends a clock text to the active window's title, keeps the window's
 * own title as savedTitle and gives it back when another window comes to the front or the clock
 * stops. Each test builds a Fixture that wires the engine to a FakeWindowSystem through
 * WindowSystemTitleWindows; the fake logs each write as set with id and title and each restore as
 * back with id, and counts its reads. Tests with AddModes rows run both ways: polling, where the
 * engine learns of a change only at tick(), and reported, where a focus change reaches the engine
 * at once through the callback the Fixture registers. IsEligibleClass is tested on its own for
 * which window classes are never stamped.
 */
#include "fakes/Fakes.h"
#include "core/TitleEngine.h"
#include "app/WindowSystemTitleWindows.h"

#include <QtTest>

using namespace horalume;

namespace {

// A title clock on fake windows whose clock text the test sets for each tick. The fake reports what
// happens to the windows, as the real window system does; with `events` it also reports a change of the
// active window, so the engine reads only when told, and a running clock acts on the report at once.
struct Fixture {
    // Left at false, the fake reports nothing and the engine sees changes only when ticked.
    explicit Fixture(bool events = false)
    {
        windows.reportsChanges = events;
        // Excludes every class starting with Quiet, which the QuietTerm windows in later tests
        // rely on.
        settings.DisabledClasses[0] = QStringLiteral("Quiet*");
        // The report ticks the engine only while running is true, so a focus change reported while
        // stopped waits for the next explicit tick.
        adapter.reportTo(engine, [this] { if (running) engine.tick(); }, {});
    }
    FakeWindowSystem windows;
    WindowSystemTitleWindows adapter{windows};
    ClockSettings settings;
    QString clockText = QStringLiteral("   12:00:00");
    // Declared after adapter, settings and clockText because members are built in declaration
    // order and the engine takes all three; the lambda reads clockText at each call, so a test
    // moves the clock by assigning it.
    TitleEngine engine{adapter, settings, [this] { return clockText; }};
    bool running = true;

    // neverStamped is passed to the fake as is; the panel window in
    // excludedWindowGetsTitleBackOnce sets it.
    void add(WindowId id, const QString& cls, const QString& title, bool neverStamped = false)
    {
        windows.windows[id] = {cls, title, neverStamped};
    }
    QString title(WindowId id) const { return windows.windows.value(id).title; }
    // The window comes to the front: reported where the window system reports it, else seen at the tick.
    void bringToFront(WindowId id)
    {
        windows.moveFocus(id);
        if (!windows.reportsChanges)
            engine.tick();
    }
};

// Shared data function: the polling row builds Fixture(false), the reported row Fixture(true).
void AddModes()
{
    QTest::addColumn<bool>("events");
    QTest::newRow("polling") << false;
    QTest::newRow("reported") << true;
}

} // namespace

class TestTitleEngine : public QObject {
    Q_OBJECT
private slots:
    void eligibility_data();
    void eligibility();
    void stampsAndFollowsTheClock();
    void switchingWindowsGivesTitleBackInTheSameTick();
    void excludedWindowGetsTitleBackOnce();
    void emptyTitleIsTrackedButNeverWritten();
    void applicationTitleChanges_data();
    void applicationTitleChanges();
    void ownWindowsAreNeverStamped();
    void vanishedWindowIsHarmless();
    void stopAndResumeOnSameWindow_data() { AddModes(); }
    void stopAndResumeOnSameWindow();
    void steadyTickReadsNothing();
    void focusChangeIsActedOnAtOnce();
    void focusChangeWhileStoppedWaitsForTheClock();
    void retitleIsTakenFromTheReport();
    void ownRetitleDuringExcludedWindowSurvives_data() { AddModes(); }
    void ownRetitleDuringExcludedWindowSurvives();
    void closedWindowIsForgotten_data() { AddModes(); }
    void closedWindowIsForgotten();
    void tooLongTitleIsLeftAlone_data() { AddModes(); }
    void tooLongTitleIsLeftAlone();
    void titleSetTooLongWhileStampedIsGivenBack_data() { AddModes(); }
    void titleSetTooLongWhileStampedIsGivenBack();
    void unchangedTitleIsNotWrittenAgain();
};

void TestTitleEngine::eligibility_data()
{
    QTest::addColumn<QString>("cls");
    QTest::addColumn<QString>("pattern"); // into DisabledClass_03
    QTest::addColumn<QString>("pairview");
    QTest::addColumn<bool>("eligible");
    QTest::newRow("ordinary") << "XTerm" << "" << "" << true;
    QTest::newRow("taskbar") << "Shell_TrayWnd" << "" << "" << false;
    QTest::newRow("dialog") << "#32770" << "" << "" << false;
    QTest::newRow("office dialog pattern") << "bosa_sdm_Mso96" << "" << "" << false;
    QTest::newRow("last built-in") << "OEBDebug" << "" << "" << false;
    QTest::newRow("pattern excludes") << "Notepad" << "Notepad*" << "" << false;
    QTest::newRow("pattern is case-sensitive") << "Notepad" << "notepad*" << "" << true;
    QTest::newRow("pairview class") << "CabinetWClass" << "" << "CabinetWClass" << false;
    QTest::newRow("no pairview excludes nothing") << "CabinetWClass" << "" << "" << true;
    // An empty class matches the empty disabled slots, while the ordinary row shows those empty
    // slots do not exclude a named class.
    QTest::newRow("empty class is excluded by empty slots") << "" << "" << "" << false;
}

void TestTitleEngine::eligibility()
{
    QFETCH(QString, cls);
    QFETCH(QString, pattern);
    QFETCH(QString, pairview);
    QFETCH(bool, eligible);
    // All ten slots stay empty except the third, which takes the row's pattern.
    std::array<QString, 10> disabled;
    disabled[2] = pattern;
    QCOMPARE(IsEligibleClass(cls, pairview, disabled), eligible);
}

void TestTitleEngine::stampsAndFollowsTheClock()
{
    Fixture f;
    f.add(1, "XTerm", "Doc");
    f.windows.active = 1;
    f.engine.tick();
    // The stamp is the saved title followed directly by the clock text, whose leading spaces form
    // the gap.
    QCOMPARE(f.title(1), QStringLiteral("Doc   12:00:00"));
    QCOMPARE(f.engine.savedTitle(), QStringLiteral("Doc"));
    f.clockText = QStringLiteral("   12:00:01");
    f.engine.tick();
    // The old clock text is replaced, not appended to: the title is not Doc   12:00:00   12:00:01.
    QCOMPARE(f.title(1), QStringLiteral("Doc   12:00:01"));
    // A clock text that grows (9:59 -> 10:00) is still recognised as ours.
    f.clockText = QStringLiteral("   9:59");
    f.engine.tick();
    f.clockText = QStringLiteral("   10:00");
    f.engine.tick();
    QCOMPARE(f.title(1), QStringLiteral("Doc   10:00"));
    QCOMPARE(f.engine.savedTitle(), QStringLiteral("Doc"));
}

void TestTitleEngine::switchingWindowsGivesTitleBackInTheSameTick()
{
    Fixture f;
    f.add(1, "XTerm", "A");
    f.add(2, "XTerm", "B");
    f.windows.active = 1;
    f.engine.tick();
    f.windows.active = 2;
    // Clearing the log leaves only this tick's writes to compare.
    f.windows.log.clear();
    f.engine.tick();
    // One tick restores the old window first and then stamps the new one, in that order.
    QCOMPARE(f.windows.log, QStringList({"back 1", "set 2 B   12:00:00"}));
    QCOMPARE(f.title(1), QStringLiteral("A"));
    QCOMPARE(f.engine.stampedWindow(), 2u);
}

void TestTitleEngine::excludedWindowGetsTitleBackOnce()
{
    Fixture f;
    f.add(1, "XTerm", "A");
    f.add(2, "IceWM-Taskbar", "", true); // a panel by its window type
    f.add(3, "Progman", "Desktop");
    f.windows.active = 1;
    f.engine.tick();
    f.windows.log.clear();
    f.windows.active = 2;
    f.engine.tick();
    f.windows.active = 3;
    f.engine.tick();
    // Zero stands for no active window at all.
    f.windows.active = 0;
    f.engine.tick();
    // Once given back, nothing of ours is on the window: there is nothing to give back again.
    QCOMPARE(f.windows.log, QStringList({"back 1"}));
    QCOMPARE(f.title(1), QStringLiteral("A"));
    // stampedWindow still reports 1 after the title was given back; a close, by contrast, resets
    // it to 0, as closedWindowIsForgotten shows.
    QCOMPARE(f.engine.stampedWindow(), 1u);
    QCOMPARE(f.title(3), QStringLiteral("Desktop"));
}

void TestTitleEngine::emptyTitleIsTrackedButNeverWritten()
{
    Fixture f;
    f.add(1, "XTerm", "A");
    f.add(2, "XTerm", "");
    f.windows.active = 1;
    f.engine.tick();
    f.windows.active = 2;
    f.windows.log.clear();
    f.engine.tick();
    // The untitled window gets no write, yet it becomes the stamped window.
    QCOMPARE(f.windows.log, QStringList({"back 1"}));
    QCOMPARE(f.engine.stampedWindow(), 2u);
    // Leaving the untitled window writes nothing to it: it never carried our text.
    f.windows.active = 1;
    f.windows.log.clear();
    f.engine.tick();
    // No back 2 appears, and window 1 is stamped again from its saved title A.
    QCOMPARE(f.windows.log, QStringList({"set 1 A   12:00:00"}));
}

void TestTitleEngine::applicationTitleChanges_data()
{
    QTest::addColumn<QString>("newTitle");
    QTest::addColumn<QString>("expectedSaved");
    // The application's own titles are adopted even when they begin like ours and are about as long.
    QTest::newRow("Doc*") << "Doc*" << "Doc*";
    QTest::newRow("Document 2") << "Document 2" << "Document 2";
    QTest::newRow("Doc - edited") << "Doc - edited" << "Doc - edited";
    // A title that ends like a clock text but is not our current one is adopted whole, clock part
    // included.
    QTest::newRow("saved plus other clock") << "Doc   11:59:59" << "Doc   11:59:59";
    QTest::newRow("given back by someone") << "Doc" << "Doc";
    QTest::newRow("non-ASCII") << "Grüße – 時計" << "Grüße – 時計";
}

void TestTitleEngine::applicationTitleChanges()
{
    QFETCH(QString, newTitle);
    QFETCH(QString, expectedSaved);
    Fixture f;
    f.add(1, "XTerm", "Doc");
    f.windows.active = 1;
    f.engine.tick();
    // Changed directly in the fake without a report, so in this polling fixture the next tick must
    // read it.
    f.windows.windows[1].title = newTitle;
    f.clockText = QStringLiteral("   12:00:01");
    f.engine.tick();
    QCOMPARE(f.engine.savedTitle(), expectedSaved);
    // Whatever title is adopted, the stamp is that title plus the current clock text, for example
    // Doc* plus the spaces and 12:00:01.
    QCOMPARE(f.title(1), expectedSaved + QStringLiteral("   12:00:01"));
}

void TestTitleEngine::ownWindowsAreNeverStamped()
{
    Fixture f;
    f.engine.setOwnClass(QStringLiteral("Horalume"));
    f.add(1, "XTerm", "A");
    f.add(2, "Horalume", "About Horalume");
    f.windows.active = 1;
    f.engine.tick();
    f.windows.active = 2;
    f.engine.tick();
    QCOMPARE(f.title(2), QStringLiteral("About Horalume"));
    // Moving to the engine's own window still gives window 1 its title back.
    QCOMPARE(f.title(1), QStringLiteral("A"));
}

void TestTitleEngine::vanishedWindowIsHarmless()
{
    Fixture f;
    f.add(1, "XTerm", "A");
    f.windows.active = 1;
    f.engine.tick();
    f.windows.windows.remove(1); // closed between two ticks, still reported active for a moment
    // The tick must neither fail nor write while the active id names no window.
    f.engine.tick();
    f.windows.active = 0;
    f.engine.tick();
    f.add(2, "XTerm", "B");
    f.windows.active = 2;
    f.engine.tick();
    // After the vanished window, stamping a new one works as before.
    QCOMPARE(f.title(2), QStringLiteral("B   12:00:00"));
}

void TestTitleEngine::stopAndResumeOnSameWindow()
{
    QFETCH(bool, events);
    Fixture f(events);
    f.add(1, "XTerm", "A");
    f.windows.active = 1;
    f.engine.tick();
    f.running = false;
    f.engine.giveTitleBack();
    QCOMPARE(f.title(1), QStringLiteral("A"));
    f.engine.giveTitleBack(); // the preferences after the tray's stop: nothing more to give back
    // Two calls to giveTitleBack write only one back.
    QCOMPARE(f.windows.log, QStringList({"set 1 A   12:00:00", "back 1"}));
    // Stopped, the application retitles itself; the window is no longer followed, so it is read again.
    f.windows.windows[1].title = QStringLiteral("A2");
    f.running = true;
    f.engine.tick();
    QCOMPARE(f.title(1), QStringLiteral("A2   12:00:00"));
    QCOMPARE(f.engine.savedTitle(), QStringLiteral("A2"));
}

void TestTitleEngine::steadyTickReadsNothing()
{
    Fixture f(true);
    f.add(1, "XTerm", "Doc");
    f.windows.active = 1;
    f.engine.tick();
    QCOMPARE(f.windows.reads, 2); // the active window and its facts, once
    for (const char* text : {"   12:00:01", "   12:00:02", "   12:00:03"}) {
        f.clockText = QLatin1String(text);
        f.engine.tick();
    }
    // With reports on, the steady ticks read nothing more, yet each new clock text is still
    // written.
    QCOMPARE(f.windows.reads, 2);
    QCOMPARE(f.windows.log, QStringList({"set 1 Doc   12:00:00", "set 1 Doc   12:00:01", "set 1 Doc   12:00:02",
                                         "set 1 Doc   12:00:03"}));
}

void TestTitleEngine::focusChangeIsActedOnAtOnce()
{
    Fixture f(true);
    f.add(1, "XTerm", "A");
    f.add(2, "XTerm", "B");
    f.windows.active = 1;
    f.engine.tick();
    f.windows.log.clear();
    // Reset so the counts below cover only what the report causes.
    f.windows.reads = 0;
    f.windows.moveFocus(2); // no tick: the report alone
    QCOMPARE(f.windows.log, QStringList({"back 1", "set 2 B   12:00:00"}));
    QCOMPARE(f.title(1), QStringLiteral("A"));
    // The report alone costs the same two reads as the first stamping, and the tick afterwards
    // adds none.
    QCOMPARE(f.windows.reads, 2);
    f.engine.tick();
    QCOMPARE(f.windows.reads, 2);
}

void TestTitleEngine::focusChangeWhileStoppedWaitsForTheClock()
{
    Fixture f(true);
    f.add(1, "XTerm", "A");
    f.add(2, "XTerm", "B");
    f.windows.active = 1;
    f.engine.tick();
    f.running = false;
    f.engine.giveTitleBack();
    f.windows.log.clear();
    // The fake reports the change, but the callback does not tick because running is false.
    f.windows.moveFocus(2);
    QVERIFY(f.windows.log.isEmpty());
    f.running = true;
    f.engine.tick();
    // No back 1 comes before the stamp, since window 1's title was already given back at the stop.
    QCOMPARE(f.windows.log, QStringList({"set 2 B   12:00:00"}));
}

void TestTitleEngine::retitleIsTakenFromTheReport()
{
    Fixture f(true);
    f.add(1, "XTerm", "Doc");
    f.windows.active = 1;
    f.engine.tick();
    const int reads = f.windows.reads;
    f.windows.retitle(1, QStringLiteral("Doc - edited"));
    f.clockText = QStringLiteral("   12:00:01");
    f.engine.tick();
    // Through the report the new title reaches the engine without a single read.
    QCOMPARE(f.windows.reads, reads);
    QCOMPARE(f.title(1), QStringLiteral("Doc - edited   12:00:01"));
    QCOMPARE(f.engine.savedTitle(), QStringLiteral("Doc - edited"));
}

void TestTitleEngine::ownRetitleDuringExcludedWindowSurvives()
{
    QFETCH(bool, events);
    Fixture f(events);
    f.add(1, "XTerm", "Alpha");
    f.add(2, "QuietTerm", "Quiet one");
    f.windows.active = 1;
    f.engine.tick();
    // QuietTerm matches the Quiet* pattern, so window 1 is given back and nothing is stamped.
    f.bringToFront(2);
    QCOMPARE(f.title(1), QStringLiteral("Alpha"));
    f.windows.retitle(1, QStringLiteral("Alpha renamed"));
    for (int tick = 0; tick < 3; ++tick)
        f.engine.tick();
    QCOMPARE(f.title(1), QStringLiteral("Alpha renamed"));
    // Only one back 1 over all the ticks, so the stale saved title Alpha never overwrites the
    // application's new title.
    QCOMPARE(f.windows.log.filter(QStringLiteral("back 1")).size(), 1);
    // Back in front, the application's own title is the one stamped.
    f.bringToFront(1);
    QCOMPARE(f.title(1), QStringLiteral("Alpha renamed   12:00:00"));
    QCOMPARE(f.engine.savedTitle(), QStringLiteral("Alpha renamed"));
}

void TestTitleEngine::closedWindowIsForgotten()
{
    QFETCH(bool, events);
    Fixture f(events);
    f.add(1, "XTerm", "Victim");
    f.add(2, "QuietTerm", "Quiet one");
    f.windows.active = 1;
    f.engine.tick();
    // Closed while it still carries the stamp.
    f.windows.close(1);
    f.bringToFront(2);
    QCOMPARE(f.engine.stampedWindow(), 0u);
    // X hands the id to a new window, which is not in front.
    f.add(1, "XTerm", "Newcomer");
    f.windows.log.clear();
    for (int tick = 0; tick < 3; ++tick)
        f.engine.tick();
    f.engine.giveTitleBack();
    // No write at all during the ticks or giveTitleBack, so the stale saved title Victim never
    // lands on the new window that reuses id 1; on failure the log is printed joined by bars.
    QVERIFY2(f.windows.log.isEmpty(), qPrintable(f.windows.log.join(u'|')));
    QCOMPARE(f.title(1), QStringLiteral("Newcomer"));
    // In front, it is a window of its own.
    f.bringToFront(1);
    QCOMPARE(f.title(1), QStringLiteral("Newcomer   12:00:00"));
    QCOMPARE(f.engine.savedTitle(), QStringLiteral("Newcomer"));
}

void TestTitleEngine::tooLongTitleIsLeftAlone()
{
    QFETCH(bool, events);
    Fixture f(events);
    f.add(1, "XTerm", "A");
    f.add(2, "XTerm", QString());
    // The fake marks window 2's title as too long, with a null title to go with it.
    f.windows.windows[2].titleTooLong = true;
    f.windows.active = 1;
    f.engine.tick();
    f.bringToFront(2);
    f.engine.tick();
    // Window 2 is never written, while window 1 still gets its title back; the extra tick adds
    // nothing.
    QCOMPARE(f.windows.log, QStringList({"set 1 A   12:00:00", "back 1"}));
    QCOMPARE(f.title(1), QStringLiteral("A"));
    QCOMPARE(f.engine.stampedWindow(), 2u);
}

void TestTitleEngine::titleSetTooLongWhileStampedIsGivenBack()
{
    QFETCH(bool, events);
    Fixture f(events);
    f.add(1, "XTerm", "A");
    f.windows.active = 1;
    f.engine.tick();
    // The true flag makes the new title too long while window 1 carries the stamp.
    f.windows.retitle(1, QStringLiteral("huge"), true);
    f.engine.tick();
    f.engine.tick();
    // What of ours might still be on the window goes, once; the window is never written again.
    QCOMPARE(f.windows.log, QStringList({"set 1 A   12:00:00", "back 1"}));
}

void TestTitleEngine::unchangedTitleIsNotWrittenAgain()
{
    Fixture f(true);
    f.add(1, "XTerm", "Doc");
    f.windows.active = 1;
    f.clockText = QStringLiteral("   12:00");
    f.engine.tick();
    f.engine.tick();
    f.engine.tick();
    // Three ticks with the same minute-only clock text give a single write.
    QCOMPARE(f.windows.log, QStringList({"set 1 Doc   12:00"}));
    f.clockText = QStringLiteral("   12:01");
    f.engine.tick();
    // A new clock text is written on the next tick.
    QCOMPARE(f.windows.log.last(), QStringLiteral("set 1 Doc   12:01"));
}

QTEST_APPLESS_MAIN(TestTitleEngine)
#include "test_titleengine.moc"
