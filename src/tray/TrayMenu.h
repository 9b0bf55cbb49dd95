#pragma once
#include "tray/AlarmCaptions.h"

#include <QMap>
#include <QObject>
#include <QString>
#include <memory>
#include <vector>

class QAction;
class QMenu;

namespace horalume {

// The tray's popup menu `mnuSysTray`. Items are named by fixed indexes, not by their position, so an
// index keeps meaning the same command whatever is inserted around it.
struct TrayMenuItem {
    enum class Kind { Command, Separator, AlarmCaption, AlarmSwitch, Submenu };
    int index;
    QString caption;
    Kind kind;
};

// Every item in menu order, with its caption before the alarm captions are first built.
const std::vector<TrayMenuItem>& TrayMenuItems();

namespace TrayItem {
constexpr int HelpTopics = 1;
constexpr int About = 3;
constexpr int Preferences = 5;
constexpr int EndSessionSeparator = 70;
constexpr int EndSession = 71;
constexpr int Exit = 91;
} // namespace TrayItem

// Alarm n (1..5) has its caption line at 14, 17, 20, 23, 26 and its switch right below it.
constexpr int AlarmCaptionItem(int alarm) { return 11 + 3 * alarm; }
constexpr int AlarmSwitchItem(int alarm) { return 12 + 3 * alarm; }
// The alarm whose caption line or switch the index is, 0 for any other item.
int AlarmOfCaptionItem(int index);
int AlarmOfSwitchItem(int index);

// The three commands of the "End &Session" submenu, `mnuWinExitItem` 1..3.
struct EndSessionItem {
    int index;
    QString caption;
};
const std::vector<EndSessionItem>& EndSessionItems();

// Builds and shows the menu; a click only reports the item's index.
class TrayMenu : public QObject {
    Q_OBJECT
public:
    explicit TrayMenu(QObject* parent = nullptr);
    ~TrayMenu() override;

    QMenu* menu() const { return menu_.get(); }
    // The item with that index (separators and the submenu parent included), null for an unused index.
    QAction* item(int index) const { return items_.value(index); }
    QAction* endSessionItem(int index) const { return endSessionItems_.value(index); }

    // Captions of the five alarm lines, alarm 1 first, as UpdateMenuCaptions gives them.
    void setAlarmCaptions(const std::array<QString, TrayAlarmCount>& captions);
    void setAlarmChecked(int alarm, bool on);
    bool isAlarmChecked(int alarm) const;
    // Items 70 and 71.
    void setEndSessionVisible(bool visible);

signals:
    void itemClicked(int index);
    void endSessionItemClicked(int index);

private:
    std::unique_ptr<QMenu> menu_;
    QMenu* endSessionMenu_ = nullptr;
    QMap<int, QAction*> items_;
    QMap<int, QAction*> endSessionItems_;
};

} // namespace horalume
