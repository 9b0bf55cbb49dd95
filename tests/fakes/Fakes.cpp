#include "Fakes.h"

namespace horalume {

void FakeWindowSystem::setTitle(WindowId w, const QString& t)
{
    log.append(QStringLiteral("set %1 %2").arg(w).arg(t));
    if (windows.contains(w))
        windows[w].title = t;
}

void FakeWindowSystem::giveTitleBack(WindowId w, const QString& t)
{
    log.append(QStringLiteral("back %1 %2").arg(w).arg(t));
    if (windows.contains(w))
        windows[w].title = t;
}

QDateTime FakeSystemInfo::currentUtcDateTime()
{
    const QDateTime shifted = local.addSecs(-utcOffsetSeconds);
    return QDateTime(shifted.date(), shifted.time(), Qt::UTC);
}

void FakeSystemInfo::sleep(int ms)
{
    sleeps.append(ms);
    advance(ms);
}

bool FakeSessionControl::answer(bool accepted, const QString& reason)
{
    if (pending.isEmpty())
        return false;
    const ExitAnswerHandler done = pending.takeFirst();
    done({accepted, reason});
    return true;
}

WallpaperResult FakeWallpaper::pieceUnder(const QRect& area)
{
    asked.append(area);
    if (root.isNull())
        return error;
    const QRect visible = area.intersected(root.rect());
    if (visible.isEmpty())
        return WallpaperError::OutsideWallpaper;
    return WallpaperPiece{root.copy(visible), visible.topLeft() - area.topLeft()};
}

} // namespace horalume
