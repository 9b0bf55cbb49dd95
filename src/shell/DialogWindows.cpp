#include "DialogWindows.h"

#include "ShellGeometry.h"
#include "platform/desktop/DesktopWindowHints.h"

#include <QGroupBox>
#include <QGuiApplication>
#include <QLabel>
#include <QScreen>
#include <QWidget>

namespace horalume {

QRect ScreenRect(QWidget* window)
{
    QScreen* screen = window->screen() ? window->screen() : QGuiApplication::primaryScreen();
    return screen ? screen->geometry() : QRect(0, 0, 1024, 768);
}

void CentreOnScreen(QWidget* window)
{
    window->move(CentredTopLeft(ScreenRect(window), window->frameGeometry().size()));
}

void ShowOffTaskbar(QWidget* window)
{
    KeepOffTaskbar(window);
    window->show();
}

void ColourFrameCaption(QGroupBox* frame, const QColor& colour)
{
    // The caption is drawn in the frame's text colour, which its children would inherit: they get the
    // colour the frame had before.
    const QColor inherited = frame->palette().color(QPalette::WindowText);
    QPalette palette = frame->palette();
    palette.setColor(QPalette::WindowText, colour);
    frame->setPalette(palette);
    for (QWidget* child : frame->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        QPalette own = child->palette();
        own.setColor(QPalette::WindowText, inherited);
        child->setPalette(own);
    }
}

} // namespace horalume
