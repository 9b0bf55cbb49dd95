// The desktop clock window and its popup menu, offscreen: start-up from the store, the tick, the menu's
// check marks, dialogs, positions and the keys they write.
#include "fakes/Fakes.h"
#include "unit/LibcZoneReading.h"
#include "addons/AddOnDialogs.h"
#include "addons/ClockLabel.h"
#include "addons/ClockWindow.h"
#include "platform/DesktopWorkArea.h"
#include "ui/Monitors.h"
#include "addons/ClockMenu.h"
#include "ui/AboutWindows.h"
#include "ui/ProjectInfo.h"
#include "core/ClockText.h"
#include "core/SettingsSchema.h"
#include "core/SettingsStore.h"
#include "ui/SystemColours.h"

#include <QAction>
#include <QTimeZone>
#include <ctime>
#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QMenu>
#include <QScreen>
#include <QSignalSpy>
#include <QtTest>

using namespace horalume;
using Field = AddOnKeys::Field;

// Registers AddOn with Qt's meta-type system so it can be a QTest data column, read through
// addColumn and QFETCH in the data-driven tests.
Q_DECLARE_METATYPE(horalume::AddOn)

namespace {

// Records each initial value it is asked with, runs whileOpen inside the call as though events
// arrived during a modal dialog, then returns the preset answer; an empty optional stands for
// Cancel.
class FakeDialogs final : public AddOnDialogs {
public:
    // Preset results returned by the choosers; left empty, the matching dialog behaves as
    // cancelled.
    std::optional<LabelFont> fontAnswer;
    std::optional<QColor> colourAnswer;
    // Initial values passed in, one entry per dialog opened, so tests can count the openings and
    // see what each was seeded with.
    QList<LabelFont> fontAsked;
    QList<QColor> colourAsked;
    std::function<void()> whileOpen; // what happens while the modal dialog runs
    std::optional<LabelFont> chooseFont(const LabelFont& initial) override
    {
        fontAsked << initial;
        if (whileOpen)
            whileOpen();
        return fontAnswer;
    }
    std::optional<QColor> chooseColour(const QColor& initial) override
    {
        colourAsked << initial;
        if (whileOpen)
            whileOpen();
        return colourAnswer;
    }
    // Zone chooser's preset answer and the initial choices it was asked with; the QDateTime
    // argument is ignored.
    std::optional<ZoneChoice> zoneAnswer;
    QList<ZoneChoice> zoneAsked;
    std::optional<ZoneChoice> chooseZone(const ZoneChoice& initial, const QDateTime&) override
    {
        zoneAsked << initial;
        if (whileOpen)
            whileOpen();
        return zoneAnswer;
    }
};

// Sentinel default for reads, so a missing key is told apart from a key stored as an empty string.
const QString Absent = QStringLiteral("<absent>");

// Reads a key from the add-ons section, giving Absent when the key was never written.
QString stored(const QString& key)
{
    return ReadSetting(ApplicationName, Sections::AddOns, key, Absent);
}

// Writes straight into the store, standing in for the main program or another instance writing
// keys before or during a test.
void store(const QString& section, const QString& key, const QString& value)
{
    WriteSetting(ApplicationName, section, key, value);
}

QSize screenPixels()
{
    // The offscreen platform has one primary screen; its pixel size is the base of every expected
    // position.
    return QGuiApplication::primaryScreen()->geometry().size();
}

// Where the window must be for a position, from its layout in twips.
QPoint expectedPlace(const ClockWindow& window, const QString& position)
{
    // Converts the screen to twips, lets PlaceClockWindow work there with the window's layout
    // size, then converts the top-left corner back to pixels, as the window does.
    const QSize screen = screenPixels();
    const TwipPoint point = PlaceClockWindow(position, window.config().defaultPosition,
                                             {PixelsToTwips(screen.width()), PixelsToTwips(screen.height())},
                                             {window.layout().windowWidth, window.layout().windowHeight});
    return {TwipsToPixels(point.left), TwipsToPixels(point.top)};
}

QList<QAction*> checkedPositions(ClockMenu* clockMenu)
{
    // Collects the ticked items among all the position items, so a test can check that exactly
    // one, or none, is ticked.
    QList<QAction*> checked;
    for (const ClockPosition& position : ClockPositions()) {
        if (clockMenu->positionItem(position.menuIndex)->isChecked())
            checked << clockMenu->positionItem(position.menuIndex);
    }
    return checked;
}

void processDeferredDeletes()
{
    // Runs pending deleteLater calls now, so objects the window schedules for deletion are really
    // gone before the next check or test.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// A wallpaper whose every pixel tells where it is, so a misplaced piece shows.
QRgb wallpaperAt(int x, int y)
{
    // Red holds x's low 8 bits, green y's low 8 bits, blue x's high bits in its upper nibble and
    // y's in its lower one. Example: (300, 20) gives qRgb(44, 20, 16). Pixels stay distinct up to
    // 4096 in each direction.
    return qRgb(x & 0xFF, y & 0xFF, ((x >> 8) << 4) | (y >> 8));
}

QImage wallpaper(const QSize& size)
{
    // RGB32 scan lines are written directly as QRgb values, one per pixel.
    QImage image(size, QImage::Format_RGB32);
    for (int y = 0; y < size.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < size.width(); ++x)
            line[x] = wallpaperAt(x, y);
    }
    return image;
}

// The window's background as it is painted: its Window brush, a picture or a colour.
QImage background(const QWidget& window)
{
    // A textured Window brush is the wallpaper piece; otherwise the solid colour is spread over an
    // image of the window's size so both cases compare pixel by pixel.
    const QBrush brush = window.palette().brush(QPalette::Window);
    if (brush.style() == Qt::TexturePattern)
        return brush.texture().toImage();
    QImage plain(window.size(), QImage::Format_RGB32);
    plain.fill(brush.color());
    return plain;
}

// Records what a widget is sent: the regions it paints and the layout requests it gets.
class EventLog : public QObject {
public:
    // Bounding regions of each paint event in arrival order, and a count of layout requests.
    QList<QRegion> painted;
    int layoutRequests = 0;
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Paint)
            painted << static_cast<QPaintEvent*>(event)->region();
        else if (event->type() == QEvent::LayoutRequest)
            ++layoutRequests;
        // Returning false lets every event reach the widget, so logging does not change what is
        // painted or laid out.
        return false;
    }
};

} // namespace

class TestAddOnWindow : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void freshStart();
    void startupReadsTheFormats_data();
    void startupReadsTheFormats();
    void unreadableColourFallsBack();
    void fontKeysSkippedOneByOne();
    void unknownDateStyleShowsNothing();
    void tickRenewsTextButNotSize();
    void tickRepaintsOnlyWhatChanged();
    void backgroundIsTheWallpaperUnderTheWindow_data();
    void backgroundIsTheWallpaperUnderTheWindow();
    void backgroundFollowsMovesAndNewWallpapers();
    void translucentWindowReadsNoWallpaper();
    void placedAgainWhenTheScreenChanges_data();
    void placedAgainWhenTheScreenChanges();
    void placedAgainWhenAPanelIsPublished();
    void unknownPositionCentresAndTicksNothing();

    void rightReleaseOnLabelOpensMenu();
    void menuItems();
    void positionItem_data();
    void positionItem();
    void monitorItems_data();
    void monitorItems();
    void closingMenuWithoutChoiceKeepsTheMenu();
    void inertItemsDoNothing();
    void fontDialogCancelStillWritesKeys();
    void fontDialogChoiceResizesAndKeepsMargin();
    void fontSizeWrittenInUserNumberFormat();
    void colourDialogCancelWritesReference();
    void colourDialogChoice();
    void aboutAndExit();
    void closedByWindowManager();
    void endedWhileDialogOpen_data();
    void endedWhileDialogOpen();

    void zoneTimeWithShortName_data();
    void zoneTimeWithShortName();
    void timeZoneItem_data();
    void timeZoneItem();

