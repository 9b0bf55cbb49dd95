/*
 * Tests the alarm popup window and the layout helpers behind it. PopupGeometry, FitPicture,
 * PopupPosition, CascadePosition and FitPopupText are checked on their own, in twips or pixels.
 * Other tests build AlarmPopup windows and find their controls by object name, check the size a
 * picture gives the window, and check how OK, Enter, Esc, the close box, Snooze and the "Alarm
 * enabled" box act on AlarmSwitches. A popup's switch-off request reaches the switches only
 * through the connection that switchingOn makes. init and cleanup keep each test free of stored
 * switch states and of popups left open by earlier tests.
 */
#include "alarms/ui/AlarmPopup.h"
#include "alarms/ui/AlarmPresenter.h"
#include "alarms/model/AlarmRecord.h"
#include "alarms/model/AlarmSwitches.h"
#include "alarms/ui/PopupGeometry.h"
#include "core/SettingsSchema.h"
#include "core/SettingsStore.h"
#include "fakes/Fakes.h"
#include "alarms/store/AlarmStateSettings.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QSignalSpy>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QtTest>

using namespace horalume;

namespace {

// Builds a record with a time, a text and an optional picture. The time text is rebuilt after the
// hour and the minute are set, so it matches them.
AlarmRecord recordAt(const QString& h, const QString& m, const QString& text, const QString& picture = {})
{
    AlarmRecord r;
    r.AlarmTimeH = h;
    r.AlarmTimeM = m;
    r.RebuildTimeText();
    r.AlarmText = text;
    r.AlarmPicture = picture;
    return r;
}

// Looks a control up by its object name. It returns null when no child of that type has the name,
// so the tests depend on these object names.
template <typename T>
T* control(QWidget* popup, const char* name)
{
    return popup->findChild<T*>(QString::fromLatin1(name));
}

// Deletes closed popups (they delete themselves from the event loop).
// How much taller the check box is than designed (195 twips): the desktop's font needs that much more, and
// the popup grows by it below the check box's top.
int CheckBoxGrowth(QWidget* popup)
{
    // The design height is 195 / 15 = 13 pixels. A size hint of 17 pixels therefore gives a growth
    // of 4, and a smaller hint gives 0, never a negative number.
    return std::max(0, popup->findChild<QCheckBox*>(QStringLiteral("CheckAlarm"))->sizeHint().height() - 195 / 15);
}

// The popup with its switch-off requests carried out on `switches`, as the presenter's owner does.
AlarmPopup* switchingOn(AlarmSwitches& switches, AlarmPopup* popup)
{
    // Because switches is the connection's context object, the connection ends when switches is
    // destroyed. A popup still open after its test, until cleanup closes it, then reaches nothing.
    QObject::connect(popup, &AlarmPopup::switchOffRequested, &switches,
                     [&switches](int alarm) { switches.setOn(alarm, false, true); });
    return popup;
}

// The popups shown and not closed yet.
int openPopups()
{
    int open = 0;
    // Only visible AlarmPopup windows are counted. A closed popup is hidden, so it stops counting
    // at once, even before it is deleted.
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (qobject_cast<AlarmPopup*>(window) && window->isVisible())
            ++open;
    }
    return open;
}

void flushDeletes()
{
    // Runs the pending deleteLater requests now; without an event loop they would stay pending,
    // and QPointer checks would still see the popup.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

} // namespace

class TestAlarmPopup : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    void geometry_data();
    void geometry();
    void textsAndLook_data();
    void textsAndLook();
    void windowKind();
    void pictureSizesTheWindow_data();
    void pictureSizesTheWindow();
    void unusablePictureGivesNarrowWindow_data();
    void unusablePictureGivesNarrowWindow();
    void okWithBoxClearedSwitchesOff_data();
    void okWithBoxClearedSwitchesOff();
    void closeBoxIgnoresTheBox();
    void snoozeControls_data();
    void snoozeControls();
    void keysAndSnooze_data();
    void keysAndSnooze();
    void snoozeGreyedWhileBoxCleared();
    void eachPopupKeepsItsAlarm();
    void otherAlarmNumberKeepsDesignTexts();
    void centredOnTheScreen();
    void noteLine_data();
    void noteLine();
    void fitPicture_data();
    void fitPicture();
    void popupPosition_data();
    void popupPosition();
    void cascadePosition_data();
    void cascadePosition();
    void popupsOpenedTogetherStandApart();
    void hugePictureFitsTheScreen();
    void fitPopupText_data();
    void fitPopupText();
    void everyLineOfTheTextIsShown_data();
    void everyLineOfTheTextIsShown();

private:
    QString picture(const QString& name, QSize size);
    QTemporaryDir dir_;
};

// Saves a solid blue picture of the given pixel size, in the format QImage::save picks from the
// name's extension. The result is an empty string when saving fails, and callers check for that.
QString TestAlarmPopup::picture(const QString& name, QSize size)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(Qt::blue);
    const QString path = dir_.filePath(name);
    return image.save(path) ? path : QString();
}

void TestAlarmPopup::initTestCase()
{
    QVERIFY(dir_.isValid());
    // A fixed default locale keeps the AM and PM markers in the time texts the same on every
    // machine.
    QLocale::setDefault(QLocale(QStringLiteral("en_US")));
}

void TestAlarmPopup::init()
{
    // Removing the settings file drops switch states stored by earlier tests, so ReadText of a
    // switch key only sees what this test wrote.
    QFile::remove(SettingsFilePath(ApplicationName));
    // A popup left over would throw off every openPopups count in the test that follows.
    QCOMPARE(openPopups(), 0);
}

void TestAlarmPopup::cleanup()
{
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (qobject_cast<AlarmPopup*>(window))
            window->close();
    }
    // Closing only asks the popups to delete themselves later; the flush deletes them before the
    // next test starts.
    flushDeletes();
}

// The snooze row below the lowest control: a 120-twip gap, the 330-twip row, then the 195 twips the design
// leaves below the check box.
constexpr int BelowForSnooze = 120 + 330 + 195;

