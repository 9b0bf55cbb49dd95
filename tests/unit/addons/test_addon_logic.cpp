// The desktop clocks' plain rules: configurations, geometry in twips, colours, font keys, clock text and
// the tick schedule, and which part of a changed clock text is painted again.
#include "addons/AddOnClock.h"
#include "addons/AddOnConfig.h"
#include "addons/AddOnIcon.h"
#include "addons/ClockGeometry.h"
#include "addons/ClockLabel.h"
#include "addons/LabelFont.h"
#include "core/ClockText.h"
#include "ui/SystemColours.h"

#include <QGuiApplication>
#include <QtTest>
#include <random>

using namespace horalume;

// Lets AddOn serve as a column type in the data tables, whose row values QTest keeps in QVariant.
Q_DECLARE_METATYPE(horalume::AddOn)

class TestAddOnLogic : public QObject {
    Q_OBJECT
private slots:
    void configurations_data();
    void configurations();
    void configurationKeys();

    void sizeClockWindow();
    void placeClockWindow_data();
    void placeClockWindow();
    void placeWindowLargerThanScreen();
    void positionMenuIndexes();
    void twipsToPixels_data();
    void twipsToPixels();

    void colourFromValue_data();
    void colourFromValue();
    void colourValueRoundTrip();
    void systemColourTableCoversTheNamedIndexes();

    void fontKeys_data();
    void fontKeys();
    void fontSizeText_data();
    void fontSizeText();
    void chosenFontTakenFieldByField();

    void clockText_data();
    void clockText();
    void sizingSampleUsesTheWidestTime();
    void tickDelay_data();
    void tickDelay();
    void tickScheduleNeitherSkipsNorRepeats();

    void sharedFront_data();
    void sharedFront();
    void mayReorder_data();
    void mayReorder();
    void changedColumns_data();
    void changedColumns();
};

// ----- configurations ---------------------------------------------------------------------------------

void TestAddOnLogic::configurations_data()
{
    QTest::addColumn<AddOn>("id");
    QTest::addColumn<QString>("program");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("label");
    QTest::addColumn<QString>("code");
    QTest::addColumn<bool>("readsDate");
    QTest::addColumn<bool>("readsTime");
    QTest::addColumn<QString>("position");
    // Each row gives an add-on's program, title, label name, key code, the clock settings it reads
    // and its default position.
    QTest::newRow("Twinface") << AddOn::Twinface << "HorlumTF" << "Twinface" << "BigDateTime" << "TF" << true << true
                              << "Middle/Centered";
    QTest::newRow("Horaface") << AddOn::Horaface << "HorlumHF" << "Horaface" << "BigTime" << "HF" << false << true
                              << "Middle/Left";
    QTest::newRow("Calface") << AddOn::Calface << "HorlumCF" << "Calface" << "BigDate" << "CF" << true << false
                             << "Middle/Right";
}

void TestAddOnLogic::configurations()
{
    QFETCH(AddOn, id);
    const AddOnConfig& config = AddOnConfiguration(id);
    QCOMPARE(config.id, id);
    QTEST(config.program, "program");
    QTEST(config.title, "title");
    QTEST(config.labelName, "label");
    QTEST(config.keyCode, "code");
    QTEST(config.readsFormDate, "readsDate");
    QTEST(config.readsTimeFormat, "readsTime");
    QTEST(config.defaultPosition, "position");
    // The caption carries an ampersand mnemonic and an ellipsis around the title.
    QCOMPARE(config.aboutCaption(), QStringLiteral("&About %1...").arg(config.title));
    // The default position is one of the nine, so the fallback really lands on it.
    QVERIFY(PositionMenuIndex(config.defaultPosition).has_value());
    // The program icon is there and has something drawn in it.
    const QIcon icon = AddOnIcon(config);
    QVERIFY2(!icon.isNull(), qPrintable(config.icon));
    // The icon is drawn at 32 by 32, 1024 pixels. More than 200 with alpha above 128 means about a
    // fifth of it is drawn, which a blank icon fails.
    const QImage image = icon.pixmap(32, 32).toImage();
    int opaque = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            opaque += qAlpha(image.pixel(x, y)) > 128;
    QVERIFY2(opaque > 200, qPrintable(QString::number(opaque)));
}