private:
    // Defaults give a Twinface clock in the en_US locale with no wallpaper source and an opaque
    // window.
    ClockWindow& start(AddOn addOn = AddOn::Twinface, const QLocale& locale = QLocale("en_US"),
                       DesktopWallpaper* desktopWallpaper = nullptr, bool translucent = false);
    void openMenu();

    // Fake time source; tests set its local time before start or a tick and the label follows it.
    FakeSystemInfo clock_;
    FakeDialogs dialogs_;
    // Owns the window under test; reset it before calling start again so only one clock exists.
    std::unique_ptr<ClockWindow> window_;
};

void TestAddOnWindow::init()
{
    // Deleting the settings file makes every test start with no keys stored.
    QFile::remove(SettingsFilePath(ApplicationName));
    // 09:05:03.250 local, a quarter second into the second, so the first timer interval can be
    // checked.
    clock_.local = QDateTime(QDate(2024, 3, 5), QTime(9, 5, 3, 250));
    // Fresh fake dialogs, so answers, whileOpen and recorded calls never carry over between tests.
    dialogs_ = FakeDialogs();
}

void TestAddOnWindow::cleanup()
{
    // The window goes first; then any top-level widget still open, such as an About box or popup
    // menu, is closed and deleted.
    window_.reset();
    const auto windows = QApplication::topLevelWidgets();
    for (QWidget* w : windows) {
        w->close();
        delete w;
    }
    // Objects handed to deleteLater during the test are deleted here, before the next init.
    processDeferredDeletes();
}

ClockWindow& TestAddOnWindow::start(AddOn addOn, const QLocale& locale, DesktopWallpaper* desktopWallpaper,
                                    bool translucent)
{
    // The store is read inside start, not in the constructor, so tests write keys before calling
    // this.
    window_ = std::make_unique<ClockWindow>(AddOnConfiguration(addOn), clock_, dialogs_, translucent,
                                            desktopWallpaper);
    // The locale is set before start so the first text and the parsing of stored numbers, such as
    // a decimal-comma font size, use it.
    window_->setLocale(locale);
    window_->start();
    return *window_;
}

void TestAddOnWindow::openMenu()
{
    // A right click at (5, 5) on the label, inside the label and not in the border, is what opens
    // the menu.
    QTest::mouseClick(window_->label(), Qt::RightButton, {}, QPoint(5, 5));
    QVERIFY(window_->clockMenu());
}

void TestAddOnWindow::freshStart()
{
    ClockWindow& w = start();
    QCOMPARE(w.objectName(), QStringLiteral("Form1"));
    QCOMPARE(w.windowTitle(), QStringLiteral("Twinface"));
    QVERIFY(w.windowFlags() & Qt::FramelessWindowHint);
    QVERIFY(!(w.windowFlags() & Qt::WindowStaysOnTopHint));
    QVERIFY(!(w.windowFlags() & Qt::WindowStaysOnBottomHint));
    QVERIFY(w.isVisible());

    ClockLabel* label = w.findChild<ClockLabel*>(QStringLiteral("BigDateTime"));
    QCOMPARE(label, w.label());
    QCOMPARE(label->text(), QStringLiteral("3/5/24 09:05:03"));
    QCOMPARE(w.formats().timeFormat, QStringLiteral("hh:mm:ss"));
    QCOMPARE(w.labelFont(), (LabelFont{QStringLiteral("Verdana"), 36, true, false}));
    QCOMPARE(w.textColourValue(), AddOnKeys::DefaultFontColor);
    // The default colour value is a reference that resolves to the palette's Highlight colour.
    QCOMPARE(label->palette().color(QPalette::WindowText), QGuiApplication::palette().color(QPalette::Highlight));
    QVERIFY(w.autoFillBackground());
    // Start-up without a wallpaper source fills the background with the desktop system colour.
    QCOMPARE(w.palette().color(QPalette::Window), SystemColour(SystemColourIndex::Desktop, QGuiApplication::palette()));

    // Sized around the sample "3/5/24 22:59:00" in the label's font.
    QLabel sample(QStringLiteral("3/5/24 22:59:00"));
    sample.setFont(label->font());
    const QSize text = sample.sizeHint();
    // The label is 100 twips wider than the sample text; the window adds 210 twips in width and 7
    // pixels on each side in height, with the label at (7, 7).
    QCOMPARE(w.layout().labelWidth, PixelsToTwips(text.width()) + 100);
    QCOMPARE(w.layout().labelHeight, PixelsToTwips(text.height()));
    QCOMPARE(label->geometry(), QRect(7, 7, TwipsToPixels(w.layout().labelWidth), text.height()));
    QCOMPARE(w.size(), QSize(TwipsToPixels(w.layout().labelWidth + 210), text.height() + 14));

    QCOMPARE(w.currentPosition(), QStringLiteral("Middle/Centered"));
    QCOMPARE(w.pos(), expectedPlace(w, QStringLiteral("Middle/Centered")));
    // Middle/Centered works in twips: half the screen minus half the window, both halved before
    // subtracting, then converted to pixels.
    QCOMPARE(w.pos().x(), TwipsToPixels(PixelsToTwips(screenPixels().width()) / 2 - w.layout().windowWidth / 2));
    QCOMPARE(w.pos().y(), TwipsToPixels(PixelsToTwips(screenPixels().height()) / 2 - w.layout().windowHeight / 2));

    // The timer is single-shot and re-armed on each tick, aiming 5 ms past the next second: 1000 -
    // 250 + 5 = 755 from 09:05:03.250.
    QTimer* timer = w.findChild<QTimer*>(QStringLiteral("Timer1"));
    QCOMPARE(timer, w.timer());
    QVERIFY(timer->isActive());
    QVERIFY(timer->isSingleShot());
    QCOMPARE(timer->interval(), 755); // to 09:05:04.005

    // Start-up reads; only the menu writes.
    QCOMPARE(stored(QStringLiteral("TF_Position")), Absent);
    QCOMPARE(stored(QStringLiteral("TF_FontColor")), Absent);
}

