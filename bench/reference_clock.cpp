// The reference for bench_addon_memory.py: the least a Qt 6 program needs to show the date and time in
// a borderless window and redraw it once a second. Written here, so the desktop clock is measured against
// plain Qt rather than against anything of ours.
#include <QApplication>
#include <QDateTime>
#include <QLabel>
#include <QTimer>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QLabel label;
    label.setWindowFlags(Qt::Window | Qt::FramelessWindowHint);
    label.setWindowTitle(QStringLiteral("ReferenceClock"));
    QFont font(QStringLiteral("DejaVu Sans"), 36, QFont::Bold);
    label.setFont(font);
    auto show = [&label] { label.setText(QDateTime::currentDateTime().toString(QStringLiteral("dd.MM.yyyy - hh:mm:ss"))); };
    show();
    label.adjustSize();
    label.move(100, 100);
    label.show();
    QTimer timer;
    QObject::connect(&timer, &QTimer::timeout, show);
    timer.start(1000);
    return app.exec();
}