void TestAlarmPopup::geometry_data()
{
    // Picture control size in twips (0 x 0 = no picture) and the expected layout.
    QTest::addColumn<QSize>("image");
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("height");
    QTest::addColumn<int>("textHeight");
    QTest::addColumn<int>("checkTop");
    // Without a picture reaching below the check box (bottom 1590) the window is the design's 1785 twips
    // plus what the row needs beyond the design's bottom margin.
    QTest::newRow("no picture") << QSize() << 3570 << 1590 + BelowForSnooze << 540 << 1395;
    // The picture sits at x 3465, and the window reaches 300 twips past it: 3465 + 480 + 300 =
    // 4245 wide. The height stays 1590 + 645 = 2235, as without a picture.
    QTest::newRow("480 x 480") << QSize(480, 480) << 3465 + 480 + 300 << 1590 + BelowForSnooze << 540 << 1395;
    // A picture 1380 twips high still fits the design area: the width is 3465 + 1380 + 300 = 5145,
    // and the height, label and check box are unchanged.
    QTest::newRow("as high as the design area") << QSize(1380, 1380) << 5145 << 1590 + BelowForSnooze << 540 << 1395;
    // A tall picture's bottom margin (585) is less than the row needs (645): the row decides.
    QTest::newRow("one twip lower than the box")
        << QSize(600, 1381) << 4365 << 210 + 1381 + BelowForSnooze << 1381 - 435 - 90 - 120 - 195 << 735 + 541 + 120;
    // The picture's bottom is 210 + 2000 = 2210, and the check box ends there, so its top is 2210
    // - 195 = 2015. The text label runs from 735 to 120 twips above the box, 2015 - 120 - 735 =
    // 1160 high. The window is 2210 + 645 = 2855 high. The design case gives 735 + 540 + 120 =
    // 1395 the same way.
    QTest::newRow("tall") << QSize(900, 2000) << 4665 << 2210 + BelowForSnooze << 1160 << 2015;
}

void TestAlarmPopup::geometry()
{
    QFETCH(QSize, image);
    QFETCH(int, width);
    QFETCH(int, height);
    QFETCH(int, textHeight);
    QFETCH(int, checkTop);
    // An invalid QSize stands for no picture and is passed as no value.
    const PopupLayout l = PopupGeometry(image.isValid() ? std::optional<QSize>(image) : std::nullopt);
    QCOMPARE(l.windowWidth, width);
    QCOMPARE(l.windowHeight, height);
    QCOMPARE(l.labelText.height(), textHeight);
    QCOMPARE(l.checkAlarm.top(), checkTop);
    QCOMPARE(l.imageVisible, image.isValid());
    // The time label and the OK button keep their design rectangles, whatever the picture does to
    // the window.
    QCOMPARE(l.labelTime, QRect(210, 210, 2430, 435));
    QCOMPARE(l.okButton, QRect(2730, 210, 540, 435));
    // The snooze row: below the check box and the picture, button then drop-down, ending under OK's
    // right edge (the text label's), inside the window.
    const int lowest = std::max(l.checkAlarm.bottom(), l.imageVisible ? l.imageAlarm.bottom() : 0) + 1;
    QCOMPARE(l.snoozeButton.top(), lowest + 120);
    QCOMPARE(l.snoozeCombo.top(), lowest + 120);
    QCOMPARE(l.snoozeButton.height(), 330);
    QCOMPARE(l.snoozeCombo.height(), 330);
    // The drop-down ends at 3270, the right edge of OK (2730 + 540), and right() + 1 allows for
    // QRect's inclusive right edge.
    QCOMPARE(l.snoozeCombo.right() + 1, 3270);
    QVERIFY(l.snoozeButton.right() < l.snoozeCombo.left());
    QVERIFY(l.snoozeButton.left() >= 210);
    // The design's 195-twip bottom margin lies below the snooze row.
    QCOMPARE(l.snoozeCombo.bottom() + 1 + 195, l.windowHeight);
    QVERIFY(l.labelNote.isEmpty());
    if (image.isValid()) {
        QCOMPARE(l.imageAlarm, QRect(QPoint(3465, 210), image));
        // A tall picture's bottom is level with the check box's bottom.
        if (image.height() > 1380)
            QCOMPARE(l.checkAlarm.top() + l.checkAlarm.height(), 210 + image.height());
    }
}

// "h" leaves the hour without padding, "hh" pads it, and "AMPM" adds the locale's marker, so hour
// 19 shows as 7:30:00 PM.
void TestAlarmPopup::textsAndLook_data()
{
    QTest::addColumn<QString>("hour");
    QTest::addColumn<QString>("timeFormat");
    QTest::addColumn<QString>("shown");
    QTest::newRow("h:mm") << "07" << "h:mm" << "7:30";
    QTest::newRow("hh:mm:ss") << "07" << "hh:mm:ss" << "07:30:00";
    QTest::newRow("h:mm AMPM") << "07" << "h:mm AMPM" << "7:30 AM";
    QTest::newRow("afternoon AMPM") << "19" << "h:mm:ss AMPM" << "7:30:00 PM";
}

void TestAlarmPopup::textsAndLook()
{
    QFETCH(QString, hour);
    QFETCH(QString, timeFormat);
    QFETCH(QString, shown);
    AlarmStateSettings alarmStore;
    AlarmSwitches switches(alarmStore);
    const AlarmRecord r = recordAt(hour, QStringLiteral("30"), QStringLiteral("Time for <b>tea</b> & cake"));
    // The popup is created with no parent; it is closed at the end, and cleanup deletes whatever
    // is still open.
    auto* popup = switchingOn(switches, new AlarmPopup(2, &r, timeFormat));
    QCOMPARE(popup->objectName(), QStringLiteral("frmNerv"));
    QCOMPARE(popup->windowTitle(), QStringLiteral("Horalume Alarm"));
    auto* time = control<QLabel>(popup, "LabelTime");
    auto* text = control<QLabel>(popup, "LabelText");
    auto* check = control<QCheckBox>(popup, "CheckAlarm");
    auto* ok = control<QPushButton>(popup, "OKButton");
    QVERIFY(time && text && check && ok && control<QLabel>(popup, "ImageAlarm"));
    QCOMPARE(time->text(), shown);
    QCOMPARE(text->text(), r.AlarmText);
    QCOMPARE(text->textFormat(), Qt::PlainText); // the user's text is shown, not interpreted
    QVERIFY(text->wordWrap());
    QCOMPARE(check->text(), QStringLiteral("Alarm enabled"));
    QVERIFY(check->isChecked());
    QCOMPARE(ok->text(), QStringLiteral("&OK"));
    QVERIFY(ok->isDefault());
    QCOMPARE(time->font().family(), QStringLiteral("Verdana"));
    QVERIFY(time->font().bold());
    QCOMPARE(time->font().pointSize(), 16);
    QCOMPARE(time->palette().color(QPalette::WindowText), QColor(255, 0, 0));
    QVERIFY(text->font().bold());
    QCOMPARE(text->font().pointSize(), 10);
    QCOMPARE(time->alignment(), Qt::AlignCenter);
    // Centred across, from the top down: a text of several lines starts with its first.
    QCOMPARE(text->alignment(), Qt::AlignHCenter | Qt::AlignTop);
    // alarm() gives back the alarm number the popup was built for.
    QCOMPARE(popup->alarm(), 2);
    popup->close();
}

