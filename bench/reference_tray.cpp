// The memory reference for the tray program: the least a Qt 6 Widgets program with a tray icon and two
// timers costs. An icon drawn with QPainter, a one-second timer that formats the time and a half-second
// timer that compares it, and nothing else. bench/bench_horlum.py sets Horlum's resident memory beside it.
#include <QApplication>
#include <QIcon>
#include <QPainter>
#include <QPixmap>
#include <QSystemTrayIcon>
#include <QTime>
#include <QTimer>

namespace {

QIcon DrawnIcon()
{
    QPixmap pixmap(32, 32);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(Qt::darkBlue, 2));
    painter.setBrush(Qt::white);
    painter.drawEllipse(QRectF(2, 2, 28, 28));
    painter.drawLine(QPointF(16, 16), QPointF(16, 7));
    painter.drawLine(QPointF(16, 16), QPointF(23, 16));
    painter.end();
    return QIcon(pixmap);
}

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("reference_tray"));
    QApplication::setQuitOnLastWindowClosed(false);

    QSystemTrayIcon tray(DrawnIcon());
    tray.setToolTip(QStringLiteral("reference"));
    tray.show();

    QString text;
    int matches = 0;
    QTimer everySecond;
    QObject::connect(&everySecond, &QTimer::timeout, [&] { text = QTime::currentTime().toString(u"hh:mm:ss"); });
    everySecond.start(1000);
    QTimer everyHalfSecond;
    QObject::connect(&everyHalfSecond, &QTimer::timeout, [&] {
        if (text == QLatin1String("07:30:00"))
            ++matches;
    });
    everyHalfSecond.start(500);

    return app.exec();
}
