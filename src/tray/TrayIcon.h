#pragma once
#include <QIcon>
#include <QObject>
#include <QPointer>
#include <QSystemTrayIcon>

class QMenu;

namespace horalume {

// The one notification-area icon: image 1 while the clock runs, image 2 while it is stopped or suspended,
// with the matching tip. The tip may carry a second line (the next alarm) below the one of the state; it
// stays when the state changes. It only shows state and forwards the user's clicks.
class TrayIcon : public QObject {
    Q_OBJECT
public:
    enum class Image { Running = 1, Stopped = 2 };

    explicit TrayIcon(QObject* parent = nullptr);
    ~TrayIcon() override;

    void show(Image image, const QString& tip);
    void update(Image image, const QString& tip);
    void remove();
    bool isShown() const { return icon_ != nullptr; }
    // The second line of the tip; empty for none.
    void setSecondLine(const QString& line);
    // The line naming the second clock's zone, below the others; empty for none.
    void setZoneLine(const QString& line);
    Image image() const { return image_; }
    // The whole tip as the user reads it: the state's line, then the second line and the zone line when
    // there are.
    QString tip() const;
    QSystemTrayIcon* systemTrayIcon() const { return icon_; }
    // Hands the menu to a StatusNotifierItem host, which draws it itself (com.canonical.dbusmenu). Never
    // for the XEmbed tray: there Qt would pop the menu up by itself on every right click.
    void exportMenu(QMenu* menu);

    // The clock icons, drawn from the project's SVG files.
    static QIcon RunningIcon();
    static QIcon StoppedIcon();

signals:
    void activated(QSystemTrayIcon::ActivationReason reason);

private:
    QSystemTrayIcon* icon_ = nullptr;
    Image image_ = Image::Running;
    QString tip_;
    QString secondLine_;
    QString zoneLine_;
    QPointer<QMenu> exportedMenu_;
};

} // namespace horalume