void TestAlarmPopup::windowKind()
{
    AlarmStateSettings alarmStore;
    AlarmSwitches switches(alarmStore);
    const AlarmRecord r = recordAt(QStringLiteral("07"), QStringLiteral("30"), QStringLiteral("x"));
    auto* popup = switchingOn(switches, new AlarmPopup(1, &r, QStringLiteral("hh:mm")));
    const Qt::WindowFlags flags = popup->windowFlags();
    QCOMPARE(popup->windowType(), Qt::Window); // a normal window: it gets a taskbar button
    QVERIFY(flags.testFlag(Qt::WindowStaysOnTopHint));
    QVERIFY(flags.testFlag(Qt::WindowCloseButtonHint));
    QVERIFY(!flags.testFlag(Qt::WindowMinimizeButtonHint));
    QVERIFY(!flags.testFlag(Qt::WindowMaximizeButtonHint));
    QVERIFY(!popup->isModal());
    // With WA_QuitOnClose cleared, closing the last popup does not quit the application.
    QVERIFY(!popup->testAttribute(Qt::WA_QuitOnClose));
    QCOMPARE(popup->minimumSize(), popup->maximumSize()); // fixed size
    popup->close();
}

void TestAlarmPopup::pictureSizesTheWindow_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QSize>("pixels");
    // One pixel of border on each side adds 2 pixels to the picture. The jpeg row, 60 + 2 = 62
    // pixels, gives 930 twips, so the window is (3465 + 930 + 300) / 15 = 313 pixels wide. The
    // tall bmp's 122 pixels make 1830 twips, more than the 1380 of the design area, so its height
    // is (210 + 1830 + 645) / 15 = 179.
    QTest::addColumn<QSize>("window"); // logical pixels, 15 twips each
    // 30 x 30 + border = 32 x 32 pixels = 480 twips: wider window, designed height.
    // 30 x 30 + border = 32 x 32 pixels = 480 twips: wider window, designed height plus the snooze row.
    const int height = (1590 + BelowForSnooze) / 15;
    QTest::newRow("small png") << "small.png" << QSize(30, 30) << QSize((3465 + 480 + 300) / 15, height);
    // 100 x 120 + border = 102 x 122 pixels = 1530 x 1830 twips: taller than the check box.
    QTest::newRow("tall bmp") << "tall.bmp" << QSize(100, 120)
                              << QSize((3465 + 1530 + 300) / 15, (210 + 1830 + BelowForSnooze) / 15);
    QTest::newRow("jpeg") << "photo.jpg" << QSize(60, 40) << QSize((3465 + 62 * 15 + 300) / 15, height);
    QTest::newRow("picture without extension") << "picture" << QSize(10, 10) << QSize((3465 + 180 + 300) / 15, height);
}

void TestAlarmPopup::pictureSizesTheWindow()
{
    QFETCH(QString, file);
    QFETCH(QSize, pixels);
    QFETCH(QSize, window);
    QString path;
    // This row checks that the file's content, not its name, decides whether a picture can be
    // read.
    if (file == QLatin1String("picture")) {
        // Saved as PNG under a name without extension: the content decides.
        const QString png = picture(QStringLiteral("tmp.png"), pixels);
        path = dir_.filePath(file);
        QFile::remove(path);
        QVERIFY(QFile::rename(png, path));
    } else {
        path = picture(file, pixels);
    }
    QVERIFY(!path.isEmpty());
    AlarmStateSettings alarmStore;
    AlarmSwitches switches(alarmStore);
    const AlarmRecord r = recordAt(QStringLiteral("07"), QStringLiteral("30"), QStringLiteral("x"), path);
    auto* popup = switchingOn(switches, new AlarmPopup(1, &r, QStringLiteral("hh:mm")));
    auto* image = control<QLabel>(popup, "ImageAlarm");
    QVERIFY(!image->isHidden());
    // The picture is shown at its own size, plus the 1-pixel border on each side.
    QCOMPARE(image->size(), pixels + QSize(2, 2));
    // 3465 / 15 = 231 and 210 / 15 = 14: the picture's design corner, in pixels.
    QCOMPARE(image->pos(), QPoint(231, 14));
    QCOMPARE(popup->size(), window + QSize(0, CheckBoxGrowth(popup)));
    QVERIFY(popup->layoutTwips().imageVisible);
    auto* check = control<QCheckBox>(popup, "CheckAlarm");
    // 1380 / 15 = 92 pixels. Of these rows only the tall bmp, at 122 pixels, reaches past it.
    if (image->height() > 1380 / 15) // taller than the design's picture area
        QCOMPARE(check->geometry().bottom(), image->geometry().bottom() + CheckBoxGrowth(popup));
    popup->close();
}

void TestAlarmPopup::unusablePictureGivesNarrowWindow_data()
{
    // Each row's "@" becomes the temporary folder's path at run time, giving a missing file, the
    // folder itself, a text file named .bmp, an empty .png and a PNG cut short.
    QTest::addColumn<QString>("path");
    QTest::newRow("empty path") << "";
    QTest::newRow("missing file") << "@/missing.png";
    QTest::newRow("directory") << "@";
    QTest::newRow("text file named like a bitmap") << "@/fake.bmp";
    QTest::newRow("empty file") << "@/empty.png";
    QTest::newRow("truncated png") << "@/cut.png";
}

void TestAlarmPopup::unusablePictureGivesNarrowWindow()
{
    QFETCH(QString, path);
    path.replace(QLatin1Char('@'), dir_.path());
    {
        QFile fake(dir_.filePath(QStringLiteral("fake.bmp")));
        QVERIFY(fake.open(QIODevice::WriteOnly));
        fake.write("this is no picture at all");
        QFile empty(dir_.filePath(QStringLiteral("empty.png")));
        QVERIFY(empty.open(QIODevice::WriteOnly));
        const QString good = picture(QStringLiteral("whole.png"), QSize(50, 50));
        QFile whole(good);
        QVERIFY(whole.open(QIODevice::ReadOnly));
        QFile cut(dir_.filePath(QStringLiteral("cut.png")));
        QVERIFY(cut.open(QIODevice::WriteOnly));
        cut.write(whole.read(40));
    }
    AlarmStateSettings alarmStore;
    AlarmSwitches switches(alarmStore);
    const AlarmRecord r = recordAt(QStringLiteral("07"), QStringLiteral("30"), QStringLiteral("x"), path);
    auto* popup = switchingOn(switches, new AlarmPopup(1, &r, QStringLiteral("hh:mm")));
    QVERIFY(control<QLabel>(popup, "ImageAlarm")->isHidden());
    // With no usable picture, the window keeps the design's 3570 / 15 = 238-pixel width.
    QCOMPARE(popup->size(), QSize(3570 / 15, (1590 + BelowForSnooze) / 15 + CheckBoxGrowth(popup)));
    QCOMPARE(control<QLabel>(popup, "LabelText")->text(), QStringLiteral("x"));
    // The popup must also show and close without error when it has no picture.
    popup->show();
    popup->close();
}

