#pragma once
// Finding the windows a test made the program open, by their kind.
#include <QApplication>
#include <QWidget>

namespace horalume {

// The last visible top-level window of kind T (QMessageBox, a dialog class ...), or null when none is open.
template <typename T>
T* VisibleWindowOf()
{
    T* found = nullptr;
    for (QWidget* window : QApplication::topLevelWidgets())
        if (auto* typed = qobject_cast<T*>(window); typed && typed->isVisible())
            found = typed;
    return found;
}

} // namespace horalume
