#include "Fakes.h"
#include "core/TitleEngine.h"
#include "platform/WindowSystemTitleWindows.h"

#include <QtTest>

using namespace horalume;

namespace {

// A title clock on fake windows whose clock text the test sets for each tick.
struct Fixture {
    FakeWindowSystem windows;
    WindowSystemTitleWindows adapter{windows};
    ClockSettings settings;
    QString clockText = QStringLiteral("   12:00:00");
    TitleEngine engine{adapter, settings, [this] { return clockText; }};

    void add(WindowId id, const QString& cls, const QString& title, bool neverStamped = false)
    {
        windows.windows[id] = {cls, title, neverStamped};
    }
    QString title(WindowId id) const { return windows.windows.value(id).title; }
};

} // namespace

class TestTitleEngine : public QObject {
    Q_OBJECT
private slots:
    void eligibility_data();
    void eligibility();
    void stampsAndFollowsTheClock();
    void switchingWindowsGivesTitleBackInTheSameTick();
    void excludedWindowGetsTitleBackEveryTick();
    void emptyTitleIsTrackedButNeverWritten();
    void applicationTitleChanges_data();
    void applicationTitleChanges();
    void ownWindowsAreNeverStamped();
    void vanishedWindowIsHarmless();
    void stopAndResumeOnSameWindow();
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
    QTest::newRow("empty class is excluded by empty slots") << "" << "" << "" << false;
}

void TestTitleEngine::eligibility()
{
    QFETCH(QString, cls);
    QFETCH(QString, pattern);
    QFETCH(QString, pairview);
    QFETCH(bool, eligible);
    std::array<QString, 10> disabled;
    disabled[2] = pattern;
    QCOMPARE(IsEligibleClass(cls, pairview, disabled), eligible);
}

void TestTitleEngine::stampsAndFollowsTheClock()
{
    Fixture f;
    f.add(1, "XTerm", "Doc");
    f.windows.active = 1;
    f.engine.Tick();
    QCOMPARE(f.title(1), QStringLiteral("Doc   12:00:00"));
    QCOMPARE(f.engine.SavedTitle, QStringLiteral("Doc"));
    f.clockText = QStringLiteral("   12:00:01");
    f.engine.Tick();
    QCOMPARE(f.title(1), QStringLiteral("Doc   12:00:01"));
    // A clock text that grows (9:59 -> 10:00) is still recognised as ours.
    f.clockText = QStringLiteral("   9:59");
    f.engine.Tick();
    f.clockText = QStringLiteral("   10:00");
    f.engine.Tick();
    QCOMPARE(f.title(1), QStringLiteral("Doc   10:00"));
    QCOMPARE(f.engine.SavedTitle, QStringLiteral("Doc"));
}

void TestTitleEngine::switchingWindowsGivesTitleBackInTheSameTick()
{
    Fixture f;
    f.add(1, "XTerm", "A");
    f.add(2, "XTerm", "B");
    f.windows.active = 1;
    f.engine.Tick();
    f.windows.active = 2;
    f.windows.log.clear();
    f.engine.Tick();
    QCOMPARE(f.windows.log, QStringList({"back 1 A", "set 2 B   12:00:00"}));
    QCOMPARE(f.engine.StampedWnd, 2u);
}

void TestTitleEngine::excludedWindowGetsTitleBackEveryTick()
{
    Fixture f;
    f.add(1, "XTerm", "A");
    f.add(2, "IceWM-Taskbar", "", true); // a panel by its window type
    f.add(3, "Progman", "Desktop");
    f.windows.active = 1;
    f.engine.Tick();
    f.windows.log.clear();
    f.windows.active = 2;
    f.engine.Tick();
    f.windows.active = 3;
    f.engine.Tick();
    f.windows.active = 0;
    f.engine.Tick();
    QCOMPARE(f.windows.log, QStringList({"back 1 A", "back 1 A", "back 1 A"}));
    QCOMPARE(f.engine.StampedWnd, 1u);
    QCOMPARE(f.title(3), QStringLiteral("Desktop"));
}

void TestTitleEngine::emptyTitleIsTrackedButNeverWritten()
{
    Fixture f;
    f.add(1, "XTerm", "A");
    f.add(2, "XTerm", "");
    f.windows.active = 1;
    f.engine.Tick();
    f.windows.active = 2;
    f.windows.log.clear();
    f.engine.Tick();
    QCOMPARE(f.windows.log, QStringList({"back 1 A"}));
    QCOMPARE(f.engine.StampedWnd, 2u);
    // Leaving the untitled window writes nothing to it: it never carried our text.
    f.windows.active = 1;
    f.windows.log.clear();
    f.engine.Tick();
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
    f.engine.Tick();
    f.windows.windows[1].title = newTitle;
    f.clockText = QStringLiteral("   12:00:01");
    f.engine.Tick();
    QCOMPARE(f.engine.SavedTitle, expectedSaved);
    QCOMPARE(f.title(1), expectedSaved + QStringLiteral("   12:00:01"));
}

void TestTitleEngine::ownWindowsAreNeverStamped()
{
    Fixture f;
    f.engine.setOwnClass(QStringLiteral("Horalume"));
    f.add(1, "XTerm", "A");
    f.add(2, "Horalume", "About Horalume");
    f.windows.active = 1;
    f.engine.Tick();
    f.windows.active = 2;
    f.engine.Tick();
    QCOMPARE(f.title(2), QStringLiteral("About Horalume"));
    QCOMPARE(f.title(1), QStringLiteral("A"));
}

void TestTitleEngine::vanishedWindowIsHarmless()
{
    Fixture f;
    f.add(1, "XTerm", "A");
    f.windows.active = 1;
    f.engine.Tick();
    f.windows.windows.remove(1); // closed between two ticks, still reported active for a moment
    f.engine.Tick();
    f.windows.active = 0;
    f.engine.Tick();
    f.add(2, "XTerm", "B");
    f.windows.active = 2;
    f.engine.Tick();
    QCOMPARE(f.title(2), QStringLiteral("B   12:00:00"));
}

void TestTitleEngine::stopAndResumeOnSameWindow()
{
    Fixture f;
    f.add(1, "XTerm", "A");
    f.windows.active = 1;
    f.engine.Tick();
    f.engine.GiveTitleBack();
    QCOMPARE(f.title(1), QStringLiteral("A"));
    f.engine.Tick();
    QCOMPARE(f.title(1), QStringLiteral("A   12:00:00"));
    QCOMPARE(f.engine.SavedTitle, QStringLiteral("A"));
}

QTEST_APPLESS_MAIN(TestTitleEngine)
#include "test_titleengine.moc"
