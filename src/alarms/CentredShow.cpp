#include "CentredShow.h"

#include <QEvent>
#include <QGuiApplication>
#include <QScreen>
#include <QTimer>
#include <QWidget>

namespace horalume {

namespace {

void CentreBy(QWidget* window, QSize outer)
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen)
        return;
    const QRect area = screen->geometry();
    window->move(area.left() + area.width() / 2 - outer.width() / 2,
                 area.top() + area.height() / 2 - outer.height() / 2);
}

// Centres the window once more as soon as its frame is known, then goes. The frame comes with the window
// manager's answer to the mapping, and the window hears of it by no event of its own, so it is looked for
// on every move and resize and a few times a second for a while.
class FrameWatcher : public QObject {
public:
    explicit FrameWatcher(QWidget* window)
        : QObject(window)
        , window_(window)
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
        CentreBy(window_, window_->frameGeometry().size());
        finish();
    }

    void finish()
    {
        timer_.stop();
        window_->removeEventFilter(this);
        deleteLater();
    }

    QWidget* window_;
    QTimer timer_;
    int polls_ = 0;
};

} // namespace

void ShowCentred(QWidget* window)
{
    if (!window)
        return;
    CentreBy(window, window->size());
    window->show();
    if (window->frameGeometry().size() != window->size())
        CentreBy(window, window->frameGeometry().size());
    else
        new FrameWatcher(window);
    window->raise();
    window->activateWindow();
}

} // namespace horalume
