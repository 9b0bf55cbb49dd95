/*
 * Manages the program's tray icon. The system tray icon is created on the first show and switched
 * between the running and stopped pictures, each with a tooltip. It is removed on request or when
 * the object is destroyed. Activations of the icon are passed on through TrayIcon's activated
 * signal.
 */
#include "TrayIcon.h"

#include <QPainter>
#include <QPixmap>
#include <QSvgRenderer>

namespace horalume {

namespace {

// Renders the SVG at the sizes trays ask for, so no image-format plugin is needed at run time.
QIcon iconFromSvg(const QString& resource)
{
    QIcon icon;
    QSvgRenderer renderer(resource);
    for (int size : {16, 22, 24, 32, 48, 64, 128}) {
        QPixmap pixmap(size, size);
        pixmap.fill(Qt::transparent);
        QPainter painter(&pixmap);
        renderer.render(&painter);
        painter.end();
        icon.addPixmap(pixmap);
    }
    return icon;
}

} // namespace

TrayIcon::TrayIcon(QObject* parent) : QObject(parent) {}

TrayIcon::~TrayIcon()
{
    remove();
}

QIcon TrayIcon::RunningIcon()
{
    // Rendered once, on the first call, and reused after that.
    static const QIcon icon = iconFromSvg(QStringLiteral(":/icons/horlum-running.svg"));
    return icon;
}

QIcon TrayIcon::StoppedIcon()
{
    static const QIcon icon = iconFromSvg(QStringLiteral(":/icons/horlum-stopped.svg"));
    return icon;
}

void TrayIcon::show(Image image, const QString& tip)
{
    // Created only on the first show; later shows reuse the same icon and its connection.
    if (!icon_) {
        icon_ = new QSystemTrayIcon(this);
        icon_->setObjectName(QStringLiteral("TrayIconData"));
        connect(icon_, &QSystemTrayIcon::activated, this, &TrayIcon::activated);
    }
    update(image, tip);
    icon_->show();
}

void TrayIcon::update(Image image, const QString& tip)
{
    // The image and the tip are stored even while no icon exists.
    image_ = image;
    tip_ = tip;
    if (!icon_)
        return;
    icon_->setIcon(image == Image::Running ? RunningIcon() : StoppedIcon());
    icon_->setToolTip(tip);
}

void TrayIcon::remove()
{
    if (!icon_)
        return;
    // Hidden before it is deleted. A second call finds no icon and returns, so the destructor can
    // call this after an explicit remove.
    icon_->hide();
    delete icon_;
    icon_ = nullptr;
}

} // namespace horalume
