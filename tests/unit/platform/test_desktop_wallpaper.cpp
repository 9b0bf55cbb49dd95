// The wallpaper under a desktop clock, without an X server: the server's pixel layouts read into images,
// and a piece of wallpaper put into a window's background.
#include "addons/ClockBackground.h"
#include "platform/DesktopWallpaper.h"
#include "platform/x11/ZPixmapImage.h"

#include <QtTest>

using namespace horalume;

Q_DECLARE_METATYPE(horalume::PixelLayout)

namespace {

const PixelLayout Rgb24{24, 32, 0xFF0000u, 0xFF00u, 0xFFu, true};

// Two pixels a row, rows padded to whole 32-bit units as the server pads them.
QByteArray pixels32(const QList<quint32>& values)
{
    QByteArray bytes;
    for (quint32 v : values)
        bytes.append(reinterpret_cast<const char*>(&v), 4);
    return bytes;
}

QByteArray pixels16(const QList<quint16>& rows, int perRow)
{
    QByteArray bytes;
    for (qsizetype i = 0; i < rows.size(); ++i) {
        bytes.append(reinterpret_cast<const char*>(&rows[i]), 2);
        if ((i + 1) % perRow == 0 && (perRow * 2) % 4)
            bytes.append(QByteArray(4 - (perRow * 2) % 4, '\0'));
    }
    return bytes;
}

} // namespace

class TestDesktopWallpaper : public QObject {
    Q_OBJECT
private slots:
    void imageFromZPixmap_data();
    void imageFromZPixmap();
    void refusedLayouts_data();
    void refusedLayouts();
    void composeBackground();
};

void TestDesktopWallpaper::imageFromZPixmap_data()
{
    QTest::addColumn<QByteArray>("data");
    QTest::addColumn<PixelLayout>("layout");
    QTest::addColumn<QColor>("topLeft");
    QTest::addColumn<QColor>("bottomRight");
    // 2 x 2 pixels.
    QTest::newRow("24-bit RGB") << pixels32({0x00112233u, 0, 0, 0x00AABBCCu}) << Rgb24 << QColor(0x11, 0x22, 0x33)
                                << QColor(0xAA, 0xBB, 0xCC);
    QTest::newRow("32-bit depth, top byte ignored")
        << pixels32({0xFF112233u, 0, 0, 0x7FAABBCCu}) << PixelLayout{32, 32, 0xFF0000u, 0xFF00u, 0xFFu, true}
        << QColor(0x11, 0x22, 0x33) << QColor(0xAA, 0xBB, 0xCC);
    QTest::newRow("BGR order") << pixels32({0x00112233u, 0, 0, 0x00AABBCCu})
                               << PixelLayout{24, 32, 0xFFu, 0xFF00u, 0xFF0000u, true} << QColor(0x33, 0x22, 0x11)
                               << QColor(0xCC, 0xBB, 0xAA);
    // Pure red and pure blue in 5-6-5, rows of two pixels padded to four bytes (no padding needed).
    QTest::newRow("16-bit 5-6-5") << pixels16({0xF800u, 0, 0, 0x001Fu}, 2)
                                  << PixelLayout{16, 16, 0xF800u, 0x07E0u, 0x001Fu, true} << QColor(255, 0, 0)
                                  << QColor(0, 0, 255);
}

void TestDesktopWallpaper::imageFromZPixmap()
{
    QFETCH(QByteArray, data);
    QFETCH(PixelLayout, layout);
    const auto image = ImageFromZPixmap(reinterpret_cast<const uchar*>(data.constData()), data.size(), 2, 2, layout);
    QVERIFY(image);
    QCOMPARE(image->size(), QSize(2, 2));
    QCOMPARE(image->format(), QImage::Format_RGB32);
    QTEST(image->pixelColor(0, 0), "topLeft");
    QTEST(image->pixelColor(1, 1), "bottomRight");
    // A copy of its own: the reply it came from is freed right after.
    data.fill('\0');
    QTEST(image->pixelColor(0, 0), "topLeft");
}

void TestDesktopWallpaper::refusedLayouts_data()
{
    QTest::addColumn<PixelLayout>("layout");
    QTest::addColumn<int>("length");
    QTest::newRow("data too short for the size") << Rgb24 << 15;
    QTest::newRow("24 bits packed in three bytes") << PixelLayout{24, 24, 0xFF0000u, 0xFF00u, 0xFFu, true} << 16;
    QTest::newRow("8-bit colour map") << PixelLayout{8, 8, 0, 0, 0, true} << 16;
    QTest::newRow("byte order other than the machine's")
        << PixelLayout{24, 32, 0xFF0000u, 0xFF00u, 0xFFu, QSysInfo::ByteOrder != QSysInfo::LittleEndian} << 16;
    QTest::newRow("10 bits a colour") << PixelLayout{30, 32, 0x3FF00000u, 0xFFC00u, 0x3FFu, true} << 16;
}

void TestDesktopWallpaper::refusedLayouts()
{
    QFETCH(PixelLayout, layout);
    QFETCH(int, length);
    const QByteArray data(16, '\x7F');
    QVERIFY(!ImageFromZPixmap(reinterpret_cast<const uchar*>(data.constData()), length, 2, 2, layout));
}

void TestDesktopWallpaper::composeBackground()
{
    // The wallpaper reaches into the window's left 3 x 2 pixels only.
    QImage piece(3, 2, QImage::Format_RGB32);
    piece.fill(QColor(10, 20, 30));
    const QImage background = ComposeBackground(QSize(5, 4), WallpaperPiece{piece, QPoint(0, 2)}, QColor(200, 200, 200));
    QCOMPARE(background.size(), QSize(5, 4));
    QCOMPARE(background.pixelColor(0, 2), QColor(10, 20, 30));
    QCOMPARE(background.pixelColor(2, 3), QColor(10, 20, 30));
    QCOMPARE(background.pixelColor(0, 1), QColor(200, 200, 200));
    QCOMPARE(background.pixelColor(3, 2), QColor(200, 200, 200));
    QCOMPARE(background.pixelColor(4, 3), QColor(200, 200, 200));
}

QTEST_MAIN(TestDesktopWallpaper)
#include "test_desktop_wallpaper.moc"