void TestAddOnLogic::configurationKeys()
{
    const AddOnConfig& tf = AddOnConfiguration(AddOn::Twinface);
    const AddOnConfig& cf = AddOnConfiguration(AddOn::Calface);
    // Key names are the key code, an underscore and the field, e.g. TF and FontName give
    // TF_FontName. The position key falls back to the add-on's default position.
    QCOMPARE(tf.key(AddOnKeys::Field::FontName).name, QStringLiteral("TF_FontName"));
    QCOMPARE(tf.key(AddOnKeys::Field::FontColor).name, QStringLiteral("TF_FontColor"));
    QCOMPARE(tf.key(AddOnKeys::Field::Position).section, QStringLiteral("AddOns"));
    QCOMPARE(tf.key(AddOnKeys::Field::Position).fallback, QStringLiteral("Middle/Centered"));
    QCOMPARE(cf.key(AddOnKeys::Field::Position).name, QStringLiteral("CF_Position"));
    QCOMPARE(cf.key(AddOnKeys::Field::Position).fallback, QStringLiteral("Middle/Right"));
    QCOMPARE(AddOnConfiguration(AddOn::Horaface).key(AddOnKeys::Field::FontSize).name, QStringLiteral("HF_FontSize"));
    // Three distinct programs, codes and locks.
    QSet<QString> programs, codes;
    for (const AddOnConfig& config : AddOnConfigurations()) {
        programs.insert(config.program);
        codes.insert(config.keyCode);
    }
    // The sets drop duplicates, so a size of 3 means no two configurations share a program or key
    // code.
    QCOMPARE(programs.size(), 3);
    QCOMPARE(codes.size(), 3);
}

// ----- geometry -----------------------------------------------------------------------------------------

void TestAddOnLogic::sizeClockWindow()
{
    // The label sits 105 twips from the left and top and is 100 wider than the sample. The window
    // adds 105 more right and below: 105 + 6100 + 105 = 6310 wide, 105 + 900 + 105 = 1110 tall.
    const ClockWindowLayout layout = SizeClockWindow({6000, 900});
    QCOMPARE(layout.labelLeft, 105.0);
    QCOMPARE(layout.labelTop, 105.0);
    QCOMPARE(layout.labelWidth, 6100.0);
    QCOMPARE(layout.labelHeight, 900.0);
    QCOMPARE(layout.windowWidth, 6310.0);
    QCOMPARE(layout.windowHeight, 1110.0);
    // Margins: 105 left, top and bottom; 205 right of the sample.
    QCOMPARE(layout.windowWidth - layout.labelLeft - 6000, 205.0);

    // With an empty sample only margins remain: 105 + 100 + 105 = 310 wide and 105 + 105 = 210
    // tall.
    const ClockWindowLayout empty = SizeClockWindow({0, 0});
    QCOMPARE(empty.windowWidth, 310.0);
    QCOMPARE(empty.windowHeight, 210.0);
}

void TestAddOnLogic::placeClockWindow_data()
{
    QTest::addColumn<QString>("position");
    QTest::addColumn<QString>("defaultPosition");
    QTest::addColumn<double>("left");
    QTest::addColumn<double>("top");
    // Screen 15360 x 11520 twips (1024 x 768 pixels), window 6000 x 1200.
    const QString centred = QStringLiteral("Middle/Centered");
    // Margins are 100 twips left and right, 350 at the top and 450 at the bottom. Right is 15360 -
    // 6000 - 100 = 9260, Bottom is 11520 - 1200 - 450 = 9870. Centered is (15360 - 6000) / 2 =
    // 4680 across and (11520 - 1200) / 2 = 5160 down.
    QTest::newRow("Top/Left") << "Top/Left" << centred << 100.0 << 350.0;
    QTest::newRow("Top/Centered") << "Top/Centered" << centred << 4680.0 << 350.0;
    QTest::newRow("Top/Right") << "Top/Right" << centred << 9260.0 << 350.0;
    QTest::newRow("Middle/Left") << "Middle/Left" << centred << 100.0 << 5160.0;
    QTest::newRow("Middle/Centered") << "Middle/Centered" << centred << 4680.0 << 5160.0;
    QTest::newRow("Middle/Right") << "Middle/Right" << centred << 9260.0 << 5160.0;
    QTest::newRow("Bottom/Left") << "Bottom/Left" << centred << 100.0 << 9870.0;
    QTest::newRow("Bottom/Centered") << "Bottom/Centered" << centred << 4680.0 << 9870.0;
    QTest::newRow("Bottom/Right") << "Bottom/Right" << centred << 9260.0 << 9870.0;
    // A name not among the nine takes the default passed in, which differs per add-on.
    QTest::newRow("unknown text, Twinface") << "Somewhere" << centred << 4680.0 << 5160.0;
    QTest::newRow("unknown text, Horaface") << "Somewhere" << "Middle/Left" << 100.0 << 5160.0;
    QTest::newRow("unknown text, Calface") << "Somewhere" << "Middle/Right" << 9260.0 << 5160.0;
    // Matching is exact: another letter case, a leading blank or an empty text are all unknown and
    // take the fallback.
    QTest::newRow("other case is unknown") << "middle/left" << centred << 4680.0 << 5160.0;
    QTest::newRow("blank around is unknown") << " Top/Left" << centred << 4680.0 << 5160.0;
    QTest::newRow("empty is unknown") << "" << "Middle/Right" << 9260.0 << 5160.0;
}

