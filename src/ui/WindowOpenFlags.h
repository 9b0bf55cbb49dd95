#pragma once
#include <QList>
#include <QDialog>
#include <QObject>
#include <QPointer>
#include <QWidget>
#include <array>
#include <functional>

namespace horalume {

// Which of the program's own windows is open. While any is, the tray icon opens nothing and only brings
// the cursor back to that window. A window registers when it opens and unregisters when it closes; a
// window that is destroyed without unregistering drops out by itself, so a vanished window never leaves
// the tray stuck. Several windows may share a flag (alarm popups of two alarms): the flag stays set while
// any of them is open, and the tray goes to the one registered last.
class WindowOpenFlags : public QObject {
    Q_OBJECT
public:
    enum Flag {
        frmAboutOpen,
        frmAlarmOpen,
        frmCalendarOpen,
        frmClassOpen,
        frmNervOpen,
        frmOwnerOpen,
        frmPersOpen,
        frmPrefsOpen,
    };
    static constexpr int FlagCount = 8;

    explicit WindowOpenFlags(QObject* parent = nullptr);

    // The window is open. A null window sets the flag with nowhere for the cursor to go.
    void setOpen(Flag flag, QWidget* window);
    // That window has closed; the flag clears when none of its windows is left.
    void setClosed(Flag flag, QWidget* window);
    // A dialog holds the flag from now until it finishes (OK, Cancel, Esc, close box) or is destroyed.
    void holdWhileOpen(Flag flag, QDialog* dialog);
    // Clears the flag, whatever windows it held.
    void setClosed(Flag flag);
    // For windows that keep their own record of being open (the alarm popups): the flag is also set while
    // source gives a window, and the tray goes to that window when none is registered here. changed() is
    // not emitted for what the source reports.
    void setSource(Flag flag, std::function<QWidget*()> source);

    bool isOpen(Flag flag) const;
    bool anyOpen() const;
    // The window registered last and still loaded, null when none.
    QWidget* window(Flag flag) const;

    // The flag as the program's 16-bit truth value: -1 while set, 0 otherwise.
    qint16 value(Flag flag) const { return isOpen(flag) ? -1 : 0; }

signals:
    void changed(horalume::WindowOpenFlags::Flag flag, bool open);

private:
    struct Entry {
        bool withoutWindow = false;
        QList<QPointer<QWidget>> windows;
        std::function<QWidget*()> source;
    };
    bool registeredOpen(Flag flag) const;
    void prune(Flag flag);
    void report(Flag flag);

    std::array<Entry, FlagCount> entries_{};
    std::array<bool, FlagCount> reported_{};
};

} // namespace horalume
