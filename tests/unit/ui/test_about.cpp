#include "fakes/Fakes.h"
#include "ui/AboutWindows.h"
#include "ui/ProjectInfo.h"
#include "ui/DialogTwips.h"
#include "ui/WindowPlacement.h"
#include "ui/WindowOpenFlags.h"

#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QtTest>

using namespace horalume;
using F = WindowOpenFlags;

namespace {

// Any icon will do: the box shows what it is given.
QIcon ProgramIcon()
{
    // A plain filled pixmap is enough, because mainBoxContents only checks that the icon label's
    // pixmap is not null.
    QPixmap pixmap(32, 32);
    pixmap.fill(Qt::darkGreen);
    return QIcon(pixmap);
}

} // namespace

// Each private slot is one test, and a slot with a _data twin runs once per row that twin adds,
// reading its columns through QFETCH.
class TestAbout : public QObject {
    Q_OBJECT
private slots:
    void noticeEndsInTheCurrentYear_data();
    void noticeEndsInTheCurrentYear();
    void versionIsTheProjectVersion();
    void mainBoxContents();
    void capitalMOpensTheOwnerWindow_data();
    void capitalMOpensTheOwnerWindow();
    void clickingThePictureClosesOnlyTheOwner();
    void closingTheAboutBoxClearsItsFlag_data();
    void closingTheAboutBoxClearsItsFlag();
    void linksOpenBrowserAndMail();
    void addOnBoxes_data();
    void addOnBoxes();
    void ownerPictureIsTheMakersOwn();
    void boxesAreCentred();
};

void TestAbout::noticeEndsInTheCurrentYear_data()
{
    // The rows cover a mid-year day, the days on either side of a year change, and the first year
    // itself, where the range collapses to that single year instead of repeating it.
    QTest::addColumn<QDate>("today");
    QTest::addColumn<QString>("ending");
    QTest::newRow("2027") << QDate(2027, 6, 1) << "Horalume 2026-2027";
    QTest::newRow("new year's eve") << QDate(2030, 12, 31) << "Horalume 2026-2030";
    QTest::newRow("after new year") << QDate(2031, 1, 1) << "Horalume 2026-2031";
    QTest::newRow("first year alone") << QDate(2026, 12, 13) << "Horalume 2026";
}

void TestAbout::noticeEndsInTheCurrentYear()
{
    QFETCH(QDate, today);
    QFETCH(QString, ending);
    const QString notice = NoticeText(today);
    QVERIFY2(notice.endsWith(ending), qPrintable(notice));
    QVERIFY(notice.startsWith(QStringLiteral("Copyright \u00A9 ")));

    FakeLauncher launcher;
    AboutWindow about(MainAboutConfig(ProgramIcon()), today, &launcher, nullptr);
    QCOMPARE(about.findChild<QLabel*>("LabelCopyright")->text(), notice);
}

// The version shown is the one the build is made from: the project() line of the top CMakeLists.txt.
void TestAbout::versionIsTheProjectVersion()
{
    // The test runner must set HORALUME_SOURCE_DIR, and if the open fails the message shows the
    // path that was tried.
    QFile lists(qEnvironmentVariable("HORALUME_SOURCE_DIR") + QStringLiteral("/CMakeLists.txt"));
    QVERIFY2(lists.open(QIODevice::ReadOnly), qPrintable(lists.fileName()));
    // \S+ takes the first whitespace-delimited token after VERSION as the version string.
    const QRegularExpressionMatch project = QRegularExpression(QStringLiteral(R"(project\(Horalume VERSION (\S+))"))
                                                .match(QString::fromUtf8(lists.readAll()));
    QVERIFY(project.hasMatch());
    QCOMPARE(ProjectInfo::Version, project.captured(1));
    // VersionLine accepts any program name and appends the same platform and version suffix that
    // the main box shows.
    QCOMPARE(ProjectInfo::VersionLine(QStringLiteral("Calface")), "Calface for Linux v" + project.captured(1));
}