void TestAddOnLogic::placeClockWindow()
{
    QFETCH(QString, position);
    QFETCH(QString, defaultPosition);
    const TwipPoint point = PlaceClockWindow(position, defaultPosition, {15360, 11520}, {6000, 1200});
    QTEST(point.left, "left");
    QTEST(point.top, "top");
}

void TestAddOnLogic::placeWindowLargerThanScreen()
{
    // Nothing clamps: a window wider and taller than the screen goes partly off it.
    const TwipSize screen{9000, 6000};
    const TwipSize window{12000, 8000};
    const TwipPoint middle = PlaceClockWindow(QStringLiteral("Middle/Right"), QStringLiteral("Middle/Centered"),
                                              screen, window);
    // The same formulas give negative offsets: (6000 - 8000) / 2 = -1000 down and 9000 - 12000 -
    // 100 = -3100 across.
    QCOMPARE(middle.top, -1000.0);
    QCOMPARE(middle.left, -3100.0);
    const TwipPoint bottom = PlaceClockWindow(QStringLiteral("Bottom/Centered"), QStringLiteral("Middle/Centered"),
                                              screen, window);
    // 6000 - 8000 - 450 = -2450 down and (9000 - 12000) / 2 = -1500 across.
    QCOMPARE(bottom.top, -2450.0);
    QCOMPARE(bottom.left, -1500.0);
    const TwipPoint top = PlaceClockWindow(QStringLiteral("Top/Left"), QStringLiteral("Middle/Centered"), screen, window);
    QCOMPARE(top.top, 350.0);
    QCOMPARE(top.left, 100.0);
    // At 15 twips per pixel, -1000 twips is -66.67 pixels, rounded away from zero to -67.
    QCOMPARE(TwipsToPixels(middle.top), -67);
}

void TestAddOnLogic::positionMenuIndexes()
{
    QStringList names;
    QList<int> indexes;
    for (const ClockPosition& position : ClockPositions()) {
        names << position.name;
        indexes << position.menuIndex;
        QCOMPARE(PositionMenuIndex(position.name), std::optional<int>(position.menuIndex));
        QCOMPARE(PositionName(position.menuIndex), std::optional<QString>(position.name));
    }
    QCOMPARE(names, QStringList({"Top/Left", "Top/Centered", "Top/Right", "Middle/Left", "Middle/Centered",
                                 "Middle/Right", "Bottom/Left", "Bottom/Centered", "Bottom/Right"}));
    // Menu indexes are the even numbers 2 to 18 in reading order. Odd or larger indexes name no
    // position, and names keep their case.
    QCOMPARE(indexes, QList<int>({2, 4, 6, 8, 10, 12, 14, 16, 18}));
    QVERIFY(!PositionMenuIndex(QStringLiteral("top/left")));
    QVERIFY(!PositionName(1));
    QVERIFY(!PositionName(3));
    QVERIFY(!PositionName(20));
}

void TestAddOnLogic::twipsToPixels_data()
{
    QTest::addColumn<double>("twips");
    QTest::addColumn<int>("pixels");
    QTest::newRow("zero") << 0.0 << 0;
    // At 15 twips per pixel: 105 gives 7, 350 gives 23.33 and so 23, and 450 gives 30. 22.5 gives
    // 1.5, which rounds to 2, while 22.4 gives 1.49 and so 1. Halves round away from zero on both
    // sides.
    QTest::newRow("105") << 105.0 << 7;
    QTest::newRow("350") << 350.0 << 23;
    QTest::newRow("450") << 450.0 << 30;
    QTest::newRow("half rounds up") << 22.5 << 2;
    QTest::newRow("below half") << 22.4 << 1;
    QTest::newRow("negative half away from zero") << -22.5 << -2;
    QTest::newRow("negative") << -1000.0 << -67;
}

void TestAddOnLogic::twipsToPixels()
{
    QFETCH(double, twips);
    QTEST(TwipsToPixels(twips), "pixels");
    // The reverse direction uses the same ratio: 7 * 15 = 105.
    QCOMPARE(PixelsToTwips(7), 105.0);
}