// With the box cleared, OK by click, Enter or Esc switches the alarm off. With the box ticked, the
// alarm stays on.
void TestAlarmPopup::okWithBoxClearedSwitchesOff_data()
{
    QTest::addColumn<QString>("how");
    QTest::addColumn<bool>("clear");
    QTest::addColumn<bool>("staysOn");
    QTest::newRow("click, box cleared") << "click" << true << false;
    QTest::newRow("Enter, box cleared") << "enter" << true << false;
    QTest::newRow("Esc, box cleared") << "esc" << true << false;
    QTest::newRow("click, box ticked") << "click" << false << true;
    QTest::newRow("Enter, box ticked") << "enter" << false << true;
}

void TestAlarmPopup::okWithBoxClearedSwitchesOff()
{
    QFETCH(QString, how);
    QFETCH(bool, clear);
    QFETCH(bool, staysOn);
    // The stored key of alarm 3's switch. ReadText gives its stored text, "True" or "False".
    const SettingKey key = AlarmKeys::Key(AlarmKeys::Field::Switch, 3);
    AlarmStateSettings alarmStore;
    AlarmSwitches switches(alarmStore);
    switches.setOn(3, true, true);
    // Alarm 1 is switched on as well, so the test can show that only the popup's own alarm
    // changes.
    switches.setOn(1, true, true);
    const AlarmRecord r = recordAt(QStringLiteral("07"), QStringLiteral("30"), QStringLiteral("x"));
    // A QPointer becomes null once the popup is deleted, which lets the test check that it deleted
    // itself after closing.
    QPointer<AlarmPopup> popup = switchingOn(switches, new AlarmPopup(3, &r, QStringLiteral("hh:mm")));
    popup->show();
    QVERIFY(QTest::qWaitForWindowExposed(popup));
    QCOMPARE(openPopups(), 1);
    QVERIFY(openPopups() > 0);
    if (clear)
        control<QCheckBox>(popup, "CheckAlarm")->setChecked(false);
    if (how == QLatin1String("click"))
        QTest::mouseClick(control<QPushButton>(popup, "OKButton"), Qt::LeftButton);
    else if (how == QLatin1String("enter"))
        QTest::keyClick(popup, Qt::Key_Return);
    else
        QTest::keyClick(popup, Qt::Key_Escape);
    QCOMPARE(openPopups(), 0);
    QCOMPARE(openPopups(), 0);
    // The popup's own deletion is only pending until this flush runs it.
    flushDeletes();
    QVERIFY(popup.isNull());
    QCOMPARE(switches.isOn(3), staysOn);
    QCOMPARE(ReadText(key), staysOn ? QStringLiteral("True") : QStringLiteral("False"));
    QVERIFY(switches.isOn(1));
}

void TestAlarmPopup::snoozeControls_data()
{
    // When the offered minutes are not one of the five choices, such as 7, the list shows 5 min.
    QTest::addColumn<int>("minutes"); // what the caller offers first
    QTest::addColumn<QString>("shown");
    QTest::newRow("default") << 5 << "5 min";
    QTest::newRow("remembered 15") << 15 << "15 min";
    QTest::newRow("remembered 60") << 60 << "60 min";
    QTest::newRow("no such choice") << 7 << "5 min";
}

void TestAlarmPopup::snoozeControls()
{
    QFETCH(int, minutes);
    QFETCH(QString, shown);
    AlarmStateSettings alarmStore;
    AlarmSwitches switches(alarmStore);
    const AlarmRecord r = recordAt(QStringLiteral("07"), QStringLiteral("30"), QStringLiteral("x"));
    // The sixth argument is the note line, empty here, and the seventh the minutes offered.
    auto* popup = switchingOn(switches, new AlarmPopup(1, &r, QStringLiteral("hh:mm"), QIcon(), nullptr, QString(), minutes));
    popup->show();
    auto* button = control<QPushButton>(popup, "SnoozeButton");
    auto* combo = control<QComboBox>(popup, "SnoozeCombo");
    QVERIFY(button && combo && button->isVisible() && combo->isVisible());
    QCOMPARE(button->text(), QStringLiteral("&Snooze"));
    QStringList items;
    for (int i = 0; i < combo->count(); ++i)
        items << combo->itemText(i);
    QCOMPARE(items, (QStringList{"5 min", "10 min", "15 min", "30 min", "60 min"}));
    QVERIFY(!combo->isEditable());
    QCOMPARE(combo->currentText(), shown);
    // OK stays the one button Enter presses.
    QVERIFY(control<QPushButton>(popup, "OKButton")->isDefault());
    // Without autoDefault, focus on Snooze does not make Enter press it, which the keysAndSnooze
    // rows for Enter with focus on Snooze rely on.
    QVERIFY(!button->autoDefault());
    // The button sits where the layout puts it, converted to pixels and moved down by the check
    // box's growth.
    QCOMPARE(button->geometry(), TwipsToPixels(popup->layoutTwips().snoozeButton).translated(0, CheckBoxGrowth(popup)));
    QVERIFY(popup->rect().contains(combo->geometry()));
    popup->close();
}

// Only Alt+S, a click, and Space on Snooze ask for a snooze. Enter, with focus on OK, on Snooze or
// on the minutes, and Esc with focus on Snooze only close the popup.
void TestAlarmPopup::keysAndSnooze_data()
{
    QTest::addColumn<QString>("how");
    QTest::addColumn<bool>("clear");     // "Alarm enabled" cleared first
    QTest::addColumn<int>("snoozedFor"); // minutes asked for; 0: no snooze
    QTest::newRow("Enter") << "enter" << false << 0;
    QTest::newRow("Enter, focus on Snooze") << "enter on snooze" << false << 0;
    QTest::newRow("Enter, focus on the minutes") << "enter on combo" << false << 0;
    QTest::newRow("Esc, focus on Snooze") << "esc on snooze" << false << 0;
    QTest::newRow("Alt+S") << "alt+s" << false << 10;
    QTest::newRow("Snooze clicked") << "click" << false << 10;
    QTest::newRow("Space on Snooze") << "space on snooze" << false << 10;
    QTest::newRow("Enter, box cleared") << "enter" << true << 0;
}

