#pragma once
#include <QObject>
#include <QPointer>

class QAction;
class QMenu;
class QPoint;

namespace horalume {

class AddOnDialogs;
class ClockWindow;

// The desktop clock's popup menu `mnuPopUp` and its commands (objectName `frmInvisible`). Made when the
// menu is first wanted, it ticks the current position then; every command but Exit discards it again, so
// the next menu shows the position of that moment.
class ClockMenu final : public QObject {
    Q_OBJECT
public:
    // Menu item indexes of `mnuPopUpItem`; the position items `mnuPositionItem` are numbered 2, 4 ... 18.
    enum Item { About = 1, Separator1 = 2, ChangeFont = 3, ChangeFontColor = 4, Position = 5, Separator2 = 6, Exit = 7 };
    // "Time zone...", shown after the Position submenu.
    static constexpr int TimeZone = 9;

    ClockMenu(ClockWindow& window, AddOnDialogs& dialogs);
    ~ClockMenu() override;

    QMenu* popUpMenu() const;
    QAction* popUpItem(int index) const;
    QAction* positionItem(int index) const;
    // The submenu of monitors (`mnuMonitor`) and its items (`mnuMonitorItem`), found by the monitor name
    // they store: empty for "Primary".
    QMenu* monitorMenu() const;
    QAction* monitorItem(const QString& name) const;

    void popup(const QPoint& globalPos);

    void popupMenuItemChosen(int index);
    void positionItemChosen(int index);
    // Keeps the clock on the monitor of that name (empty: the primary one) and places it there.
    void monitorItemChosen(const QString& name);

private:
    void changeFont();
    void changeFontColor();
    void chooseTimeZone();
    void addMonitorMenu();
    void fillMonitorMenu();
    // Has the window drop this menu once the running command has returned.
    void discard();
    static bool endedMeanwhile(const QPointer<ClockMenu>& self);

    ClockWindow& window_;
    AddOnDialogs& dialogs_;
    QPointer<QMenu> mnuPopUp_;
};

} // namespace horalume