// ----- colours ------------------------------------------------------------------------------------------

void TestAddOnLogic::colourFromValue_data()
{
    QTest::addColumn<qint32>("value");
    QTest::addColumn<QColor>("expected");
    QPalette palette;
    palette.setColor(QPalette::Active, QPalette::Highlight, QColor(1, 2, 3));
    palette.setColor(QPalette::Active, QPalette::Dark, QColor(4, 5, 6));
    palette.setColor(QPalette::Active, QPalette::ButtonText, QColor(7, 8, 9));
    // A plain value holds red in the low byte, then green, then blue, so 0x00123456 is red 0x56,
    // green 0x34, blue 0x12. A top byte other than 0x80 is ignored.
    QTest::newRow("red") << qint32(0x000000FF) << QColor(255, 0, 0);
    QTest::newRow("green") << qint32(0x0000FF00) << QColor(0, 255, 0);
    QTest::newRow("blue, BGR order") << qint32(0x00FF0000) << QColor(0, 0, 255);
    QTest::newRow("mixed") << qint32(0x00123456) << QColor(0x56, 0x34, 0x12);
    QTest::newRow("upper byte ignored") << qint32(0x01123456) << QColor(0x56, 0x34, 0x12);
    // A top byte of 0x80 makes the low byte a system colour index, read from the palette's Active
    // group. 0x0D reads Highlight, 0x01 reads Dark and 0x12 reads ButtonText. Index 0x19, which
    // has no entry, or one past the table gives black.
    QTest::newRow("highlight reference") << qint32(0x8000000Du) << QColor(1, 2, 3);
    QTest::newRow("desktop reference") << qint32(0x80000001u) << QColor(4, 5, 6);
    QTest::newRow("button text reference") << qint32(0x80000012u) << QColor(7, 8, 9);
    QTest::newRow("index without colour") << qint32(0x80000019u) << QColor(0, 0, 0);
    QTest::newRow("index beyond the table") << qint32(0x800000FFu) << QColor(0, 0, 0);
}

void TestAddOnLogic::colourFromValue()
{
    QFETCH(qint32, value);
    // The palette the lookups read is built here; the rows only name the colours it holds.
    QPalette palette;
    palette.setColor(QPalette::Active, QPalette::Highlight, QColor(1, 2, 3));
    palette.setColor(QPalette::Active, QPalette::Dark, QColor(4, 5, 6));
    palette.setColor(QPalette::Active, QPalette::ButtonText, QColor(7, 8, 9));
    QTEST(ColourFromValue(value, palette), "expected");
}

void TestAddOnLogic::colourValueRoundTrip()
{
    QCOMPARE(ValueFromColour(QColor(255, 0, 0)), qint32(255));
    QCOMPARE(ValueFromColour(QColor(0, 0, 255)), qint32(0x00FF0000));
    // The value has no byte for alpha, so the alpha of 10 is lost. A colour given in HSV is
    // converted to RGB, so hue 120 at full saturation and value becomes 0x0000FF00.
    QCOMPARE(ValueFromColour(QColor(0x56, 0x34, 0x12, 10)), qint32(0x00123456)); // no room for alpha
    QCOMPARE(ValueFromColour(QColor::fromHsv(120, 255, 255)), qint32(0x0000FF00));
    // Plain RGB values survive a round trip unchanged and are never taken for system colour
    // references.
    for (const qint32 value : {0, 0x00FFFFFF, 0x00808080, 0x000A0B0C}) {
        QCOMPARE(ValueFromColour(ColourFromValue(value, QPalette())), value);
        QVERIFY(!IsSystemColourValue(value));
    }
    QVERIFY(IsSystemColourValue(AddOnKeys::DefaultFontColor));
    // A reference sets bit 31 above the index. Highlight's 0x0D gives 0x8000000D, which as a
    // signed qint32 is -2147483648 + 13 = -2147483635.
    QCOMPARE(SystemColourValue(SystemColourIndex::Highlight), AddOnKeys::DefaultFontColor);
    QCOMPARE(SystemColourValue(SystemColourIndex::Desktop), qint32(0x80000001u));
    // Stored as the decimal text of the signed value.
    QCOMPARE(QString::number(AddOnKeys::DefaultFontColor), QStringLiteral("-2147483635"));
}

