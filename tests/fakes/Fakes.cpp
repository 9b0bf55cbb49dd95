/*
 * Supplies the out-of-line behaviour of the platform fakes, which answer from fields the test sets
 * and record what the logic asked for. FakeWindowSystem follows the window last asked for facts
 * and every window whose title it wrote. It queues retitles and closes of those windows until
 * reportWindowChanges(), while focus moves reach the handler at once. Title writes keep the
 * window's own title in kept_. A give-back restores that title only while the window still shows
 * the last write. The clock, session, wallpaper and sound fakes work alone and share no state.
 */
#include "fakes/Fakes.h"

#include <QFile>
#include <QFileInfo>
#include <utility>

namespace horalume {

void FakeWindowSystem::moveFocus(WindowId w)
{
    active = w;
    if (handler)
        handler->activeWindowChanged();
}

void FakeWindowSystem::retitle(WindowId w, const QString& title, bool tooLong)
{
    if (!windows.contains(w))
        return;
    windows[w].title = title;
    windows[w].titleTooLong = tooLong;
    // An application retitling a window whose title was overwritten changes what a later give-back
    // restores.
    if (kept_.contains(w))
        kept_[w].own = title;
    // Only the followed window and written windows are queued, so a retitle of any other window is
    // never reported.
    if (w == followed_ || kept_.contains(w))
        retitled_.append(w);
}

void FakeWindowSystem::close(WindowId w)
{
    windows.remove(w);
    // Decided before kept_ and followed_ are cleared below, since both would forget the window.
    const bool followed = w == followed_ || kept_.contains(w);
    kept_.remove(w);
    if (w == followed_)
        followed_ = 0;
    if (active == w)
        active = 0;
    if (followed)
        closed_.append(w);
}

void FakeWindowSystem::reportWindowChanges()
{
    // Both queues are emptied even without a handler, so changes made while none is set are
    // dropped, not reported later.
    const QVector<WindowId> closed = std::exchange(closed_, {});
    const QVector<WindowId> retitled = std::exchange(retitled_, {});
    if (!handler)
        return;
    for (WindowId w : closed)
        handler->windowClosed(w);
    for (WindowId w : retitled) {
        // The title is read at report time. A window retitled twice before a report is reported
        // twice with its latest title. One closed since its retitle is skipped.
        if (windows.contains(w))
            handler->titleChanged(w, windows[w].titleTooLong ? QString() : windows[w].title, windows[w].titleTooLong);
    }
}

WindowId FakeWindowSystem::activeWindow()
{
    ++reads;
    return active;
}

WindowFacts FakeWindowSystem::facts(WindowId w)
{
    ++reads;
    if (!windows.contains(w))
        return {};
    // Asking for a window's facts makes it the followed window, whose retitles and closing are
    // reported from then on.
    followed_ = w;
    const Window& window = windows[w];
    return {window.className, window.titleTooLong ? QString() : window.title, window.neverStampedKind,
            window.titleTooLong};
}

void FakeWindowSystem::setTitle(WindowId w, const QString& t)
{
    log.append(QStringLiteral("set %1 %2").arg(w).arg(t));
    if (!windows.contains(w))
        return;
    // Only the first write keeps the application's title. A second write just moves lastWritten,
    // so a give-back still returns the original.
    if (!kept_.contains(w))
        kept_[w].own = windows[w].title;
    kept_[w].lastWritten = t;
    windows[w].title = t;
}

void FakeWindowSystem::giveTitleBack(WindowId w)
{
    log.append(QStringLiteral("back %1").arg(w));
    // If the application retitled the window since the last write, its title stays. Either way the
    // window is no longer kept.
    if (windows.contains(w) && kept_.contains(w) && windows[w].title == kept_[w].lastWritten)
        windows[w].title = kept_[w].own;
    kept_.remove(w);
    if (followed_ == w)
        followed_ = 0;
}

QDateTime FakeSystemInfo::currentUtcDateTime()
{
    // A clock in a time zone of its own knows its instant, also across a change of the zone's offset.
    if (local.timeSpec() == Qt::TimeZone)
        return local.toUTC();
    // Example: local 12:00 with utcOffsetSeconds 3600 gives 11:00. The shifted date and time are
    // relabelled as UTC, not converted.
    const QDateTime shifted = local.addSecs(-utcOffsetSeconds);
    return QDateTime(shifted.date(), shifted.time(), Qt::UTC);
}

void FakeSystemInfo::sleep(int ms)
{
    sleeps.append(ms);
    // A blocking pause moves both the wall and monotonic clocks, as time passing would.
    advance(ms);
}

bool FakeSessionControl::answer(bool accepted, const QString& reason)
{
    if (pending.isEmpty())
        return false;
    // Answers go oldest first. The handler is taken out before it runs, so it may queue a new
    // command.
    const ExitAnswerHandler done = pending.takeFirst();
    done({accepted, reason});
    return true;
}

WallpaperResult FakeWallpaper::pieceUnder(const QRect& area)
{
    asked.append(area);
    if (root.isNull())
        return error;
    // Example: area (-10, -10, 20 x 20) over a 100 x 100 root gives visible (0, 0, 10 x 10) and
    // offset (10, 10) from the area's corner.
    const QRect visible = area.intersected(root.rect());
    if (visible.isEmpty())
        return WallpaperError::OutsideWallpaper;
    return WallpaperPiece{root.copy(visible), visible.topLeft() - area.topLeft()};
}

bool FakeSound::isSoundFile(const QString& path)
{
    QFile file(path);
    if (!QFileInfo(path).isFile() || !file.open(QIODevice::ReadOnly))
        return false;
    // Only four bytes are compared, so a shorter file matches no header.
    const QByteArray start = file.read(4);
    return start == "RIFF" || start == "fLaC" || start == "OggS";
}

} // namespace horalume
