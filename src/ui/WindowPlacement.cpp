#include "ui/WindowPlacement.h"

#include "ui/Monitors.h"
#include "ui/WindowHints.h"

#include <QEvent>
#include <QGuiApplication>
#include <QScreen>
#include <QTimer>
#include <QWidget>

#include <cmath>

namespace horalume {

QPoint CentredTopLeft(const QRect& screen, const QSize& window)
{
    return {screen.left() + (screen.width() - window.width()) / 2,
            screen.top() + (screen.height() - window.height()) / 2};
}

QPoint WindowCentre(const QRect& outer)
{
    const double x = outer.left() + outer.width() / 2.0;
    const double y = outer.top() + outer.height() / 2.0;
    return {static_cast<int>(std::nearbyint(x)), static_cast<int>(std::nearbyint(y))};
}

QRect ScreenRect(QWidget* window)
{
    // A window shown already stays on its monitor. One that opens goes where the user is looking, which
    // on a desktop of several monitors is not necessarily the primary one.
    if (window && window->isVisible()) {
        if (const auto holding = MonitorOfRect(CurrentMonitors(), window->frameGeometry()))
            return holding->geometry;
    }
    return OpeningMonitor().geometry;
}

namespace {


// Centres the window once more as soon as its frame is known, then goes. The frame comes with the window
// manager's answer to the mapping, and the window hears of it by no event of its own, so it is looked for
// on every move and resize and a few times a second for a while.
class FrameWatcher : public QObject {
public:
    FrameWatcher(QWidget* window, WindowPlace place)
        : QObject(window)
        , window_(window)
        , place_(std::move(place))
    {
        window->installEventFilter(this);
        timer_.setInterval(50);
        connect(&timer_, &QTimer::timeout, this, [this] {
            if (++polls_ > MaxPolls)
                finish();
            else
                check();
        });
        timer_.start();
    }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == window_ && (event->type() == QEvent::Move || event->type() == QEvent::Resize))
            check();
        return false;
    }

private:
    static constexpr int MaxPolls = 60;

    void check()
    {
        if (window_->frameGeometry().size() == window_->size())
            return;
        window_->move(place_(window_->frameGeometry().size()));
        finish();
    }

    void finish()
    {
        timer_.stop();
        window_->removeEventFilter(this);
        deleteLater();
    }

    QWidget* window_;
    WindowPlace place_;
    QTimer timer_;
    int polls_ = 0;
};

} // namespace

void CentreOnScreen(QWidget* window)
{
    window->move(CentredTopLeft(ScreenRect(window), window->frameGeometry().size()));
}

void ShowPlaced(QWidget* window, const WindowPlace& place)
{
    if (!window || !place)
        return;
    window->move(place(window->size()));
    window->show();
    if (window->frameGeometry().size() != window->size())
        window->move(place(window->frameGeometry().size()));
    else
        new FrameWatcher(window, place);
    window->raise();
    window->activateWindow();
}

void ShowCentred(QWidget* window)
{
    if (!window)
        return;
    // The monitor is chosen once: the second placing, when the frame is known, stays on it even if the
    // pointer has moved on meanwhile.
    const QRect screen = ScreenRect(window);
    ShowPlaced(window, [screen](QSize outer) { return CentredTopLeft(screen, outer); });
}

void ShowOffTaskbar(QWidget* window)
{
    KeepOffTaskbar(window);
    window->show();
}

bool ForceForeground(QWidget* window)
{
    if (!window)
        return false;
    if (window->isActiveWindow())
        return true;
    if (window->isMinimized())
        window->showNormal();
    window->raise();
    window->activateWindow();
    return true;
}

} // namespace horalume
