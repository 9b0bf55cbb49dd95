#include "ui/SuiteWindowRules.h"

#include "ui/WindowHints.h"

#include <QApplication>
#include <QEvent>
#include <QIcon>
#include <QWidget>
#include <QWindow>

namespace horalume {

SuiteWindowRules::SuiteWindowRules(QObject* parent)
    : QObject(parent)
{
}

bool SuiteWindowRules::eventFilter(QObject* watched, QEvent* event)
{
    // The show event comes after the native window is made and before it is mapped: the one moment the
    // window manager still reads the mark with the mapping. Popup menus and tool tips have no taskbar
    // button to lose.
    if (event->type() == QEvent::Show && watched->isWidgetType()) {
        auto* widget = static_cast<QWidget*>(watched);
        const Qt::WindowType type = widget->windowType();
        if (widget->isWindow() && (type == Qt::Window || type == Qt::Dialog || type == Qt::Sheet)
            && !widget->property(KeepsTaskbarButton).toBool())
            KeepOffTaskbar(widget->windowHandle());
    }
    return QObject::eventFilter(watched, event);
}

void InstallSuiteWindowRules(QApplication& app, const QIcon& icon)
{
    QApplication::setWindowIcon(icon);
    app.installEventFilter(new SuiteWindowRules(&app));
}

} // namespace horalume

#include "moc_SuiteWindowRules.cpp"
