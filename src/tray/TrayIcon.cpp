/*
 * Wraps one QSystemTrayIcon that exists only between show and remove. The image, tip lines and
 * exported menu are kept in members, so they can be set before the icon exists and are applied
 * when show creates it. Activations are passed on as the class's own activated signal.
 */
#include "tray/TrayIcon.h"

#include "ui/RenderedIcon.h"

#include <QMenu>

namespace horalume {

TrayIcon::TrayIcon(QObject* parent) : QObject(parent) {}

TrayIcon::~TrayIcon()
{
    remove();
}

QIcon TrayIcon::RunningIcon()
{
    // Rendered once, on the first call, and reused afterwards.
    static const QIcon icon = RenderedIcon(QStringLiteral(":/icons/horlum-running"));
    return icon;
}

QIcon TrayIcon::StoppedIcon()
{
    static const QIcon icon = RenderedIcon(QStringLiteral(":/icons/horlum-stopped"));
    return icon;
}

void TrayIcon::show(Image image, const QString& tip)
{
    if (!icon_) {
        icon_ = new QSystemTrayIcon(this);
        icon_->setObjectName(QStringLiteral("TrayIconData"));
        connect(icon_, &QSystemTrayIcon::activated, this, &TrayIcon::activated);
        // A menu exported before show is attached now.
        if (exportedMenu_)
            icon_->setContextMenu(exportedMenu_);
    }
    update(image, tip);
    icon_->show();
}

void TrayIcon::update(Image image, const QString& tip)
{
    image_ = image;
    tip_ = tip;
    // Without an icon only the stored values change; show applies them later.
    if (!icon_)
        return;
    icon_->setIcon(image == Image::Running ? RunningIcon() : StoppedIcon());
    icon_->setToolTip(this->tip());
}

void TrayIcon::exportMenu(QMenu* menu)
{
    exportedMenu_ = menu;
    if (icon_)
        icon_->setContextMenu(menu);
}

void TrayIcon::setSecondLine(const QString& line)
{
    secondLine_ = line;
    if (icon_)
        icon_->setToolTip(tip());
}

void TrayIcon::setZoneLine(const QString& line)
{
    zoneLine_ = line;
    if (icon_)
        icon_->setToolTip(tip());
}

QString TrayIcon::tip() const
{
    QString text = tip_;
    // E.g. tip "Running", an empty second line and zone line "UTC" give "Running\nUTC".
    for (const QString* line : {&secondLine_, &zoneLine_})
        if (!line->isEmpty())
            text += QLatin1Char('\n') + *line;
    return text;
}

void TrayIcon::remove()
{
    if (!icon_)
        return;
    // icon_ is reset after deletion, so isShown turns false and a later show makes a new icon.
    icon_->hide();
    delete icon_;
    icon_ = nullptr;
}

} // namespace horalume

#include "moc_TrayIcon.cpp"