void TestAbout::mainBoxContents()
{
    FakeLauncher launcher;
    WindowOpenFlags flags;
    auto* about = ShowAbout(MainAboutConfig(ProgramIcon()), QDate(2028, 2, 29), &launcher, &flags);
    QCOMPARE(about->windowTitle(), QStringLiteral("About Horalume"));
    QCOMPARE(about->findChild<QLabel*>("LabelName")->text(), "Horalume for Linux v" + ProjectInfo::Version);
    QCOMPARE(about->findChild<QLabel*>("LabelLink")->text(), ProjectInfo::WebPage);
    QCOMPARE(about->findChild<QLabel*>("LabelMail")->text(),
             ProjectInfo::MakerName + " <" + ProjectInfo::MailAddress + ">");
    // Only add-on boxes carry a hint label, so the main box must not create one at all.
    QVERIFY(!about->findChild<QLabel*>("LabelHint"));
    QVERIFY(!about->findChild<QLabel*>("Icon")->pixmap().isNull());
    // The design's size at least; more where the desktop's font needs it.
    QVERIFY(about->width() >= Twips(3900) && about->height() >= Twips(1470));
    // Equal minimum and maximum sizes keep the user from resizing the box.
    QCOMPARE(about->minimumSize(), about->maximumSize());
    auto* ok = about->findChild<QPushButton*>("OK");
    // The ampersand makes O the mnemonic, and isDefault lets Enter activate the button, which the
    // "enter" row of closingTheAboutBoxClearsItsFlag relies on.
    QCOMPARE(ok->text(), QStringLiteral("&OK"));
    QVERIFY(ok->isDefault());
    // The addresses are blue with a pointing hand.
    for (const char* name : {"LabelLink", "LabelMail"}) {
        auto* label = about->findChild<QLabel*>(name);
        QCOMPARE(label->palette().color(QPalette::WindowText), QColor(0, 0, 255));
        QCOMPARE(label->cursor().shape(), Qt::PointingHandCursor);
    }
    // The flag must point at this very window, and deleting the box, not merely hiding it, must
    // leave no flag set.
    QVERIFY(flags.isOpen(F::frmAboutOpen));
    QCOMPARE(flags.window(F::frmAboutOpen), about);
    delete about;
    QVERIFY(!flags.anyOpen());
}

void TestAbout::capitalMOpensTheOwnerWindow_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<bool>("opens");
    QTest::newRow("capital M") << int(Qt::Key_M) << int(Qt::ShiftModifier) << true;
    QTest::newRow("small m") << int(Qt::Key_M) << int(Qt::NoModifier) << false;
    QTest::newRow("capital N") << int(Qt::Key_N) << int(Qt::ShiftModifier) << false;
    QTest::newRow("blank") << int(Qt::Key_Space) << int(Qt::NoModifier) << false;
}

void TestAbout::capitalMOpensTheOwnerWindow()
{
    QFETCH(int, key);
    QFETCH(int, modifiers);
    QFETCH(bool, opens);
    FakeLauncher launcher;
    WindowOpenFlags flags;
    AboutWindow* about = ShowAbout(MainAboutConfig(ProgramIcon()), QDate(2027, 1, 1), &launcher, &flags);
    // The QPointer becomes null if the key press deletes the box, so the later check can catch an
    // unwanted close without touching a dangling pointer.
    QPointer<AboutWindow> guard(about);
    auto* ok = about->findChild<QPushButton*>("OK");
    // This builds the text a real keyboard would send: Key_M equals the code of 'M', and the
    // letter is lowered without Shift, so the small m row differs from capital M only in modifier
    // and case.
    const QString text = key == Qt::Key_Space ? QStringLiteral(" ")
        : (modifiers & Qt::ShiftModifier) ? QString(QChar(key)) : QString(QChar(key)).toLower();
    QKeyEvent press(QEvent::KeyPress, key, Qt::KeyboardModifiers(modifiers), text);
    // The event is sent to the OK button rather than to the box, so the M handling must be reached
    // from that child widget.
    QApplication::sendEvent(ok, &press);
    QCOMPARE(bool(about->owner()), opens);
    QCOMPARE(flags.isOpen(F::frmOwnerOpen), opens);
    // The key never closes the About box.
    QVERIFY(guard && about->isVisible());
    if (opens) {
        OwnerWindow* owner = about->owner();
        QVERIFY(owner->isVisible());
        QCOMPARE(owner->windowTitle(), QStringLiteral("Horalume"));
        QVERIFY(owner->isModal());
        // Unlike the About box, whose size is only a lower bound, the owner window must match its
        // design size exactly.
        QCOMPARE(owner->size(), Twips(1695, 1170));
        // A second M shows the same window.
        QApplication::sendEvent(ok, &press);
        QCOMPARE(about->owner(), owner);
    }
    // Deleting the About box while its owner window is open must leave no flag set, including the
    // owner's.
    delete about;
    QVERIFY(!flags.anyOpen());
}

