#include "CentredShow.h"

#include <QEvent>
#include <QGuiApplication>
#include <QScreen>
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

// Centres the window once more when the first move or resize shows its frame, then goes.
class FrameWatcher : public QObject {
public:
    explicit FrameWatcher(QWidget* window)
        : QObject(window)
        , window_(window)
    {
        window->installEventFilter(this);
    }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == window_ && (event->type() == QEvent::Move || event->type() == QEvent::Resize)
            && window_->frameGeometry().size() != window_->size()) {
            window_->removeEventFilter(this);
            CentreBy(window_, window_->frameGeometry().size());
            deleteLater();
        }
        return false;
    }

private:
    QWidget* window_;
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