void TestAlarmPopup::keysAndSnooze()
{
    QFETCH(QString, how);
    QFETCH(bool, clear);
    QFETCH(int, snoozedFor);
    AlarmStateSettings alarmStore;
    AlarmSwitches switches(alarmStore);
    switches.setOn(3, true, true);
    const AlarmRecord r = recordAt(QStringLiteral("07"), QStringLiteral("30"), QStringLiteral("x"));
    QPointer<AlarmPopup> popup = switchingOn(switches, new AlarmPopup(3, &r, QStringLiteral("hh:mm"), QIcon(), nullptr,
                                                QString(), 15));
    QList<bool> switchWhenAsked; // the box's rule is applied before the snooze is asked for
    // The lambda keeps the switch state as it is when the signal arrives, so the test can check
    // the order of the box's rule and the snooze. A failing QCOMPARE inside it returns from the
    // lambda only, but the failure is still recorded.
    connect(popup, &AlarmPopup::snoozeRequested, this, [&](int alarm, int minutes) {
        QCOMPARE(alarm, 3);
        QCOMPARE(minutes, 10);
        switchWhenAsked << switches.isOn(3);
    });
    popup->show();
    popup->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(popup));
    auto* button = control<QPushButton>(popup, "SnoozeButton");
    auto* combo = control<QComboBox>(popup, "SnoozeCombo");
    // Picking 10 minutes instead of the offered 15 shows that the drop-down is read when the
    // snooze is asked for.
    combo->setCurrentIndex(combo->findText(QStringLiteral("10 min")));
    if (clear)
        control<QCheckBox>(popup, "CheckAlarm")->setChecked(false);
    if (how.endsWith(QLatin1String(" on snooze")))
        button->setFocus();
    else if (how.endsWith(QLatin1String(" on combo")))
        combo->setFocus();
    else
        control<QPushButton>(popup, "OKButton")->setFocus();
    QWidget* focus = QApplication::focusWidget();
    if (how.startsWith(QLatin1String("enter")))
        QTest::keyClick(focus, Qt::Key_Return);
    else if (how.startsWith(QLatin1String("esc")))
        QTest::keyClick(focus, Qt::Key_Escape);
    else if (how.startsWith(QLatin1String("space")))
        QTest::keyClick(focus, Qt::Key_Space);
    else if (how == QLatin1String("alt+s")) // through the window, as the window system delivers it
        QTest::keyClick(popup->windowHandle(), Qt::Key_S, Qt::AltModifier);
    else
        QTest::mouseClick(button, Qt::LeftButton);
    // A mnemonic clicks its button a moment later, as a visible press.
    QTRY_COMPARE(openPopups(), 0);
    // One request for each snoozing row, and none for the others.
    QCOMPARE(switchWhenAsked.size(), snoozedFor ? 1 : 0);
    if (snoozedFor)
        QCOMPARE(switchWhenAsked.first(), !clear);
    // In every row the alarm stays on unless the box was cleared.
    QCOMPARE(switches.isOn(3), !clear);
}

void TestAlarmPopup::closeBoxIgnoresTheBox()
{
    AlarmStateSettings alarmStore;
    AlarmSwitches switches(alarmStore);
    switches.setOn(2, true, true);
    const AlarmRecord r = recordAt(QStringLiteral("07"), QStringLiteral("30"), QStringLiteral("x"));
    auto* popup = switchingOn(switches, new AlarmPopup(2, &r, QStringLiteral("hh:mm")));
    popup->show();
    control<QCheckBox>(popup, "CheckAlarm")->setChecked(false);
    QVERIFY(popup->close()); // what the window manager's close box does
    QCOMPARE(openPopups(), 0);
    // The cleared box is ignored when the window is just closed: the switch stays on, both in
    // memory and in the stored key.
    QVERIFY(switches.isOn(2));
    QCOMPARE(ReadText(AlarmKeys::Key(AlarmKeys::Field::Switch, 2)), QStringLiteral("True"));
}

// Snoozing an alarm being switched off would drop the snooze with the switch, without a word.
void TestAlarmPopup::snoozeGreyedWhileBoxCleared()
{
    AlarmStateSettings alarmStore;
    AlarmSwitches switches(alarmStore);
    switches.setOn(3, true, true);
    const AlarmRecord r = recordAt(QStringLiteral("07"), QStringLiteral("30"), QStringLiteral("x"));
    QPointer<AlarmPopup> popup = switchingOn(switches, new AlarmPopup(3, &r, QStringLiteral("hh:mm"), QIcon(), nullptr,
                                                QString(), 15));
    QSignalSpy asked(popup.data(), &AlarmPopup::snoozeRequested);
    popup->show();
    popup->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(popup));
    auto* button = control<QPushButton>(popup, "SnoozeButton");
    auto* box = control<QCheckBox>(popup, "CheckAlarm");
    QVERIFY(button->isEnabled());
    box->setChecked(false);
    // Clearing the box greys Snooze out at once, without the popup closing.
    QVERIFY(!button->isEnabled());
    QTest::keyClick(popup->windowHandle(), Qt::Key_S, Qt::AltModifier);
    // The mnemonic of a disabled button does nothing: no request is made, the popup stays open,
    // and the alarm stays on.
    QTest::qWait(300); // longer than a mnemonic takes to click
    QCOMPARE(asked.count(), 0);
    QVERIFY(popup && popup->isVisible());
    QVERIFY(switches.isOn(3));
    box->setChecked(true);
    // Ticking the box again enables Snooze again.
    QVERIFY(button->isEnabled());
    popup->close();
}

// Two popups open at once, each with its own record: only the first has a picture.
void TestAlarmPopup::eachPopupKeepsItsAlarm()
{
    AlarmStateSettings alarmStore;
    AlarmSwitches switches(alarmStore);
    switches.setOn(1, true, false);
    switches.setOn(2, true, false);
    const AlarmRecord first = recordAt(QStringLiteral("07"), QStringLiteral("30"), QStringLiteral("first"),
                                       picture(QStringLiteral("one.png"), QSize(20, 20)));
    const AlarmRecord second = recordAt(QStringLiteral("08"), QStringLiteral("15"), QStringLiteral("second"));
    auto* older = switchingOn(switches, new AlarmPopup(1, &first, QStringLiteral("hh:mm")));
    older->show();
    auto* newer = switchingOn(switches, new AlarmPopup(2, &second, QStringLiteral("hh:mm")));
    newer->show();
    QCOMPARE(openPopups(), 2);
    QCOMPARE(control<QLabel>(older, "LabelTime")->text(), QStringLiteral("07:30"));
    QCOMPARE(control<QLabel>(older, "LabelText")->text(), QStringLiteral("first"));
    QVERIFY(!control<QLabel>(older, "ImageAlarm")->isHidden());
    QCOMPARE(control<QLabel>(newer, "LabelTime")->text(), QStringLiteral("08:15"));
    QCOMPARE(control<QLabel>(newer, "LabelText")->text(), QStringLiteral("second"));
    QVERIFY(control<QLabel>(newer, "ImageAlarm")->isHidden());

    // Clearing the box in the older popup switches off its own alarm, not the one shown last.
    control<QCheckBox>(older, "CheckAlarm")->setChecked(false);
    // click() presses OK directly, without the mouse; it still goes through the box's rule.
    control<QPushButton>(older, "OKButton")->click();
    QVERIFY(!switches.isOn(1));
    QVERIFY(switches.isOn(2));
    // One popup still open.
    QCOMPARE(openPopups(), 1);
}