void TestAddOnWindow::startupReadsTheFormats_data()
{
    QTest::addColumn<AddOn>("addOn");
    // One value per key, in the order of the keys list in the test; all are written to the
    // Settings section, not the add-ons section.
    QTest::addColumn<QStringList>("settings"); // FormDate, FormTime, FormTimeAddSec, FormTimeAddDes
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("timeFormat");
    // An empty expected text means the label is checked against FormatTimeOfDay with the same time
    // format, as the legacy row's text depends on how that code treats the format.
    QTest::newRow("long date, 12-hour clock") << AddOn::Twinface << QStringList{"2", "1", "0", "1"}
                                              << "Tuesday, March 5, 2024 9:05 AM" << "h:mm AMPM";
    QTest::newRow("one-digit hour with seconds") << AddOn::Twinface << QStringList{"1", "1", "1", "0"}
                                                 << "3/5/24 9:05:03" << "h:mm:ss";
    // Older main programs stored FormTime 3 to 6; the clocks take them as they are.
    QTest::newRow("legacy FormTime is not mapped") << AddOn::Horaface << QStringList{"1", "4", "1", "0"} << ""
                                                   << ":ss";
    // Each unreadable key falls back alone; the other keys in the row still apply, such as
    // FormTime 1 giving the one-digit hour here.
    QTest::newRow("FormDate not a number") << AddOn::Twinface << QStringList{"abc", "1", "1", "0"}
                                           << "3/5/24 9:05:03" << "h:mm:ss";
    QTest::newRow("FormTime not a number") << AddOn::Twinface << QStringList{"2", "two", "1", "0"}
                                           << "Tuesday, March 5, 2024 09:05:03" << "hh:mm:ss";
    QTest::newRow("FormTimeAddSec not a number") << AddOn::Horaface << QStringList{"1", "1", "?", "0"}
                                                 << "9:05:03" << "h:mm:ss";
    QTest::newRow("FormTimeAddDes not a number") << AddOn::Horaface << QStringList{"1", "2", "0", "x1"}
                                                 << "09:05" << "hh:mm";
    QTest::newRow("all four empty") << AddOn::Twinface << QStringList{"", "", "", ""} << "3/5/24 09:05:03"
                                    << "hh:mm:ss";
    // FormDate 9 would otherwise be an unknown date style that blanks the label.
    QTest::newRow("Horaface reads no FormDate") << AddOn::Horaface << QStringList{"9", "2", "1", "0"} << "09:05:03"
                                                << "hh:mm:ss";
    // An empty time format: Calface shows the date only.
    QTest::newRow("Calface reads only FormDate") << AddOn::Calface << QStringList{"2", "1", "0", "1"}
                                                 << "Tuesday, March 5, 2024" << "";
}

void TestAddOnWindow::startupReadsTheFormats()
{
    QFETCH(AddOn, addOn);
    QFETCH(QStringList, settings);
    QFETCH(QString, timeFormat);
    const QStringList keys{"FormDate", "FormTime", "FormTimeAddSec", "FormTimeAddDes"};
    for (int i = 0; i < keys.size(); ++i)
        store(Sections::Settings, keys[i], settings[i]);
    ClockWindow& w = start(addOn);
    QCOMPARE(w.formats().timeFormat, timeFormat);
    QFETCH(QString, text);
    // Rows with an empty text take the expected value from the formatter itself, at the fixed time
    // of 09:05:03.
    if (text.isEmpty())
        text = FormatTimeOfDay(QTime(9, 5, 3), timeFormat, QLocale("en_US"));
    QCOMPARE(w.label()->text(), text);
}

void TestAddOnWindow::unreadableColourFallsBack()
{
    // A non-numeric colour falls back to the default.
    store(Sections::AddOns, QStringLiteral("TF_FontColor"), QStringLiteral("red"));
    QCOMPARE(start().textColourValue(), AddOnKeys::DefaultFontColor);
    window_.reset();
    // The stored value keeps red in its low byte, green next and blue above, so 0x00FF0000 is pure
    // blue.
    store(Sections::AddOns, QStringLiteral("TF_FontColor"), QStringLiteral("16711680")); // 0x00FF0000
    ClockWindow& w = start();
    QCOMPARE(w.textColourValue(), qint32(0x00FF0000));
    QCOMPARE(w.label()->palette().color(QPalette::WindowText), QColor(0, 0, 255));
}

void TestAddOnWindow::fontKeysSkippedOneByOne()
{
    // Each of the four font keys is read on its own: the readable name and bold value apply, while
    // the unreadable size and italic keep their defaults of 36 and not italic.
    store(Sections::AddOns, QStringLiteral("TF_FontName"), QStringLiteral("DejaVu Serif"));
    store(Sections::AddOns, QStringLiteral("TF_FontSize"), QStringLiteral("huge"));
    store(Sections::AddOns, QStringLiteral("TF_FontBold"), QStringLiteral("False"));
    store(Sections::AddOns, QStringLiteral("TF_FontItalic"), QStringLiteral("perhaps"));
    ClockWindow& w = start();
    QCOMPARE(w.labelFont(), (LabelFont{QStringLiteral("DejaVu Serif"), 36, false, false}));
    QCOMPARE(w.label()->font().family(), QStringLiteral("DejaVu Serif"));
    QCOMPARE(w.label()->font().pointSizeF(), 36.0);
}

void TestAddOnWindow::unknownDateStyleShowsNothing()
{
    // Date style 3 has no format, so the label text is empty.
    store(Sections::Settings, QStringLiteral("FormDate"), QStringLiteral("3"));
    ClockWindow& w = start();
    QCOMPARE(w.label()->text(), QString());
    // Even with no text the window is sized: 100 twips plus the width of the label's size hint.
    QCOMPARE(w.layout().labelWidth, 100.0 + PixelsToTwips(w.label()->sizeHint().width()));
    w.tick();
    QCOMPARE(w.label()->text(), QString());
}

void TestAddOnWindow::tickRenewsTextButNotSize()
{
    // Date style 2 is the long date, whose length changes with the weekday name.
    store(Sections::Settings, QStringLiteral("FormDate"), QStringLiteral("2"));
    ClockWindow& w = start();
    const QRect geometry = w.geometry();
    const QRect labelGeometry = w.label()->geometry();
    // 23:59:59.002 arms the timer for 1000 - 2 + 5 = 1003 ms, so the tick lands at 00:00:00.005.
    clock_.local = QDateTime(QDate(2024, 3, 5), QTime(23, 59, 59, 2));
    w.tick();
    QCOMPARE(w.label()->text(), QStringLiteral("Tuesday, March 5, 2024 23:59:59"));
    QCOMPARE(w.timer()->interval(), 1003);
    QVERIFY(w.timer()->isActive());
    // After midnight the date is longer than the sample's: the window stays as it is.
    clock_.local = QDateTime(QDate(2024, 3, 6), QTime(0, 0, 0, 4));
    w.tick();
    QCOMPARE(w.label()->text(), QStringLiteral("Wednesday, March 6, 2024 00:00:00"));
    QCOMPARE(w.geometry(), geometry);
    QCOMPARE(w.label()->geometry(), labelGeometry);
}

void TestAddOnWindow::tickRepaintsOnlyWhatChanged()
{
    ClockWindow& w = start();
    // The first paints are allowed to finish before the filters are installed, so only paints
    // caused by the tick are logged.
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    QCoreApplication::processEvents();
    EventLog label;
    EventLog window;
    w.label()->installEventFilter(&label);
    w.installEventFilter(&window);

    // 09:05:03 becomes 09:05:04: the last digit's columns are painted, nothing before them.
    clock_.local = clock_.local.addSecs(1);
    w.tick();
    QCoreApplication::processEvents();
    QCOMPARE(w.label()->text(), QStringLiteral("3/5/24 09:05:04"));
    QCOMPARE(label.painted.size(), 1);
    const QRect painted = label.painted.first().boundingRect();
    const QFontMetricsF metrics(w.label()->font());
    const qreal lastDigit = metrics.horizontalAdvance(QStringLiteral("3/5/24 09:05:0"));
    // The repainted region must start within one average character width before the last digit's
    // offset, and no later than that offset, so the unchanged text before it is not repainted.
    QVERIFY2(painted.left() > lastDigit - metrics.averageCharWidth() && painted.left() <= lastDigit,
             qPrintable(QStringLiteral("painted from %1, the digit starts at %2").arg(painted.left()).arg(lastDigit)));
    // It reaches at least to the end of the text.
    QVERIFY(painted.right() >= metrics.horizontalAdvance(w.label()->text()));
    // The window is sized once; a new text asks for no new layout.
    QCOMPARE(window.layoutRequests, 0);
    QCOMPARE(label.layoutRequests, 0);

    // The same text again (the date alone, or a tick that fell into the same second) paints nothing.
    label.painted.clear();
    // The fake clock has not moved, so the text is the same and no paint may follow.
    w.tick();
    QCoreApplication::processEvents();
    QCOMPARE(label.painted.size(), 0);
}

