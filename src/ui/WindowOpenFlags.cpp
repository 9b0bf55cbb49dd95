/*
 * Keeps for each flag a list of guarded window pointers, a mark for a flag set without a window,
 * and an optional source. Every change ends in report, which emits changed only when the
 * registered state differs from the last one reported, so what a source gives never emits.
 */
#include "ui/WindowOpenFlags.h"

namespace horalume {

WindowOpenFlags::WindowOpenFlags(QObject* parent) : QObject(parent) {}

void WindowOpenFlags::setOpen(Flag flag, QWidget* window)
{
    Entry& entry = entries_[flag];
    if (!window) {
        entry.withoutWindow = true;
    } else {
        // Removing first keeps one copy of the window and moves a window registered again to the
        // end, where window() looks first.
        entry.windows.removeAll(window);
        entry.windows.append(window);
        // A widget announces its destruction before its guarded pointers read null, so drop it by address.
        connect(window, &QObject::destroyed, this, [this, flag](QObject* gone) {
            entries_[flag].windows.removeIf([gone](const QPointer<QWidget>& w) { return w.isNull() || w.data() == gone; });
            report(flag);
        });
    }
    report(flag);
}

void WindowOpenFlags::setClosed(Flag flag, QWidget* window)
{
    Entry& entry = entries_[flag];
    if (!window)
        entry.withoutWindow = false;
    else
        entry.windows.removeAll(window);
    // Drops entries whose widget is already gone, so the list does not grow with dead pointers.
    prune(flag);
    report(flag);
}

void WindowOpenFlags::holdWhileOpen(Flag flag, QDialog* dialog)
{
    setOpen(flag, dialog);
    connect(dialog, &QDialog::finished, this, [this, flag, dialog] { setClosed(flag, dialog); });
}

void WindowOpenFlags::setClosed(Flag flag)
{
    Entry& entry = entries_[flag];
    entry.withoutWindow = false;
    entry.windows.clear();
    report(flag);
}

void WindowOpenFlags::setSource(Flag flag, std::function<QWidget*()> source)
{
    entries_[flag].source = std::move(source);
}

bool WindowOpenFlags::registeredOpen(Flag flag) const
{
    const Entry& entry = entries_[flag];
    if (entry.withoutWindow)
        return true;
    for (const QPointer<QWidget>& window : entry.windows)
        if (window)
            return true;
    return false;
}

bool WindowOpenFlags::isOpen(Flag flag) const
{
    const Entry& entry = entries_[flag];
    return registeredOpen(flag) || (entry.source && entry.source() != nullptr);
}

bool WindowOpenFlags::anyOpen() const
{
    for (int flag = 0; flag < FlagCount; ++flag)
        if (isOpen(Flag(flag)))
            return true;
    return false;
}

QWidget* WindowOpenFlags::window(Flag flag) const
{
    const Entry& entry = entries_[flag];
    // Searched from the end, so the window registered last and still alive wins; the source is
    // asked only when none is.
    for (auto it = entry.windows.crbegin(); it != entry.windows.crend(); ++it)
        if (*it)
            return it->data();
    return entry.source ? entry.source() : nullptr;
}

void WindowOpenFlags::prune(Flag flag)
{
    entries_[flag].windows.removeAll(QPointer<QWidget>());
}

void WindowOpenFlags::report(Flag flag)
{
    const bool now = registeredOpen(flag);
    // reported_ starts all false, so the first setOpen of a flag emits true, and a setClosed of a
    // flag never set emits nothing.
    if (now == reported_[flag])
        return;
    reported_[flag] = now;
    emit changed(flag, now);
}

} // namespace horalume

#include "moc_WindowOpenFlags.cpp"