// A popup built for alarm number 0 keeps the design's placeholder texts and hides the picture,
// even though the record has one. Clearing the box and pressing OK then switches no alarm off.
void TestAlarmPopup::otherAlarmNumberKeepsDesignTexts()
{
    AlarmStateSettings alarmStore;
    AlarmSwitches switches(alarmStore);
    switches.setOn(1, true, true);
    const AlarmRecord r = recordAt(QStringLiteral("07"), QStringLiteral("30"), QStringLiteral("x"),
                                   picture(QStringLiteral("p.png"), QSize(20, 20)));
    auto* popup = switchingOn(switches, new AlarmPopup(0, &r, QStringLiteral("hh:mm")));
    QCOMPARE(control<QLabel>(popup, "LabelTime")->text(), QStringLiteral("00:00:00 AM"));
    QCOMPARE(control<QLabel>(popup, "LabelText")->text(), QStringLiteral("AlarmText"));
    QVERIFY(control<QLabel>(popup, "ImageAlarm")->isHidden());
    control<QCheckBox>(popup, "CheckAlarm")->setChecked(false);
    control<QPushButton>(popup, "OKButton")->click();
    QVERIFY(switches.isOn(1)); // nothing to switch off
}

void TestAlarmPopup::centredOnTheScreen()
{
    AlarmStateSettings alarmStore;
    AlarmSwitches switches(alarmStore);
    const AlarmRecord r = recordAt(QStringLiteral("07"), QStringLiteral("30"), QStringLiteral("x"));
    auto* popup = switchingOn(switches, new AlarmPopup(1, &r, QStringLiteral("hh:mm")));
    popup->showCentred();
    QVERIFY(QTest::qWaitForWindowExposed(popup));
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    const QPoint offset = popup->frameGeometry().center() - screen.center();
    // Allows one pixel either way, since halving an odd difference in size cannot land exactly on
    // the centre.
    QVERIFY2(qAbs(offset.x()) <= 1 && qAbs(offset.y()) <= 1,
             qPrintable(QStringLiteral("off centre by %1,%2: %3,%4 %5x%6 frame %7,%8 %9x%10 screen %11x%12")
                            .arg(offset.x()).arg(offset.y()).arg(popup->x()).arg(popup->y()).arg(popup->width())
                            .arg(popup->height()).arg(popup->frameGeometry().x()).arg(popup->frameGeometry().y())
                            .arg(popup->frameGeometry().width()).arg(popup->frameGeometry().height())
                            .arg(screen.width()).arg(screen.height())));
}

void TestAlarmPopup::noteLine_data()
{
    // The note line adds 375 twips. Without a picture the height is 1590 + 375 + 645 = 2610. With
    // the 1995-twip picture it is 210 + 1995 + 375 + 645 = 3225.
    QTest::addColumn<QSize>("image"); // picture control in twips; invalid: none
    QTest::addColumn<int>("height");
    QTest::addColumn<QString>("note");
    // The line takes 375 twips (90 gap, 285 line) between the check box and the snooze row.
    QTest::newRow("missed, no picture") << QSize() << 1590 + 375 + BelowForSnooze << "Missed at 07:30";
    QTest::newRow("snoozed, tall picture") << QSize(900, 1995) << 210 + 1995 + 375 + BelowForSnooze << "Snoozed";
}

void TestAlarmPopup::noteLine()
{
    QFETCH(QSize, image);
    QFETCH(int, height);
    QFETCH(QString, note);
    const auto pictureTwips = image.isValid() ? std::optional<QSize>(image) : std::nullopt;
    // The second argument asks for room for the note line.
    const PopupLayout l = PopupGeometry(pictureTwips, true);
    QCOMPARE(l.windowHeight, height);
    // Below the check box and the picture, above the snooze row, inside the window.
    const PopupLayout without = PopupGeometry(pictureTwips);
    QCOMPARE(l.checkAlarm, without.checkAlarm);
    QVERIFY(l.labelNote.top() > std::max(l.checkAlarm.bottom(), l.imageVisible ? l.imageAlarm.bottom() : 0));
    QCOMPARE(l.snoozeButton.top(), l.labelNote.bottom() + 1 + 120);
    QCOMPARE(l.windowHeight - without.windowHeight, 375);
    QVERIFY(without.labelNote.isEmpty());

    AlarmStateSettings alarmStore;

    AlarmSwitches switches(alarmStore);
    // The picture is made 2 pixels smaller than the control, so that with its border it fills the
    // control exactly. 900 x 1995 twips are 60 x 133 pixels, so the file is 58 x 131.
    const QString path = image.isValid() ? picture(QStringLiteral("note.png"), image / 15 - QSize(2, 2)) : QString();
    const AlarmRecord r = recordAt(QStringLiteral("07"), QStringLiteral("30"), QStringLiteral("x"), path);
    auto* noted = switchingOn(switches, new AlarmPopup(1, &r, QStringLiteral("hh:mm"), QIcon(), nullptr, note));
    noted->show();
    auto* label = control<QLabel>(noted, "LabelNote");
    QVERIFY(label && label->isVisible());
    QCOMPARE(label->text(), note);
    QCOMPARE(noted->height(), height / 15 + CheckBoxGrowth(noted));
    QVERIFY(noted->rect().contains(label->geometry()));
    QVERIFY(label->geometry().bottom() < control<QPushButton>(noted, "SnoozeButton")->geometry().top());
    // Built from the same record but with no note, this popup hides the note label and is 375
    // twips, 25 pixels, lower.
    auto* onTime = switchingOn(switches, new AlarmPopup(1, &r, QStringLiteral("hh:mm")));
    onTime->show();
    QVERIFY(!control<QLabel>(onTime, "LabelNote")->isVisible());
    QCOMPARE(onTime->height(), (height - 375) / 15 + CheckBoxGrowth(onTime));
}