void TestAddOnLogic::systemColourTableCoversTheNamedIndexes()
{
    const auto highlight = SystemColourRoleOf(SystemColourIndex::Highlight);
    QVERIFY(highlight);
    QCOMPARE(highlight->role, QPalette::Highlight);
    QVERIFY(SystemColourRoleOf(SystemColourIndex::Desktop));
    // Every index from 0 to 30 has a role except 25; 31 and negative indexes lie outside the
    // table.
    for (int index = 0; index <= 30; ++index) {
        if (index != 25)
            QVERIFY2(SystemColourRoleOf(index), qPrintable(QString::number(index)));
    }
    QVERIFY(!SystemColourRoleOf(25));
    QVERIFY(!SystemColourRoleOf(31));
    QVERIFY(!SystemColourRoleOf(-1));
}

// ----- font keys ----------------------------------------------------------------------------------------

void TestAddOnLogic::fontKeys_data()
{
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QStringList>("texts"); // name, size, bold, italic
    QTest::addColumn<QString>("name");
    QTest::addColumn<double>("size");
    QTest::addColumn<bool>("bold");
    QTest::addColumn<bool>("italic");
    // The design font is Verdana, 36 points, bold, upright, as the defaults row shows. Each field
    // that fails to parse falls back to the design's field alone, leaving the others as read.
    QTest::newRow("defaults") << "en_US" << QStringList{"Verdana", "36", "True", "False"} << "Verdana" << 36.0 << true
                              << false;
    QTest::newRow("all taken") << "en_US" << QStringList{"DejaVu Serif", "20", "False", "True"} << "DejaVu Serif"
                               << 20.0 << false << true;
    QTest::newRow("size not a number, rest taken") << "en_US" << QStringList{"Courier", "big", "False", "True"}
                                                   << "Courier" << 36.0 << false << true;
    QTest::newRow("bold not a truth value, rest taken") << "en_US" << QStringList{"Courier", "12", "yes", "True"}
                                                        << "Courier" << 12.0 << true << true;
    QTest::newRow("italic not a truth value") << "en_US" << QStringList{"Courier", "12", "False", "maybe"}
                                              << "Courier" << 12.0 << false << false;
    QTest::newRow("empty name skipped") << "en_US" << QStringList{"", "12", "False", "False"} << "Verdana" << 12.0
                                        << false << false;
    // A blank name is refused like an empty one; with every field refused the design font comes
    // back whole.
    QTest::newRow("everything refused") << "en_US" << QStringList{" ", "x", "y", "z"} << "Verdana" << 36.0 << true
                                        << false;
    // Sizes must be positive and below an upper bound: 0, -8 and 5000 all fall back to 36.
    QTest::newRow("zero size refused") << "en_US" << QStringList{"Verdana", "0", "True", "False"} << "Verdana" << 36.0
                                       << true << false;
    QTest::newRow("negative size refused") << "en_US" << QStringList{"Verdana", "-8", "True", "False"} << "Verdana"
                                           << 36.0 << true << false;
    QTest::newRow("huge size refused") << "en_US" << QStringList{"Verdana", "5000", "True", "False"} << "Verdana"
                                       << 36.0 << true << false;
    // Truth values are read in any letter case and as numbers, "0" giving false.
    QTest::newRow("truth values in any case and as numbers") << "en_US" << QStringList{"Verdana", "36", "0", "TRUE"}
                                                             << "Verdana" << 36.0 << false << true;
    QTest::newRow("decimal point") << "en_US" << QStringList{"Verdana", "10.5", "True", "False"} << "Verdana" << 10.5
                                   << true << false;
    // In de_DE both the locale's decimal comma and a decimal point are accepted.
    QTest::newRow("decimal comma in de_DE") << "de_DE" << QStringList{"Verdana", "10,5", "True", "False"} << "Verdana"
                                            << 10.5 << true << false;
    QTest::newRow("decimal point in de_DE") << "de_DE" << QStringList{"Verdana", "10.5", "True", "False"} << "Verdana"
                                            << 10.5 << true << false;
}

void TestAddOnLogic::fontKeys()
{
    QFETCH(QString, locale);
    QFETCH(QStringList, texts);
    const LabelFont design;
    // The four texts are passed as name, size, bold and italic, in the column's order.
    const LabelFont font = ApplyFontKeys(design, {texts[0], texts[1], texts[2], texts[3]}, QLocale(locale));
    QTEST(font.name, "name");
    QTEST(font.pointSize, "size");
    QTEST(font.bold, "bold");
    QTEST(font.italic, "italic");
}