void TestAddOnWindow::backgroundIsTheWallpaperUnderTheWindow_data()
{
    // Each row gives the wallpaper size, the error the fake reports, and where the window's corner
    // pixels come from.
    QTest::addColumn<QSize>("wallpaperSize"); // empty: none published
    QTest::addColumn<int>("error");
    QTest::addColumn<bool>("wallpaperInside");  // the window's top-left pixel comes from the wallpaper
    QTest::addColumn<bool>("wallpaperOutside"); // so does its bottom-right pixel
    const QSize screen = screenPixels();
    QTest::newRow("wallpaper over the whole screen")
        << screen << int(WallpaperError::NoRootPixmap) << true << true;
    // The centred window starts before the screen's middle and ends well after middle plus 3
    // pixels, so its top-left lies on the wallpaper and its bottom-right beyond it.
    QTest::newRow("wallpaper ends inside the window")
        << QSize(screen.width() / 2 + 3, screen.height() / 2 + 3) << int(WallpaperError::NoRootPixmap) << true
        << false;
    QTest::newRow("no wallpaper") << QSize() << int(WallpaperError::NoRootPixmap) << false << false;
    // Both error kinds, with no image, give the solid desktop colour.
    QTest::newRow("wallpaper freed meanwhile") << QSize() << int(WallpaperError::PixmapGone) << false << false;
}

void TestAddOnWindow::backgroundIsTheWallpaperUnderTheWindow()
{
    QFETCH(QSize, wallpaperSize);
    QFETCH(int, error);
    QFETCH(bool, wallpaperInside);
    QFETCH(bool, wallpaperOutside);
    FakeWallpaper desktop;
    // An empty size leaves the fake with no image.
    if (!wallpaperSize.isEmpty())
        desktop.root = wallpaper(wallpaperSize);
    desktop.error = WallpaperError(error);
    ClockWindow& w = start(AddOn::Twinface, QLocale("en_US"), &desktop);
    // Lets queued work run, such as a deferred wallpaper read after the window is shown.
    QCoreApplication::processEvents();

    QVERIFY(!desktop.asked.isEmpty());
    // The window asked for exactly its own screen rectangle.
    QCOMPARE(desktop.asked.last(), w.geometry());
    QVERIFY(w.autoFillBackground());
    const QImage painted = background(w);
    QCOMPARE(painted.size(), w.size());
    const QColor desktopColour = SystemColour(SystemColourIndex::Desktop, QGuiApplication::palette());
    const QPoint last(w.width() - 1, w.height() - 1);
    // Window pixels map to screen coordinates by adding the window's position; wallpaperAt then
    // gives the pixel the wallpaper has there.
    const QPoint firstOnScreen = w.pos();
    const QPoint lastOnScreen = w.pos() + last;
    QCOMPARE(painted.pixel(0, 0), wallpaperInside ? wallpaperAt(firstOnScreen.x(), firstOnScreen.y())
                                                  : desktopColour.rgb());
    QCOMPARE(painted.pixel(last), wallpaperOutside ? wallpaperAt(lastOnScreen.x(), lastOnScreen.y())
                                                   : desktopColour.rgb());
}

void TestAddOnWindow::backgroundFollowsMovesAndNewWallpapers()
{
    FakeWallpaper desktop;
    desktop.root = wallpaper(screenPixels());
    ClockWindow& w = start(AddOn::Twinface, QLocale("en_US"), &desktop);
    QCoreApplication::processEvents();

    // Moved by its menu: the wallpaper at the new place.
    openMenu();
    // Even position indices 2 to 18 are the nine positions in order; 2 is Top/Left, which puts the
    // window at (7, 23).
    w.clockMenu()->positionItem(2)->trigger(); // "Top/Left"
    QCoreApplication::processEvents();
    QCOMPARE(w.pos(), QPoint(7, 23));
    QCOMPARE(desktop.asked.last(), w.geometry());
    // After a move the background is read again at the new place, so its first pixel is the
    // wallpaper's at (7, 23).
    QCOMPARE(background(w).pixel(0, 0), wallpaperAt(7, 23));

    // A new wallpaper, published in two steps as setters do: read once, and shown.
    const qsizetype reads = desktop.asked.size();
    desktop.root.fill(QColor(10, 200, 30));
    desktop.publish();
    desktop.publish();
    QCoreApplication::processEvents();
    QCOMPARE(desktop.asked.size(), reads + 1);
    QCOMPARE(background(w).pixel(5, 5), qRgb(10, 200, 30));

    // Taken away: the desktop colour again.
    desktop.root = QImage();
    desktop.error = WallpaperError::PixmapGone;
    desktop.publish();
    QCoreApplication::processEvents();
    // Without a wallpaper the brush is solid again, not the old texture.
    QCOMPARE(w.palette().brush(QPalette::Window).style(), Qt::SolidPattern);
    QCOMPARE(w.palette().color(QPalette::Window), SystemColour(SystemColourIndex::Desktop, QGuiApplication::palette()));
}

void TestAddOnWindow::translucentWindowReadsNoWallpaper()
{
    FakeWallpaper desktop;
    desktop.root = wallpaper(screenPixels());
    // The last argument asks for a translucent window.
    ClockWindow& w = start(AddOn::Twinface, QLocale("en_US"), &desktop, true);
    desktop.publish();
    QCoreApplication::processEvents();
    // A translucent window never asks for the wallpaper, not even after a publish, and does not
    // fill its background.
    QVERIFY(desktop.asked.isEmpty());
    QVERIFY(!w.autoFillBackground());
    QVERIFY(w.testAttribute(Qt::WA_TranslucentBackground));
}

void TestAddOnWindow::placedAgainWhenTheScreenChanges_data()
{
    // Selects which screen signal the switch below emits: 0 geometry, 1 primary screen, 2 added, 3
    // removed, 4 available geometry.
    QTest::addColumn<int>("change");
    QTest::newRow("the primary screen changes its size") << 0;
    QTest::newRow("another screen becomes the primary one") << 1;
    QTest::newRow("a monitor is plugged in") << 2;
    QTest::newRow("a monitor is unplugged") << 3;
    QTest::newRow("a panel changes the work area") << 4;
}

void TestAddOnWindow::placedAgainWhenTheScreenChanges()
{
    // The offscreen platform has one screen of a fixed size; its signals stand for what the X server
    // reports. The stored position changes meanwhile (another instance's menu may have written it), so a
    // placement made again shows. A burst of changes is placed once, within a second.
    QFETCH(int, change);
    // Top/Left at start gives (7, 23); the key is then rewritten, and the new value is read only
    // when the window is placed again.
    store(Sections::AddOns, QStringLiteral("TF_Position"), QStringLiteral("Top/Left"));
    ClockWindow& w = start();
    QCOMPARE(w.pos(), QPoint(7, 23));
    store(Sections::AddOns, QStringLiteral("TF_Position"), QStringLiteral("Bottom/Right"));
    QScreen* screen = QGuiApplication::primaryScreen();
    switch (change) {
    // The signals are emitted by hand with the current screen and its unchanged geometry; only the
    // reaction matters.
    case 0: emit screen->geometryChanged(screen->geometry()); break;
    case 1: emit qGuiApp->primaryScreenChanged(screen); break;
    case 2: emit qGuiApp->screenAdded(screen); break;
    case 3: emit qGuiApp->screenRemoved(screen); break;
    case 4: emit screen->availableGeometryChanged(screen->availableGeometry()); break;
    }
    // Placement is deferred, so the check polls for up to one second.
    QTRY_COMPARE_WITH_TIMEOUT(w.currentPosition(), QStringLiteral("Bottom/Right"), 1000);
    QCOMPARE(w.pos(), expectedPlace(w, QStringLiteral("Bottom/Right")));
    // Once placed again, the screens are still followed.
    store(Sections::AddOns, QStringLiteral("TF_Position"), QStringLiteral("Top/Centered"));
    emit screen->geometryChanged(screen->geometry());
    QTRY_COMPARE_WITH_TIMEOUT(w.pos(), expectedPlace(w, QStringLiteral("Top/Centered")), 1000);
}