void TestAlarmPopup::fitPicture_data()
{
    // Room: an available area in logical pixels. The popup needs 253 x 59 pixels besides the picture
    // (251 x 57 around its 1-pixel border: 210 twips above it, the snooze row's 645 below), 25 more in
    // height for a note line, and FrameAllowance.
    QTest::addColumn<QSize>("picture");
    QTest::addColumn<QSize>("room");
    QTest::addColumn<bool>("missed");
    QTest::addColumn<QSize>("shown");
    const QSize room(1280, 770);
    const QSize free = room - FrameAllowance - QSize(253, 59); // 987 x 647
    QTest::newRow("small stays") << QSize(100, 80) << room << false << QSize(100, 80);
    QTest::newRow("exactly fits") << free << room << false << free;
    // The picture is scaled to the free room, keeping its shape, and rounded down. 987 / 6000 is
    // more than 647 / 4000, so the height decides: 647 high and 6000 * 647 / 4000 = 970.5, so 970
    // wide. In the panorama row the width decides: 1000 * 987 / 10000 = 98.7, so 98.
    QTest::newRow("photo 6000 x 4000") << QSize(6000, 4000) << room << false << QSize(970, 647);
    QTest::newRow("wide panorama") << QSize(10000, 1000) << room << false << QSize(987, 98);
    QTest::newRow("tall strip") << QSize(300, 3000) << room << false << QSize(64, 647);
    // The note line takes 25 pixels from the height, leaving 622, and the width follows: 6000 *
    // 622 / 4000 = 933.
    QTest::newRow("note line takes a row") << QSize(6000, 4000) << room << true << QSize(933, 622);
    QTest::newRow("never scaled up") << QSize(20, 20) << QSize(4000, 4000) << false << QSize(20, 20);
    // When the room cannot hold the popup at all, the picture shrinks to the smallest size, 1 x 1.
    QTest::newRow("tiny screen") << QSize(600, 600) << QSize(200, 100) << false << QSize(1, 1);
}

void TestAlarmPopup::fitPicture()
{
    QFETCH(QSize, picture);
    QFETCH(QSize, room);
    QFETCH(bool, missed);
    QFETCH(QSize, shown);
    const QSize fitted = FitPicture(picture, room, missed);
    QCOMPARE(fitted, shown);
    // The window built around it, with a frame, is inside the room unless the room is too small for any.
    const QSize border(2 * PictureBorderPixels, 2 * PictureBorderPixels);
    // The fitted picture and its border are turned back into twips, so the window is built around
    // them as a popup would be.
    const PopupLayout l = PopupGeometry((fitted + border) * TwipsPerPixel, missed);
    const QSize outer = QSize(TwipsToPixels(l.windowWidth), TwipsToPixels(l.windowHeight)) + FrameAllowance;
    // 1 x 1 means the room had no space even for the popup without its picture, so the bounds are
    // not checked.
    if (fitted != QSize(1, 1))
        QVERIFY2(outer.width() <= room.width() && outer.height() <= room.height(),
                 qPrintable(QStringLiteral("%1x%2").arg(outer.width()).arg(outer.height())));
}

void TestAlarmPopup::popupPosition_data()
{
    QTest::addColumn<QSize>("outer");
    QTest::addColumn<QPoint>("position");
    // A 1280 x 800 screen with a 30-pixel panel at the bottom.
    QTest::newRow("centred on the screen") << QSize(300, 200) << QPoint(490, 300);
    // Centred, it would start at y 10 and end at 790, below the panel's top at 770, so it moves to
    // the top of the area.
    QTest::newRow("would reach under the panel") << QSize(300, 780) << QPoint(490, 0);
    QTest::newRow("taller than the area") << QSize(300, 900) << QPoint(490, 0);
    // A popup wider than the screen starts at the left edge and stays centred down the screen.
    QTest::newRow("wider than the screen") << QSize(1500, 200) << QPoint(0, 300);
}

void TestAlarmPopup::popupPosition()
{
    QFETCH(QSize, outer);
    QFETCH(QPoint, position);
    QCOMPARE(PopupPosition(outer, QRect(0, 0, 1280, 800), QRect(0, 0, 1280, 770)), position);
    // A second screen to the right: the same rule within it.
    QCOMPARE(PopupPosition(outer, QRect(1280, 0, 1280, 800), QRect(1280, 0, 1280, 770)), position + QPoint(1280, 0));
}

void TestAlarmPopup::cascadePosition_data()
{
    QTest::addColumn<QPoint>("last");
    QTest::addColumn<QPoint>("position");
    // A 300 x 200 popup on a 1280 x 800 screen with a 30-pixel panel at the bottom.
    QTest::newRow("a step down and right") << QPoint(490, 300) << QPoint(522, 332);
    // 570 + 200 = 770 touches the panel's top exactly and is allowed. From y 539 the popup would
    // end at 771, so the cascade starts over at the area's top left. From x 949, 981 + 300 = 1281
    // is past the screen's edge.
    QTest::newRow("just fits above the panel") << QPoint(900, 538) << QPoint(932, 570);
    QTest::newRow("would reach under the panel: starts over") << QPoint(900, 539) << QPoint(0, 0);
    QTest::newRow("would leave the screen: starts over") << QPoint(949, 100) << QPoint(0, 0);
}

void TestAlarmPopup::cascadePosition()
{
    QFETCH(QPoint, last);
    QFETCH(QPoint, position);
    QCOMPARE(CascadePosition(QSize(300, 200), last, QRect(0, 0, 1280, 770)), position);
    // The same monitor left of and above the primary one: the cascade stays on it and starts over at its
    // own top left corner.
    const QPoint away(-1280, -800);
    // Starting over goes to the corner of the given area, not to 0, 0 on the primary screen.
    QCOMPARE(CascadePosition(QSize(300, 200), last + away, QRect(away, QSize(1280, 770))), position + away);
}

void TestAlarmPopup::popupsOpenedTogetherStandApart()
{
    FakeSound sound;
    FakeAlarmNotifier notifier;
    // The presenter plays sound and notifies through fakes, and it is given the time format and 5
    // snooze minutes by the two callbacks.
    AlarmPresenter presenter(sound, notifier, [] { return QStringLiteral("hh:mm"); }, [] { return 5; });
    const AlarmRecord r = recordAt(QStringLiteral("07"), QStringLiteral("31"), QStringLiteral("x"), QString());
    const auto show = [&](int alarm) {
        presenter.present({alarm, AlarmFiring::Kind::OnTime, {}, true, false}, r);
        // newest() gives the popup the last present() call opened.
        return presenter.newest();
    };
    AlarmPopup* first = show(1);
    AlarmPopup* second = show(2);
    QVERIFY(first && second && first != second);
    QCOMPARE(presenter.openCount(), 2);
    QVERIFY(QTest::qWaitForWindowExposed(second));
    // A popup opened while another is still open is placed one cascade step down and right of it.
    QCOMPARE(second->pos(), first->pos() + QPoint(CascadeStepPixels, CascadeStepPixels));
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    QVERIFY(area.contains(second->frameGeometry()));
    // With the first ones closed, the next popup is centred again.
    first->close();
    second->close();
    QCOMPARE(presenter.openCount(), 0);
    AlarmPopup* third = show(3);
    QCOMPARE(presenter.openCount(), 1);
    // With no popup open, the next one is placed by PopupPosition again, which centres it on the
    // primary screen.
    QCOMPARE(third->pos(), PopupPosition(third->frameGeometry().size(), QGuiApplication::primaryScreen()->geometry(), area));
    third->close();
}