void TestAddOnLogic::fontSizeText_data()
{
    QTest::addColumn<QString>("locale");
    QTest::addColumn<double>("size");
    QTest::addColumn<QString>("text");
    QTest::newRow("whole") << "en_US" << 36.0 << "36";
    QTest::newRow("half") << "en_US" << 10.5 << "10.5";
    QTest::newRow("half in de_DE") << "de_DE" << 10.5 << "10,5";
    // No group separator is written in any locale, so the text reads back through AcceptFontSize.
    QTest::newRow("no group separator") << "en_US" << 1234.5 << "1234.5";
    QTest::newRow("no group separator in de_DE") << "de_DE" << 1234.5 << "1234,5";
    QTest::newRow("single precision") << "en_US" << 10.1 << "10.1";
    // Sizes are written with single-precision digits: one third gives seven significant digits,
    // and 10.1 stays 10.1.
    QTest::newRow("single precision digits") << "en_US" << (1.0 / 3.0) << "0.3333333";
}

void TestAddOnLogic::fontSizeText()
{
    QFETCH(QString, locale);
    QFETCH(double, size);
    QTEST(FontSizeText(size, QLocale(locale)), "text");
    // What is written reads back as the same font.
    QFETCH(QString, text);
    const auto back = AcceptFontSize(text, QLocale(locale));
    QVERIFY(back);
    // Compared as float, since the text holds only single-precision digits and 0.3333333 is not
    // the double one third.
    QCOMPARE(float(*back), float(size));
}

void TestAddOnLogic::chosenFontTakenFieldByField()
{
    const LabelFont current{QStringLiteral("Verdana"), 36, true, false};
    // An empty chosen name keeps the current name and a size of 0 keeps the current size; bold and
    // italic are always taken as chosen.
    QCOMPARE(ApplyChosenFont(current, {QStringLiteral("Serif"), 12, false, true}),
             (LabelFont{QStringLiteral("Serif"), 12, false, true}));
    QCOMPARE(ApplyChosenFont(current, {QString(), 12, true, true}), (LabelFont{QStringLiteral("Verdana"), 12, true, true}));
    QCOMPARE(ApplyChosenFont(current, {QStringLiteral("Serif"), 0, true, false}),
             (LabelFont{QStringLiteral("Serif"), 36, true, false}));
}

// ----- clock text ---------------------------------------------------------------------------------------

void TestAddOnLogic::clockText_data()
{
    QTest::addColumn<AddOn>("addOn");
    QTest::addColumn<int>("formDate");
    QTest::addColumn<QString>("timeFormat");
    QTest::addColumn<QTime>("time");
    QTest::addColumn<QString>("expected"); // "<short>" and "<long>" stand for the locale's dates
    QTest::addColumn<bool>("hasText");
    const QTime morning(9, 5, 3);
    // formDate 1 asks for the locale's short date and 2 for its long date. For Twinface and
    // Calface any other value gives no text, while Horaface ignores it and shows the time.
    QTest::newRow("TF short date, two-digit hour") << AddOn::Twinface << 1 << "hh:mm:ss" << morning
                                                   << "<short> 09:05:03" << true;
    QTest::newRow("TF long date, one-digit hour") << AddOn::Twinface << 2 << "h:mm:ss" << morning
                                                  << "<long> 9:05:03" << true;
    // The AMPM token gives the 12-hour clock, so 21:05 shows as 9:05 PM.
    QTest::newRow("TF 12-hour clock") << AddOn::Twinface << 1 << "h:mm AMPM" << QTime(21, 5, 0) << "<short> 9:05 PM"
                                      << true;
    QTest::newRow("TF unknown date style shows nothing") << AddOn::Twinface << 3 << "hh:mm:ss" << morning << ""
                                                         << false;
    QTest::newRow("HF time alone") << AddOn::Horaface << 1 << "h:mm:ss" << morning << "9:05:03" << true;
    QTest::newRow("HF ignores the date style") << AddOn::Horaface << 7 << "hh:mm" << morning << "09:05" << true;
    QTest::newRow("CF short date alone") << AddOn::Calface << 1 << "" << morning << "<short>" << true;
    QTest::newRow("CF long date alone") << AddOn::Calface << 2 << "" << morning << "<long>" << true;
    QTest::newRow("CF unknown date style") << AddOn::Calface << 0 << "" << morning << "" << false;
}