namespace {
// A window manager's published work areas, changed by the test.
class PublishedWorkAreas final : public DesktopWorkArea {
public:
    // Work areas returned by the fake, replaced by publish.
    QList<QRect> areas;
    QList<QRect> workAreas() override { return areas; }
    // Replaces the areas, then emits changed so listeners read the new ones.
    void publish(QList<QRect> now)
    {
        areas = std::move(now);
        emit changed();
    }
};

// Uses the work areas for as long as it lives.
struct UsingWorkAreas {
    // Installs the fake for as long as this object lives; the destructor uninstalls it even when a
    // failing check returns early, so later tests do not see it.
    explicit UsingWorkAreas(DesktopWorkArea* workAreas) { UseDesktopWorkArea(workAreas); }
    ~UsingWorkAreas() { UseDesktopWorkArea(nullptr); }
};
} // namespace

void TestAddOnWindow::placedAgainWhenAPanelIsPublished()
{
    // A panel of 50 pixels appears at the bottom: the clock moves up above it, within a second.
    PublishedWorkAreas published;
    // The fake is in place before the window starts, so the window uses it from its first
    // placement.
    const UsingWorkAreas using_(&published);
    store(Sections::AddOns, QStringLiteral("TF_Position"), QStringLiteral("Bottom/Right"));
    ClockWindow& w = start();
    const QSize screen = screenPixels();
    QCOMPARE(w.pos(), expectedPlace(w, QStringLiteral("Bottom/Right")));
    // One work area covering the screen minus 50 pixels at the bottom.
    published.publish({QRect(QPoint(0, 0), screen - QSize(0, 50))});
    // expectedPlace uses the whole screen, so the window is expected exactly 50 pixels higher.
    QTRY_COMPARE_WITH_TIMEOUT(w.pos(), expectedPlace(w, QStringLiteral("Bottom/Right")) - QPoint(0, 50), 1000);
}

void TestAddOnWindow::unknownPositionCentresAndTicksNothing()
{
    // Position names are matched exactly; lowercase is unknown, so the window is centred but the
    // stored text is kept as the current position.
    store(Sections::AddOns, QStringLiteral("TF_Position"), QStringLiteral("middle/left"));
    ClockWindow& w = start();
    QCOMPARE(w.currentPosition(), QStringLiteral("middle/left"));
    QCOMPARE(w.pos(), expectedPlace(w, QStringLiteral("Middle/Centered")));
    openMenu();
    // With an unknown position, no item is ticked.
    QVERIFY(checkedPositions(w.clockMenu()).isEmpty());
    // Choosing one stores a valid name.
    w.clockMenu()->positionItem(8)->trigger();
    QCOMPARE(stored(QStringLiteral("TF_Position")), QStringLiteral("Middle/Left"));
    // Left positions use the same 7-pixel x as Top/Left.
    QCOMPARE(w.pos(), QPoint(7, expectedPlace(w, QStringLiteral("Middle/Left")).y()));
}

void TestAddOnWindow::rightReleaseOnLabelOpensMenu()
{
    ClockWindow& w = start();
    QVERIFY(!w.clockMenu());
    // Other buttons, and the border around the label, do nothing.
    QTest::mouseClick(w.label(), Qt::LeftButton, {}, QPoint(5, 5));
    QTest::mouseClick(w.label(), Qt::MiddleButton, {}, QPoint(5, 5));
    QTest::mouseClick(&w, Qt::RightButton, {}, QPoint(2, 2));
    QVERIFY(!w.clockMenu());
    QTest::mouseClick(w.label(), Qt::RightButton, {}, QPoint(5, 5));
    ClockMenu* clockMenu = w.clockMenu();
    QVERIFY(clockMenu);
    // The menu is built lazily on the first right click.
    QCOMPARE(clockMenu->objectName(), QStringLiteral("frmInvisible"));
    QMenu* menu = w.findChild<QMenu*>(QStringLiteral("mnuPopUp"));
    QCOMPARE(menu, clockMenu->popUpMenu());
    QVERIFY(menu->isVisible());
    menu->close();
}

void TestAddOnWindow::menuItems()
{
    // Horaface's keys begin with HF_.
    store(Sections::AddOns, QStringLiteral("HF_Position"), QStringLiteral("Bottom/Centered"));
    ClockWindow& w = start(AddOn::Horaface);
    openMenu();
    ClockMenu* clockMenu = w.clockMenu();
    const QList<QAction*> actions = clockMenu->popUpMenu()->actions();
    // The monitors' submenu before the positions', "Time zone..." after them.
    const QList<QAction*> inOrder{clockMenu->popUpItem(1), clockMenu->popUpItem(2), clockMenu->popUpItem(3),
                                  clockMenu->popUpItem(4), clockMenu->monitorMenu()->menuAction(),
                                  clockMenu->popUpItem(5), clockMenu->popUpItem(ClockMenu::TimeZone),
                                  clockMenu->popUpItem(6), clockMenu->popUpItem(7)};
    QCOMPARE(actions, inOrder);
    QCOMPARE(actions[4]->text(), QStringLiteral("&Monitor"));
    QCOMPARE(clockMenu->popUpItem(ClockMenu::TimeZone)->text(), QStringLiteral("Time &zone..."));
    QCOMPARE(clockMenu->popUpItem(1)->text(), QStringLiteral("&About Horaface..."));
    QVERIFY(clockMenu->popUpItem(2)->isSeparator());
    QCOMPARE(clockMenu->popUpItem(3)->text(), QStringLiteral("Change &Font"));
    QCOMPARE(clockMenu->popUpItem(4)->text(), QStringLiteral("Change Font-&Color"));
    QCOMPARE(clockMenu->popUpItem(5)->text(), QStringLiteral("&Position"));
    QVERIFY(clockMenu->popUpItem(5)->menu());
    QVERIFY(clockMenu->popUpItem(6)->isSeparator());
    QCOMPARE(clockMenu->popUpItem(7)->text(), QStringLiteral("&Exit"));

    const QList<QAction*> positions = clockMenu->popUpItem(5)->menu()->actions();
    QCOMPARE(positions.size(), 9);
    for (int i = 0; i < 9; ++i) {
        // Position i sits at index 2 * (i + 1), so the nine positions use 2 to 18 and odd indices
        // are none.
        QCOMPARE(positions[i], clockMenu->positionItem(2 * (i + 1)));
        QCOMPARE(positions[i]->text(), ClockPositions()[i].name);
        QCOMPARE(positions[i]->objectName(), QStringLiteral("mnuPositionItem"));
    }
    // The stored Bottom/Centered is the eighth position, so index 16 is the one ticked.
    QCOMPARE(checkedPositions(clockMenu), QList<QAction*>{clockMenu->positionItem(16)});
}

