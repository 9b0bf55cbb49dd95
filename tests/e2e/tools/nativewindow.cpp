// A window of a native program on the session's own platform (Wayland when QT_QPA_PLATFORM says so):
// nativewindow TITLE APP_ID. The compositor names it by APP_ID; it stays until it is ended.
#include <QApplication>
#include <QLabel>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    const QStringList args = QApplication::arguments();
    if (args.size() < 3) {
        qWarning("usage: nativewindow TITLE APP_ID");
        return 2;
    }
    QGuiApplication::setDesktopFileName(args.at(2));
    QLabel window(args.at(1));
    window.setWindowTitle(args.at(1));
    window.resize(320, 200);
    window.show();
    return app.exec();
}
