#pragma once
#include <QObject>
#include <QPointer>

class QAction;
class QMenu;
class QPoint;

namespace horalume {

class AddOnDialogs;
class ClockWindow;

// `frmInvisible`: holds the clock's popup menu `mnuPopUp` and runs its commands. Loaded when the menu is
// first wanted, it ticks the current position when it loads; every command but Exit unloads it again, so
// the next menu shows the position of that moment.
class ClockMenu final : public QObject {
    Q_OBJECT
public:
    // Menu item indexes of `mnuPopUpItem`; the position items `mnuPositionItem` are numbered 2, 4 ... 18.
    enum Item { About = 1, Separator1 = 2, ChangeFont = 3, ChangeFontColor = 4, Position = 5, Separator2 = 6, Exit = 7 };

    ClockMenu(ClockWindow& form1, AddOnDialogs& dialogs);
    ~ClockMenu() override;

    QMenu* popUpMenu() const;
    QAction* popUpItem(int index) const;
    QAction* positionItem(int index) const;

    void popup(const QPoint& globalPos);

    void mnuPopUpItem_Click(int index);
    void mnuPositionItem_Click(int index);

private:
    void changeFont();
    void changeFontColor();
    void unload();
    static bool endedMeanwhile(const QPointer<ClockMenu>& self);

    ClockWindow& form1_;
    AddOnDialogs& dialogs_;
    QPointer<QMenu> mnuPopUp_;
};

} // namespace horalume
