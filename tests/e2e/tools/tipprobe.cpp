// Shows a text as a tool tip at a screen position until it is ended, drawn the way every Qt tool tip of
// the programs is drawn (the tray icon's tip among them), so a test can compare the two pictures.
//
//   tipprobe TEXT X Y
#include <QApplication>
#include <QPoint>
#include <QTimer>
#include <QToolTip>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    if (argc != 4)
        return 2;
    const QString text = QString::fromUtf8(argv[1]);
    const QPoint at(QByteArray(argv[2]).toInt(), QByteArray(argv[3]).toInt());
    // Tool tips hide themselves after some seconds: show it again while the test looks.
    QTimer again;
    QObject::connect(&again, &QTimer::timeout, [&] { QToolTip::showText(at, text, nullptr, {}, 60000); });
    again.start(1000);
    QTimer::singleShot(0, [&] { QToolTip::showText(at, text, nullptr, {}, 60000); });
    return app.exec();
}