void TestAddOnWindow::positionItem_data()
{
    // An empty before stores nothing, leaving the default Middle/Centered.
    QTest::addColumn<QString>("before");
    QTest::addColumn<int>("index");
    QTest::addColumn<QString>("name");
    QTest::newRow("Top/Left") << "" << 2 << "Top/Left";
    QTest::newRow("Top/Right") << "" << 6 << "Top/Right";
    QTest::newRow("Bottom/Centered") << "Top/Left" << 16 << "Bottom/Centered";
    QTest::newRow("Bottom/Right") << "" << 18 << "Bottom/Right";
    // Choosing the current position again still writes it and places the window.
    QTest::newRow("the current one again") << "Middle/Right" << 12 << "Middle/Right";
}

void TestAddOnWindow::positionItem()
{
    QFETCH(QString, before);
    QFETCH(int, index);
    QFETCH(QString, name);
    if (!before.isEmpty())
        store(Sections::AddOns, QStringLiteral("TF_Position"), before);
    ClockWindow& w = start();
    // Moving never resizes the window.
    const QSize size = w.size();
    openMenu();
    w.clockMenu()->positionItem(index)->trigger();
    QCOMPARE(stored(QStringLiteral("TF_Position")), name);
    QCOMPARE(w.currentPosition(), name);
    QCOMPARE(w.pos(), expectedPlace(w, name));
    QCOMPARE(w.size(), size);
    QVERIFY(w.isVisible());
    // The menu is dropped; the next menu is a fresh one with the new position ticked only.
    QVERIFY(!w.clockMenu());
    processDeferredDeletes();
    QVERIFY(!w.findChild<ClockMenu*>());
    openMenu();
    QCOMPARE(checkedPositions(w.clockMenu()), QList<QAction*>{w.clockMenu()->positionItem(index)});

    if (name == QLatin1String("Top/Right")) {
        // The window's right edge sits 100 twips from the screen's.
        QCOMPARE(w.pos().y(), 23);
        // In twips: screen width minus window width minus 100, then converted to pixels.
        QCOMPARE(w.pos().x(), TwipsToPixels(PixelsToTwips(screenPixels().width()) - w.layout().windowWidth - 100));
    }
}

void TestAddOnWindow::monitorItems_data()
{
    QTest::addColumn<QString>("before");
    QTest::addColumn<QString>("chosen");
    // Each row gives a stored monitor name, if any, and the name chosen; the empty name is the
    // primary monitor.
    QTest::newRow("nothing stored, the primary chosen") << "" << "";
    QTest::newRow("an absent monitor, then the primary") << "HDMI-9" << "";
    QTest::newRow("an absent monitor chosen again") << "HDMI-9" << "HDMI-9";
}

void TestAddOnWindow::monitorItems()
{
    // The offscreen platform's one screen has no name, so the menu offers "Primary" alone for it; a stored
    // name it does not have is an unplugged monitor, offered and ticked all the same, while the clock
    // stands on the primary one.
    QFETCH(QString, before);
    QFETCH(QString, chosen);
    QVERIFY(QGuiApplication::primaryScreen()->name().isEmpty());
    // The window is placed at Bottom/Right on the primary screen, whatever monitor name is stored.
    store(Sections::AddOns, QStringLiteral("TF_Position"), QStringLiteral("Bottom/Right"));
    if (!before.isEmpty())
        store(Sections::AddOns, QStringLiteral("TF_Monitor"), before);
    ClockWindow& w = start();
    QCOMPARE(w.pos(), expectedPlace(w, QStringLiteral("Bottom/Right")));
    openMenu();
    QMenu* monitors = w.clockMenu()->monitorMenu();
    QVERIFY(monitors);
    QStringList captions;
    QList<QAction*> checked;
    for (QAction* action : monitors->actions()) {
        QCOMPARE(action->objectName(), QStringLiteral("mnuMonitorItem"));
        captions << action->text();
        if (action->isChecked())
            checked << action;
    }
    // The primary item always comes first; a stored name the platform lacks is added with a
    // not-connected suffix.
    QStringList expected{QStringLiteral("Primary")};
    if (!before.isEmpty())
        expected << before + QStringLiteral(" (not connected)");
    QCOMPARE(captions, expected);
    // monitorItem(before) with an empty name finds the Primary item.
    QCOMPARE(checked, QList<QAction*>{w.clockMenu()->monitorItem(before)});

    // Choosing writes the name, the empty name included, re-places the window and drops the menu.
    w.clockMenu()->monitorItem(chosen)->trigger();
    QCOMPARE(stored(QStringLiteral("TF_Monitor")), chosen);
    QCOMPARE(w.pos(), expectedPlace(w, QStringLiteral("Bottom/Right")));
    QVERIFY(w.isVisible());
    QVERIFY(!w.clockMenu());
    processDeferredDeletes();
    openMenu();
    // A chosen absent monitor stays listed in the new menu; after choosing the primary, only
    // Primary remains.
    QCOMPARE(w.clockMenu()->monitorMenu()->actions().size(), chosen.isEmpty() ? 1 : 2);
    QVERIFY(w.clockMenu()->monitorItem(chosen)->isChecked());

    // The menu is kept when closed without a choice; its monitor list is made anew when it opens, as
    // things are then (here another instance's menu stored an absent monitor meanwhile).
    w.clockMenu()->popUpMenu()->close();
    store(Sections::AddOns, QStringLiteral("TF_Monitor"), QStringLiteral("DP-7"));
    // aboutToShow is emitted by hand so the list is rebuilt from the store without showing the
    // menu.
    emit w.clockMenu()->monitorMenu()->aboutToShow();
    QCOMPARE(w.clockMenu()->monitorMenu()->actions().size(), 2);
    QCOMPARE(w.clockMenu()->monitorItem(QStringLiteral("DP-7"))->text(), QStringLiteral("DP-7 (not connected)"));
    QVERIFY(w.clockMenu()->monitorItem(QStringLiteral("DP-7"))->isChecked());
    QVERIFY(!w.clockMenu()->monitorItem(QString())->isChecked());
}

void TestAddOnWindow::closingMenuWithoutChoiceKeepsTheMenu()
{
    ClockWindow& w = start();
    openMenu();
    ClockMenu* clockMenu = w.clockMenu();
    clockMenu->popUpMenu()->close();
    openMenu();
    QCOMPARE(w.clockMenu(), clockMenu);
    // A kept menu keeps its ticks; index 10 is the default Middle/Centered.
    QCOMPARE(checkedPositions(clockMenu), QList<QAction*>{clockMenu->positionItem(10)});
}

void TestAddOnWindow::inertItemsDoNothing()
{
    ClockWindow& w = start();
    openMenu();
    ClockMenu* clockMenu = w.clockMenu();
    // 2 and 6 are separators and 5 is the Position submenu; none of these indices may drop the
    // menu, open a dialog or write a key.
    for (int index : {2, 5, 6, 0, 8}) {
        clockMenu->popupMenuItemChosen(index);
        QCOMPARE(w.clockMenu(), clockMenu);
    }
    // Odd indices name no position.
    clockMenu->positionItemChosen(3); // not a position
    QCOMPARE(w.clockMenu(), clockMenu);
    QVERIFY(dialogs_.fontAsked.isEmpty());
    QVERIFY(dialogs_.colourAsked.isEmpty());
    QCOMPARE(stored(QStringLiteral("TF_Position")), Absent);
    QVERIFY(w.isVisible());
}

