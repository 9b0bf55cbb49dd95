#pragma once
#include "platform/DesktopWallpaper.h"

#include <QAbstractNativeEventFilter>

#include <memory>

namespace horalume {

// The wallpaper that window managers and wallpaper setters without a compositor publish on the root
// window: the pixmap named by _XROOTPMAP_ID (else ESETROOT_PMAP_ID). Read on Qt's own X connection; a
// change of either property is followed through Qt's event stream and reported as changed(). A pixmap
// that has been freed meanwhile is an error value, never a crash. Off X11 there is no wallpaper.
class RootPixmapWallpaper final : public DesktopWallpaper, public QAbstractNativeEventFilter {
    Q_OBJECT
public:
    explicit RootPixmapWallpaper(QObject* parent = nullptr);
    ~RootPixmapWallpaper() override;

    WallpaperResult pieceUnder(const QRect& area) override;

    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr* result) override;

private:
    struct Connection;
    std::unique_ptr<Connection> x_; // none off X11
};

} // namespace horalume
