/*
 * Passes each window-hint request and question on to the one OwnWindowHints object set by
 * UseOwnWindowHints; while none is set, requests do nothing and questions answer false.
 */
#include "ui/WindowHints.h"

#include "platform/OwnWindowHints.h"

#include <QWidget>

namespace horalume {

namespace {

OwnWindowHints* hintsInUse = nullptr;

} // namespace

void UseOwnWindowHints(OwnWindowHints* hints)
{
    hintsInUse = hints;
}

bool CompositingManagerRunning()
{
    return hintsInUse && hintsInUse->compositingManagerRunning();
}

bool WindowManagerManagesEveryWindowAlike()
{
    return hintsInUse && hintsInUse->windowManagerManagesEveryWindowAlike();
}

void KeepOffTaskbar(QWindow* window)
{
    if (hintsInUse && window)
        hintsInUse->keepOffTaskbar(window);
}

void KeepOffTaskbar(QWidget* window)
{
    if (!window || window->isVisible())
        return;
    // winId() makes the native window if the widget has none, so windowHandle() below is not null.
    window->winId();
    KeepOffTaskbar(window->windowHandle());
}

void KeepOnEveryWorkspace(QWindow* window)
{
    if (hintsInUse && window)
        hintsInUse->keepOnEveryWorkspace(window);
}

} // namespace horalume