void TestAddOnWindow::fontDialogCancelStillWritesKeys()
{
    ClockWindow& w = start();
    const QRect geometry = w.geometry();
    openMenu();
    // Item 3 opens the font dialog with the current font; the fake answers Cancel.
    w.clockMenu()->popUpItem(3)->trigger();
    QCOMPARE(dialogs_.fontAsked.size(), 1);
    QCOMPARE(dialogs_.fontAsked.first(), (LabelFont{QStringLiteral("Verdana"), 36, true, false}));
    // Even on Cancel the current font's four keys are written, bold and italic as True or False.
    QCOMPARE(stored(QStringLiteral("TF_FontName")), QStringLiteral("Verdana"));
    QCOMPARE(stored(QStringLiteral("TF_FontSize")), QStringLiteral("36"));
    QCOMPARE(stored(QStringLiteral("TF_FontBold")), QStringLiteral("True"));
    QCOMPARE(stored(QStringLiteral("TF_FontItalic")), QStringLiteral("False"));
    QCOMPARE(w.geometry(), geometry);
    QVERIFY(w.isVisible());
    // The menu is dropped after any dialog, cancelled or not.
    QVERIFY(!w.clockMenu());
}

void TestAddOnWindow::fontDialogChoiceResizesAndKeepsMargin()
{
    store(Sections::AddOns, QStringLiteral("TF_Position"), QStringLiteral("Bottom/Right"));
    ClockWindow& w = start();
    const QSize before = w.size();
    // A larger, italic, non-bold font.
    dialogs_.fontAnswer = LabelFont{QStringLiteral("DejaVu Sans"), 48, false, true};
    openMenu();
    w.clockMenu()->popUpItem(3)->trigger();
    QCOMPARE(w.labelFont(), *dialogs_.fontAnswer);
    QCOMPARE(stored(QStringLiteral("TF_FontName")), QStringLiteral("DejaVu Sans"));
    QCOMPARE(stored(QStringLiteral("TF_FontSize")), QStringLiteral("48"));
    QCOMPARE(stored(QStringLiteral("TF_FontBold")), QStringLiteral("False"));
    QCOMPARE(stored(QStringLiteral("TF_FontItalic")), QStringLiteral("True"));
    // The window grows with the font and is placed again at Bottom/Right, keeping its distance
    // from the screen edges.
    QVERIFY(w.width() > before.width());
    QVERIFY(w.height() > before.height());
    QCOMPARE(w.pos(), expectedPlace(w, QStringLiteral("Bottom/Right")));
    QCOMPARE(w.label()->text(), QStringLiteral("3/5/24 09:05:03"));
    QVERIFY(w.isVisible());

    // The next start reads back what was written.
    window_.reset();
    QCOMPARE(start().labelFont(), *dialogs_.fontAnswer);
}

void TestAddOnWindow::fontSizeWrittenInUserNumberFormat()
{
    ClockWindow& w = start(AddOn::Calface, QLocale("de_DE"));
    dialogs_.fontAnswer = LabelFont{QStringLiteral("Verdana"), 10.5, true, false};
    openMenu();
    w.clockMenu()->popUpItem(3)->trigger();
    // The size is written with the locale's decimal comma and read back as 10.5 under the same
    // locale.
    QCOMPARE(stored(QStringLiteral("CF_FontSize")), QStringLiteral("10,5"));
    window_.reset();
    QCOMPARE(start(AddOn::Calface, QLocale("de_DE")).labelFont().pointSize, 10.5);
}

void TestAddOnWindow::colourDialogCancelWritesReference()
{
    ClockWindow& w = start();
    const QRect geometry = w.geometry();
    openMenu();
    // Item 4 opens the colour dialog, seeded with the label's current colour, the palette's
    // Highlight.
    w.clockMenu()->popUpItem(4)->trigger();
    QCOMPARE(dialogs_.colourAsked, QList<QColor>{QGuiApplication::palette().color(QPalette::Highlight)});
    // Cancel writes the default reference value as it stands; the colour in use does not change.
    QCOMPARE(stored(QStringLiteral("TF_FontColor")), QStringLiteral("-2147483635"));
    QCOMPARE(w.textColourValue(), AddOnKeys::DefaultFontColor);
    QCOMPARE(w.geometry(), geometry);
    QVERIFY(!w.clockMenu());
    // Read back unchanged at the next start.
    window_.reset();
    QCOMPARE(start().textColourValue(), AddOnKeys::DefaultFontColor);
}

void TestAddOnWindow::colourDialogChoice()
{
    ClockWindow& w = start();
    const QRect geometry = w.geometry();
    dialogs_.colourAnswer = QColor(255, 0, 0);
    openMenu();
    w.clockMenu()->popUpItem(4)->trigger();
    // Red is 255, as red lives in the low byte.
    QCOMPARE(stored(QStringLiteral("TF_FontColor")), QStringLiteral("255"));
    QCOMPARE(w.textColourValue(), qint32(255));
    QCOMPARE(w.label()->palette().color(QPalette::WindowText), QColor(255, 0, 0));
    QCOMPARE(w.geometry(), geometry);

    dialogs_.colourAnswer = QColor(0x12, 0x34, 0x56);
    openMenu();
    w.clockMenu()->popUpItem(4)->trigger();
    // The second dialog starts from the colour chosen the first time.
    QCOMPARE(dialogs_.colourAsked.last(), QColor(255, 0, 0));
    // (0x12, 0x34, 0x56) is stored as 0x00563412, the decimal 5649426.
    QCOMPARE(stored(QStringLiteral("TF_FontColor")), QString::number(0x00563412));
}

void TestAddOnWindow::aboutAndExit()
{
    ClockWindow& w = start();
    // Counts ended emissions; exit must emit it exactly once.
    QSignalSpy ended(&w, &ClockWindow::ended);
    openMenu();
    w.clockMenu()->popUpItem(1)->trigger();
    QVERIFY(!w.clockMenu());
    QWidget* about = w.aboutBox();
    QVERIFY(about);
    QVERIFY(about->isVisible());
    QCOMPARE(about->objectName(), QStringLiteral("frmAbout"));
    QCOMPARE(about->windowTitle(), QStringLiteral("About Twinface"));
    QCOMPARE(about->findChild<QLabel*>(QStringLiteral("LabelName"))->text(), "Twinface for Linux v" + ProjectInfo::Version);
    // A second About shows the same box.
    openMenu();
    w.clockMenu()->popUpItem(1)->trigger();
    // A second About reuses the box already open instead of making another.
    QCOMPARE(w.aboutBox(), about);
    QVERIFY(w.isVisible());
    QCOMPARE(ended.count(), 0);

    // Exit closes the About box too and ends the add-on.
    openMenu();
    // Item 7 is Exit: it emits ended, hides the window and stops the timer.
    w.clockMenu()->popUpItem(7)->trigger();
    QCOMPARE(ended.count(), 1);
    QVERIFY(!w.isVisible());
    QVERIFY(!w.timer()->isActive());
    processDeferredDeletes();
    // After deferred deletes the About box is gone or hidden, and no menu is left.
    QVERIFY(!w.aboutBox() || !w.aboutBox()->isVisible());
    QVERIFY(!w.findChild<ClockMenu*>());
}

void TestAddOnWindow::closedByWindowManager()
{
    ClockWindow& w = start();
    QSignalSpy ended(&w, &ClockWindow::ended);
    // A close by the window manager ends the add-on like Exit.
    w.close();
    QCOMPARE(ended.count(), 1);
    // Ending is done once; a later quit emits no second ended.
    w.quit(); // a second request changes nothing
    QCOMPARE(ended.count(), 1);
}

void TestAddOnWindow::endedWhileDialogOpen_data()
{
    QTest::addColumn<int>("item");
    QTest::addColumn<QString>("key");
    // Each row gives the menu item whose dialog is opened and a key that dialog would write.
    QTest::newRow("font dialog") << int(ClockMenu::ChangeFont) << "TF_FontName";
    QTest::newRow("colour dialog") << int(ClockMenu::ChangeFontColor) << "TF_FontColor";
}