void TestAddOnLogic::clockText()
{
    QFETCH(AddOn, addOn);
    QFETCH(int, formDate);
    QFETCH(QString, timeFormat);
    QFETCH(QTime, time);
    QFETCH(QString, expected);
    QFETCH(bool, hasText);
    const QLocale locale("en_US");
    const QDate date(2024, 3, 5);
    ClockFormats formats;
    formats.formDate = qint16(formDate);
    formats.timeFormat = timeFormat;
    const auto text = AddOnClockText(AddOnConfiguration(addOn), formats, QDateTime(date, time), locale);
    QCOMPARE(text.has_value(), hasText);
    // The placeholders are only filled where text is expected; rows without text end here.
    if (!hasText)
        return;
    // The date is fixed at 5 March 2024, a Tuesday, which en_US writes short as 3/5/24.
    expected.replace(QLatin1String("<short>"), QStringLiteral("3/5/24"));
    expected.replace(QLatin1String("<long>"), QStringLiteral("Tuesday, March 5, 2024"));
    QCOMPARE(*text, expected);
}

void TestAddOnLogic::sizingSampleUsesTheWidestTime()
{
    const QLocale locale("en_US");
    ClockFormats formats;
    formats.formDate = 2;
    formats.timeFormat = QStringLiteral("hh:mm:ss");
    const QDate today(2024, 3, 5);
    QCOMPARE(SizingSample(AddOnConfiguration(AddOn::Twinface), formats, today, locale),
             std::optional<QString>(QStringLiteral("Tuesday, March 5, 2024 22:59:00")));
    QCOMPARE(SizingSample(AddOnConfiguration(AddOn::Horaface), formats, today, locale),
             std::optional<QString>(QStringLiteral("22:59:00")));
    QCOMPARE(SizingSample(AddOnConfiguration(AddOn::Calface), formats, today, locale),
             std::optional<QString>(QStringLiteral("Tuesday, March 5, 2024")));
    formats.formDate = 5;
    // A date style that yields no clock text yields no sample either.
    QVERIFY(!SizingSample(AddOnConfiguration(AddOn::Twinface), formats, today, locale));
    // fr_FR writes its long date in lower case ("mardi 5 mars 2024"); the clock starts it with a capital.
    formats.formDate = 2;
    const auto french = SizingSample(AddOnConfiguration(AddOn::Calface), formats, today, QLocale("fr_FR"));
    QVERIFY(french);
    QVERIFY2(french->at(0).isUpper(), qPrintable(*french));
}

void TestAddOnLogic::tickDelay_data()
{
    QTest::addColumn<int>("msec");
    QTest::addColumn<int>("delay");
    // Each delay lands 5 ms past the next second: from 5 ms in it is 1000, from 500 it is 505,
    // from 999 it is 6. From 0 it is 1005, the second just begun counting as reached. A value
    // above 999 is taken as 999.
    QTest::newRow("just after a second") << 5 << 1000;
    QTest::newRow("on the second") << 0 << 1005;
    QTest::newRow("mid-second") << 500 << 505;
    QTest::newRow("last millisecond") << 999 << 6;
    QTest::newRow("out of range is clamped") << 1500 << 6;
}

void TestAddOnLogic::tickDelay()
{
    QFETCH(int, msec);
    QTEST(MsUntilNextTick(msec), "delay");
}

void TestAddOnLogic::tickScheduleNeitherSkipsNorRepeats()
{
    // Timers fire late by a few milliseconds, sometimes by many; a late tick must not cost a second and an
    // early re-arm must not show one twice.
    std::mt19937 random(42);
    // The fixed seed makes every run draw the same latenesses.
    std::uniform_int_distribution<int> usualLateness(0, 20);
    std::uniform_int_distribution<int> rare(0, 99);
    // The start is 789 ms into a second, so the first delay is 216 and lands 5 ms into the next
    // second plus lateness.
    qint64 now = 123456789; // ms since some epoch, arbitrary phase
    qint64 shown = -1;
    for (int tick = 0; tick < 5000; ++tick) {
        const qint64 second = now / 1000;
        // Every tick after the first must show exactly the second after the one shown before: a
        // skip or a repeat fails here.
        if (shown >= 0)
            QVERIFY2(second == shown + 1, qPrintable(QStringLiteral("tick %1: %2 after %3").arg(tick).arg(second).arg(shown)));
        shown = second;
        // One tick in a hundred is 900 ms late, waking about 905 ms into its second, still before
        // the next one. The rest are 0 to 20 ms late.
        const int lateness = rare(random) == 0 ? 900 : usualLateness(random); // worst case: just inside the second
        // The delay is worked out from where the clock stands now, so lateness never adds up
        // across ticks.
        now += MsUntilNextTick(int(now % 1000)) + lateness;
    }
}

// ----- what a changed text repaints -------------------------------------------------------------------