void TestAbout::clickingThePictureClosesOnlyTheOwner()
{
    FakeLauncher launcher;
    WindowOpenFlags flags;
    AboutWindow* about = ShowAbout(MainAboutConfig(ProgramIcon()), QDate(2027, 1, 1), &launcher, &flags);
    // showOwner opens the owner window directly, without the key press.
    about->showOwner();
    QPointer<OwnerWindow> owner = about->owner();
    auto* picture = owner->findChild<QLabel*>("Image1");
    QVERIFY(picture);
    // The flag is checked right after the click, but the window only disappears once deferred
    // deletes are flushed, so the guard is checked after that.
    QTest::mouseClick(picture, Qt::LeftButton);
    QVERIFY(!flags.isOpen(F::frmOwnerOpen));
    QVERIFY(flags.isOpen(F::frmAboutOpen));
    // Without a running event loop, this call is what carries out pending deleteLater requests.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(!owner);
    QVERIFY(about->isVisible());
    delete about;
}

void TestAbout::closingTheAboutBoxClearsItsFlag_data()
{
    // These are four ways a user dismisses the box, and each must clear the flag and end in
    // deletion.
    QTest::addColumn<QString>("how");
    QTest::newRow("OK clicked") << "ok";
    QTest::newRow("Enter") << "enter";
    QTest::newRow("Escape") << "escape";
    QTest::newRow("close box") << "close";
}

void TestAbout::closingTheAboutBoxClearsItsFlag()
{
    QFETCH(QString, how);
    FakeLauncher launcher;
    WindowOpenFlags flags;
    QPointer<AboutWindow> about = ShowAbout(MainAboutConfig(ProgramIcon()), QDate(2027, 1, 1), &launcher, &flags);
    auto* ok = about->findChild<QPushButton*>("OK");
    if (how == "ok")
        QTest::mouseClick(ok, Qt::LeftButton);
    else if (how == "enter")
        QTest::keyClick(ok, Qt::Key_Return);
    else if (how == "escape")
        QTest::keyClick(ok, Qt::Key_Escape);
    else
        about->close();
    // The flag is already clear at this point, before the deferred delete runs.
    QVERIFY(!flags.isOpen(F::frmAboutOpen));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(!about);
}

void TestAbout::linksOpenBrowserAndMail()
{
    FakeLauncher launcher;
    // Null flags show that the link behaviour does not depend on flag bookkeeping.
    AboutWindow* about = ShowAbout(MainAboutConfig(ProgramIcon()), QDate(2027, 1, 1), &launcher, nullptr);
    QTest::mouseClick(about->findChild<QLabel*>("LabelLink"), Qt::LeftButton);
    QTest::mouseClick(about->findChild<QLabel*>("LabelMail"), Qt::LeftButton);
    // The notice and name lines are not links.
    QTest::mouseClick(about->findChild<QLabel*>("LabelCopyright"), Qt::LeftButton);
    QTest::mouseClick(about->findChild<QLabel*>("LabelName"), Qt::LeftButton);
    // FakeLauncher records each address in order, so exactly two entries show that the notice and
    // name labels opened nothing and that neither link fired twice.
    QCOMPARE(launcher.addresses, QStringList({"https://horalume.example.org",
                                           "mailto:Horalume <horalume@example.org>"}));
    // MakerMailTarget must give the same mailto form as the label click, so any other caller opens
    // the same address.
    QCOMPARE(MakerMailTarget(), QStringLiteral("mailto:Horalume <horalume@example.org>"));
    delete about;
}

void TestAbout::addOnBoxes_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("version");
    QTest::addColumn<QRect>("hint");
    // The leading space is included so the string can be appended straight to the add-on name.
    const QString version = " for Linux v" + ProjectInfo::Version;
    // The first row's hint starts further left and is wider than the other two rows', whose
    // rectangles are identical.
    QTest::newRow("Twinface") << "Twinface" << "Twinface" + version << Twips(105, 735, 3690, 225);
    QTest::newRow("Horaface") << "Horaface" << "Horaface" + version << Twips(210, 735, 3480, 225);
    QTest::newRow("Calface") << "Calface" << "Calface" + version << Twips(210, 735, 3480, 225);
}