void TestAlarmPopup::hugePictureFitsTheScreen()
{
    const QString path = picture(QStringLiteral("huge.png"), QSize(6000, 4000));
    QVERIFY(!path.isEmpty());
    AlarmStateSettings alarmStore;
    AlarmSwitches switches(alarmStore);
    const AlarmRecord r = recordAt(QStringLiteral("07"), QStringLiteral("30"), QStringLiteral("x"), path);
    auto* popup = switchingOn(switches, new AlarmPopup(1, &r, QStringLiteral("hh:mm")));
    popup->showCentred();
    QVERIFY(QTest::qWaitForWindowExposed(popup));
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    QVERIFY2(area.contains(popup->frameGeometry()),
             qPrintable(QStringLiteral("popup %1x%2 on %3x%4").arg(popup->frameGeometry().width())
                            .arg(popup->frameGeometry().height()).arg(area.width()).arg(area.height())));
    auto* image = control<QLabel>(popup, "ImageAlarm");
    const QSize shown = image->size() - QSize(2, 2);
    QVERIFY(shown.width() < 6000);
    // A 3:2 shape to within a pixel: |w * 4000 - h * 6000| <= 6000 holds when the height is off by
    // one pixel at most.
    QVERIFY(qAbs(shown.width() * 4000 - shown.height() * 6000) <= 6000); // 3:2, within a pixel
    // The pixmap itself is scaled to the shown size, not only the label around it.
    QCOMPARE(image->pixmap().size(), shown);
    // The window is built around the smaller picture: OK and the check box are where they always are.
    QVERIFY(popup->rect().contains(control<QPushButton>(popup, "OKButton")->geometry()));
    // The check box's bottom stays level with the shrunken picture's bottom, as it is with a tall
    // picture at full size.
    QCOMPARE(control<QCheckBox>(popup, "CheckAlarm")->geometry().bottom(), image->geometry().bottom() + CheckBoxGrowth(popup));
}

void TestAlarmPopup::fitPopupText_data()
{
    QTest::addColumn<int>("textHeight");
    QTest::addColumn<int>("designHeight");
    QTest::addColumn<int>("outerRest");
    QTest::addColumn<int>("available");
    QTest::addColumn<int>("height");
    QTest::addColumn<bool>("scrolls");
    // The label keeps the design height, or the text's height when that is larger, as long as the
    // popup still fits: with 700 available and 150 for the rest, there is room for 550. From 551
    // the height stops at 550 and the text scrolls. With 170 available there are only 20 pixels,
    // less than the design's 36, so the design height stays and the text scrolls.
    QTest::newRow("one line keeps the design") << 20 << 36 << 150 << 700 << 36 << false;
    QTest::newRow("no text keeps the design") << 0 << 36 << 150 << 700 << 36 << false;
    QTest::newRow("as tall as designed") << 36 << 36 << 150 << 700 << 36 << false;
    QTest::newRow("longer grows to its lines") << 121 << 36 << 150 << 700 << 121 << false;
    QTest::newRow("exactly the screen's room") << 550 << 36 << 150 << 700 << 550 << false;
    QTest::newRow("one pixel more scrolls") << 551 << 36 << 150 << 700 << 550 << true;
    QTest::newRow("far longer scrolls") << 9000 << 36 << 150 << 700 << 550 << true;
    QTest::newRow("screen below the design") << 100 << 36 << 150 << 170 << 36 << true;
}

void TestAlarmPopup::fitPopupText()
{
    QFETCH(int, textHeight);
    QFETCH(int, designHeight);
    QFETCH(int, outerRest);
    QFETCH(int, available);
    QFETCH(int, height);
    QFETCH(bool, scrolls);
    const PopupTextRoom room = FitPopupText(textHeight, designHeight, outerRest, available);
    QCOMPARE(room.height, height);
    QCOMPARE(room.scrolls, scrolls);
}

void TestAlarmPopup::everyLineOfTheTextIsShown_data()
{
    QTest::addColumn<int>("lines");
    QTest::addColumn<bool>("scrolls");
    // Two and eight lines fit on any usual screen, and 400 do not.
    QTest::newRow("two lines") << 2 << false;
    QTest::newRow("eight lines") << 8 << false;
    QTest::newRow("more than the screen holds") << 400 << true;
}

// A text over several lines starts with its first line at the top of the label, and the popup grows to
// show them all, as far as the screen allows; beyond that the text scrolls from its first line.
void TestAlarmPopup::everyLineOfTheTextIsShown()
{
    QFETCH(int, lines);
    QFETCH(bool, scrolls);
    QStringList text;
    for (int i = 1; i <= lines; ++i)
        text << QStringLiteral("Line %1 of the alarm text").arg(i);
    AlarmStateSettings alarmStore;
    AlarmSwitches switches(alarmStore);
    const AlarmRecord r = recordAt(QStringLiteral("07"), QStringLiteral("30"), text.join(QLatin1Char('\n')));
    auto* popup = switchingOn(switches, new AlarmPopup(1, &r, QStringLiteral("hh:mm")));
    popup->showCentred();
    QVERIFY(QTest::qWaitForWindowExposed(popup));
    auto* label = control<QLabel>(popup, "LabelText");
    // The label is the scroll area's own widget: its parent is the viewport, and the viewport's
    // parent is the area.
    auto* area = qobject_cast<QScrollArea*>(label->parentWidget()->parentWidget());
    QVERIFY(area);
    const QRect viewport(area->viewport()->mapTo(popup, QPoint(0, 0)), area->viewport()->size());
    // The label's top, where the first line is, lies inside the popup and in view.
    const QPoint labelTop = label->mapTo(popup, QPoint(0, 0));
    QVERIFY(popup->rect().contains(labelTop));
    QCOMPARE(labelTop.y(), viewport.top());
    QCOMPARE(label->alignment() & Qt::AlignVertical_Mask, Qt::AlignTop);
    // Every line has its room in the label.
    QVERIFY(label->height() >= label->heightForWidth(label->width()));
    const QRect available = QGuiApplication::primaryScreen()->availableGeometry();
    // 149 pixels is the design window, (1590 + 645) / 15. The popup only goes past the available
    // height when the screen is smaller than that.
    QVERIFY2(popup->height() + FrameAllowance.height() <= std::max(available.height(), 149 + CheckBoxGrowth(popup)),
             qPrintable(QStringLiteral("popup %1 high on %2").arg(popup->height()).arg(available.height())));
    // The scroll bar has a range above 0 exactly when the text is taller than the viewport.
    QCOMPARE(area->verticalScrollBar()->maximum() > 0, scrolls);
    if (!scrolls) {
        // All of it in view: the popup grew by what the text needs beyond the design's label.
        QVERIFY(label->height() <= viewport.height());
        if (lines > 2)
            QVERIFY(popup->height() > 149 + CheckBoxGrowth(popup));
    }
    popup->close();
}

QTEST_MAIN(TestAlarmPopup)
#include "test_alarmpopup.moc"