void TestAddOnWindow::endedWhileDialogOpen()
{
    // The session ends while the dialog's own event loop runs: the add-on ends, the popup menu is
    // deleted under the dialog, and the command must neither write nor show anything afterwards.
    QFETCH(int, item);
    ClockWindow& w = start();
    QSignalSpy ended(&w, &ClockWindow::ended);
    // Answers are set so that a command going on after the dialog would write and apply them.
    dialogs_.fontAnswer = LabelFont{QStringLiteral("Serif"), 50, false, false};
    dialogs_.colourAnswer = QColor(255, 0, 0);
    // Inside the dialog call, quit ends the add-on and deferred deletes run, so the menu that
    // opened the dialog is deleted before the dialog returns.
    dialogs_.whileOpen = [&w] {
        w.quit();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    };
    openMenu();
    w.clockMenu()->popUpItem(item)->trigger();
    QCOMPARE(ended.count(), 1);
    QVERIFY(!w.isVisible());
    QVERIFY(!w.findChild<ClockMenu*>());
    QFETCH(QString, key);
    // Nothing is written, and the font and colour stay at their defaults.
    QCOMPARE(stored(key), Absent);
    QCOMPARE(w.labelFont(), (LabelFont{QStringLiteral("Verdana"), 36, true, false}));
    QCOMPARE(w.textColourValue(), AddOnKeys::DefaultFontColor);
}

void TestAddOnWindow::zoneTimeWithShortName_data()
{
    QTest::addColumn<AddOn>("addOn");
    QTest::addColumn<QString>("zone");
    QTest::addColumn<QString>("shortName");
    QTest::addColumn<bool>("follows");
    // 02:30 in Berlin on 20 March 2027 is still the evening before in New York, an hour nearer than usual.
    QTest::newRow("Twinface, New York's date and time") << AddOn::Twinface << "America/New_York" << "NYC" << true;
    QTest::newRow("Horaface, Kathmandu") << AddOn::Horaface << "Asia/Kathmandu" << "KTM" << true;
    QTest::newRow("no short name") << AddOn::Horaface << "Pacific/Chatham" << "" << true;
    // A zone name the database lacks leaves the local time, and the short name is not shown.
    QTest::newRow("a zone the database lacks: the local time") << AddOn::Twinface << "US/Pacific-New" << "LA" << false;
    QTest::newRow("no zone: the local time") << AddOn::Horaface << "" << "NYC" << false;
}

// The label shows the zone's time with the short name beside it, and a screen reader reads just that.
void TestAddOnWindow::zoneTimeWithShortName()
{
    QFETCH(AddOn, addOn);
    QFETCH(QString, zone);
    QFETCH(QString, shortName);
    QFETCH(bool, follows);
    // Zone keys share the add-on's key code prefix, such as TF_ or HF_.
    const QString code = AddOnConfiguration(addOn).keyCode;
    store(Sections::AddOns, code + QStringLiteral("_Zone"), zone);
    store(Sections::AddOns, code + QStringLiteral("_ZoneText"), shortName);
    const QTimeZone berlin("Europe/Berlin");
    // The fake local time is built with Berlin's zone, so its UTC instant is known.
    clock_.local = QDateTime(QDate(2027, 3, 20), QTime(2, 30, 0, 10), berlin);
    ClockWindow& w = start(addOn);
    const bool withDate = addOn == AddOn::Twinface;
    // Captures by reference so each call uses the current fake time; the expected text is the libc
    // wall time of the followed zone, or Berlin when the zone is not followed, with a space and
    // the short name only when followed and not empty.
    const auto expected = [&] {
        const QString wall = LibcWallText(follows ? zone : QStringLiteral("Europe/Berlin"), clock_.local.toUTC(), withDate);
        return follows && !shortName.isEmpty() ? wall + QLatin1Char(' ') + shortName : wall;
    };
    QCOMPARE(w.label()->text(), expected());
    QCOMPARE(w.label()->accessibleName(), w.label()->text());
    // A tick later, and across Berlin's change to summer time a week on.
    clock_.local = QDateTime(QDate(2027, 3, 28), QTime(1, 59, 59, 10), berlin);
    w.tick();
    QCOMPARE(w.label()->text(), expected());
    // One second on crosses Berlin's spring-forward jump, so Berlin's wall clock goes from
    // 01:59:59 to 03:00:00 while the followed zone moves one second.
    clock_.local = clock_.local.addSecs(1);
    w.tick();
    QCOMPARE(w.label()->text(), expected());
    QCOMPARE(w.label()->accessibleName(), w.label()->text());
    // Sized for the sample with the short name: the text is not cut.
    QVERIFY(w.label()->width() >= w.label()->sizeHint().width());
}

void TestAddOnWindow::timeZoneItem_data()
{
    // Decides whether the fake zone dialog returns a choice or Cancel.
    QTest::addColumn<bool>("cancel");
    QTest::newRow("chosen") << false;
    QTest::newRow("cancelled") << true;
}

void TestAddOnWindow::timeZoneItem()
{
    QFETCH(bool, cancel);
    // Top/Right keeps the window's right edge at a fixed distance, so a wider window must move
    // left.
    store(Sections::AddOns, QStringLiteral("HF_Position"), QStringLiteral("Top/Right"));
    clock_.local = QDateTime(QDate(2027, 7, 1), QTime(12, 0, 0, 10), QTimeZone("Europe/Berlin"));
    ClockWindow& w = start(AddOn::Horaface);
    const QSize before = w.size();
    const QString local = w.label()->text();
    if (!cancel)
        dialogs_.zoneAnswer = ZoneChoice{QStringLiteral("Asia/Kathmandu"), 0, QStringLiteral("Kathmandu office")};
    openMenu();
    w.clockMenu()->popUpItem(ClockMenu::TimeZone)->trigger();
    QCOMPARE(dialogs_.zoneAsked.size(), 1);
    // With no zone stored, the first dialog starts with an empty zone.
    QCOMPARE(dialogs_.zoneAsked[0].zone, QString());
    // Cancel writes neither zone key.
    QCOMPARE(stored(QStringLiteral("HF_Zone")), cancel ? Absent : QStringLiteral("Asia/Kathmandu"));
    QCOMPARE(stored(QStringLiteral("HF_ZoneText")), cancel ? Absent : QStringLiteral("Kathmandu office"));
    if (cancel) {
        QCOMPARE(w.label()->text(), local);
        QCOMPARE(w.size(), before);
    } else {
        // Chosen: the label shows Kathmandu's time, without the date for Horaface, followed by the
        // short name.
        QCOMPARE(w.label()->text(), LibcWallText("Asia/Kathmandu", clock_.local.toUTC(), false) + " Kathmandu office");
        // Wider for the name, and still at its place by the right edge.
        QVERIFY(w.width() > before.width());
        QCOMPARE(w.pos(), expectedPlace(w, QStringLiteral("Top/Right")));
    }
    QVERIFY(w.isVisible());
    QVERIFY(!w.clockMenu());
    // The next menu asks with what the clock now follows.
    processDeferredDeletes();
    openMenu();
    w.clockMenu()->popUpItem(ClockMenu::TimeZone)->trigger();
    QCOMPARE(dialogs_.zoneAsked.size(), 2);
    // The second dialog is seeded with the zone and short name the clock now follows, or empty
    // ones after a cancel.
    QCOMPARE(dialogs_.zoneAsked[1].zone, cancel ? QString() : QStringLiteral("Asia/Kathmandu"));
    QCOMPARE(dialogs_.zoneAsked[1].shortName, cancel ? QString() : QStringLiteral("Kathmandu office"));
}

QTEST_MAIN(TestAddOnWindow)

#include "test_addon_window.moc"