void TestAbout::addOnBoxes()
{
    QFETCH(QString, name);
    QFETCH(QString, version);
    QFETCH(QRect, hint);
    FakeLauncher launcher;
    WindowOpenFlags flags;
    // Even handed a shell and the flags, an add-on's box opens nothing and keeps no flag.
    AboutWindow* about = ShowAbout(AddOnAboutConfig(name), QDate(2029, 7, 7), &launcher, &flags);
    QCOMPARE(about->windowTitle(), "About " + name);
    // Add-on boxes have a larger minimum height than the main box, which leaves room for the hint
    // line.
    QVERIFY(about->width() >= Twips(3900) && about->height() >= Twips(1680));
    QCOMPARE(about->findChild<QLabel*>("LabelName")->text(), version);
    auto* hintLabel = about->findChild<QLabel*>("LabelHint");
    QCOMPARE(hintLabel->text(), "--- " + name + " is an AddOn for Horalume ---");
    // The position must match the design exactly, while the size only has to reach at least the
    // design's, so a larger desktop font can grow the label.
    QCOMPARE(hintLabel->geometry().topLeft(), hint.topLeft());
    QVERIFY(hintLabel->width() >= hint.width() && hintLabel->height() >= hint.height());
    QCOMPARE(hintLabel->palette().color(QPalette::WindowText), QColor(0, 0, 255));
    // Where the design puts it, or further right where the notice line needs more room than designed.
    const QRect ok = about->findChild<QPushButton*>("OK")->geometry();
    QCOMPARE(ok.top(), Twips(1050));
    QVERIFY(ok.left() >= Twips(3150));
    // Whichever way the button is pushed right, the notice must end before the button begins.
    QVERIFY(about->findChild<QLabel*>("LabelCopyright")->geometry().right() < ok.left());
    QCOMPARE(about->findChild<QLabel*>("LabelCopyright")->geometry().topLeft(), Twips(210, 1050, 1, 1).topLeft());
    QCOMPARE(about->findChild<QLabel*>("LabelMail")->geometry().topLeft(), Twips(210, 1290, 1, 1).topLeft());
    QVERIFY(about->findChild<QLabel*>("LabelCopyright")->text().endsWith("Horalume 2026-2029"));
    auto* link = about->findChild<QLabel*>("LabelLink");
    // In an add-on box the web line is plain text: it is not blue, has no pointing hand, and
    // neither it nor the mail line may reach the launcher when clicked.
    QVERIFY(link->palette().color(QPalette::WindowText) != QColor(0, 0, 255));
    QVERIFY(link->cursor().shape() != Qt::PointingHandCursor);
    QTest::mouseClick(link, Qt::LeftButton);
    QTest::mouseClick(about->findChild<QLabel*>("LabelMail"), Qt::LeftButton);
    QVERIFY(launcher.addresses.isEmpty());
    QVERIFY(!flags.anyOpen());
    // The owner window still opens on demand and takes the add-on's name as its title, yet it
    // leaves the flags untouched.
    about->showOwner();
    QCOMPARE(about->owner()->windowTitle(), name);
    QVERIFY(!flags.anyOpen());
    delete about;
}

void TestAbout::ownerPictureIsTheMakersOwn()
{
    // The picture must be a 99 by 64 one-bit image; only its shape and ink coverage are tested,
    // not what it shows.
    const QImage picture = OwnerPicture();
    QCOMPARE(picture.size(), QSize(99, 64));
    QCOMPARE(picture.format(), QImage::Format_Mono);
    // Something is drawn on it, and not everything.
    int black = 0;
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x)
            if (qGray(picture.pixel(x, y)) < 128)
                ++black;
    // More than 200 dark pixels means something is drawn, and fewer than 99 × 64 / 2 = 3168 means
    // the picture is not mostly filled.
    QVERIFY(black > 200);
    QVERIFY(black < 99 * 64 / 2);
}

void TestAbout::boxesAreCentred()
{
    FakeLauncher launcher;
    AboutWindow* about = ShowAbout(MainAboutConfig(ProgramIcon()), QDate(2027, 1, 1), &launcher, nullptr);
    const QPoint middle = about->screen()->geometry().center();
    // Centred on the whole screen, give or take the window frame the window manager adds.
    auto near = [&](QWidget* w) { return (w->frameGeometry().center() - middle).manhattanLength() <= 24; };
    QVERIFY(near(about));
    // The owner window must be centred on the same screen point, not placed relative to the About
    // box.
    about->showOwner();
    QVERIFY(near(about->owner()));
    delete about;
}

// QTEST_MAIN creates a full QApplication, which these tests need because they build widgets and
// send input events.
QTEST_MAIN(TestAbout)
#include "test_about.moc"