void TestAddOnLogic::sharedFront_data()
{
    QTest::addColumn<QString>("before");
    QTest::addColumn<QString>("after");
    QTest::addColumn<int>("shared");
    // Counts the UTF-16 units shared from the start: the two date-times agree up to the last
    // digit, 14. "09:05:59" and "09:06:00" share only "09:0", 4.
    QTest::newRow("the last digit") << "3/5/24 09:05:03" << "3/5/24 09:05:04" << 14;
    QTest::newRow("the minute") << "09:05:59" << "09:06:00" << 4;
    QTest::newRow("a longer date at midnight") << "Tuesday 23:59:59" << "Wednesday 00:00:00" << 0;
    QTest::newRow("the first text") << "" << "09:05:03" << 0;
    // Identical texts, or one that starts the other, share the shorter length.
    QTest::newRow("the same text") << "09:05:03" << "09:05:03" << 8;
    QTest::newRow("a shorter text") << "09:05:03 PM" << "09:05:03" << 8;
    // A combining mark after the shared part changes the letter before it; a surrogate pair is kept whole.
    QTest::newRow("combining mark") << "Mai 5" << QStringLiteral("Ma\u0301i 5") << 1;
    // "Mai 5" and its accented form agree on "Ma", but the mark belongs to "a", so only "M"
    // counts. The two mathematical digits begin with the same high surrogate, yet a pair is never
    // split, so only "x" counts.
    QTest::newRow("surrogate pair") << QStringLiteral("x\U0001D7D8") << QStringLiteral("x\U0001D7D9") << 1;
}

void TestAddOnLogic::sharedFront()
{
    QFETCH(QString, before);
    QFETCH(QString, after);
    QTEST(int(SharedFront(before, after)), "shared");
}

void TestAddOnLogic::mayReorder_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("reorders");
    // Latin letters, ASCII digits and punctuation keep their order. Hebrew letters or Arabic-Indic
    // digits mark a text that layout may reorder.
    QTest::newRow("latin") << "Tuesday, March 5, 2024 09:05:03" << false;
    QTest::newRow("digits and punctuation") << "05.03.2024 09:05:03" << false;
    QTest::newRow("hebrew") << QStringLiteral("5 \u05de\u05e8\u05e5 2024") << true;
    QTest::newRow("arabic-indic digits") << QStringLiteral("\u0660\u0669:\u0660\u0665") << true;
}

void TestAddOnLogic::mayReorder()
{
    QFETCH(QString, text);
    QTEST(MayReorder(text), "reorders");
}

void TestAddOnLogic::changedColumns_data()
{
    QTest::addColumn<qreal>("start");
    QTest::addColumn<qreal>("end");
    QTest::addColumn<qreal>("leftOverhang");
    QTest::addColumn<qreal>("rightOverhang");
    QTest::addColumn<int>("left");
    QTest::addColumn<int>("right");
    // Left is start minus left overhang, floored, minus one; right is end plus right overhang,
    // ceiled, plus one. So 100.4 gives 99 and 129.6 gives 131. Overhangs of 3.5 and 2 give
    // floor(96.5) - 1 = 95 and ceil(132) + 1 = 133.
    QTest::newRow("whole pixels") << 100.0 << 130.0 << 0.0 << 0.0 << 99 << 131;
    QTest::newRow("fractions widen outwards") << 100.4 << 129.6 << 0.0 << 0.0 << 99 << 131;
    QTest::newRow("glyphs reaching beyond their cells") << 100.0 << 130.0 << 3.5 << 2.0 << 95 << 133;
    // 0.5 - 4 would give floor(-3.5) - 1 = -5, clamped to 0. Negative overhangs count as zero.
    QTest::newRow("never left of the label") << 0.5 << 20.0 << 4.0 << 0.0 << 0 << 21;
    QTest::newRow("negative overhangs are none") << 100.0 << 130.0 << -2.0 << -2.0 << 99 << 131;
}

void TestAddOnLogic::changedColumns()
{
    QFETCH(qreal, start);
    QFETCH(qreal, end);
    QFETCH(qreal, leftOverhang);
    QFETCH(qreal, rightOverhang);
    const TextColumns columns = ChangedColumns(start, end, leftOverhang, rightOverhang);
    QTEST(columns.left, "left");
    QTEST(columns.right, "right");
}

int main(int argc, char** argv)
{
    // Rendering the icon to a pixmap needs a GUI application object; no widget is made, so
    // QGuiApplication is enough.
    QGuiApplication app(argc, argv);
    TestAddOnLogic test;
    return QTest::qExec(&test, argc, argv);
}

#include "test_addon_logic.moc"
