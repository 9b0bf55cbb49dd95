/*
 * Builds the tray popup from two static tables: TrayMenuItems lists the main entries in menu order
 * with fixed indexes, and EndSessionItems lists the entries of its one submenu. The constructor
 * walks the tables once. It makes a QAction for each entry, stores it in items_ or
 * endSessionItems_ under its index, and wires each clickable action to emit that index. Callers
 * therefore act on numbers, not on QAction pointers. The setters later look actions up by index to
 * change alarm captions, alarm check marks and the visibility of the end-session pair.
 */
#include "tray/TrayMenu.h"

#include <QAction>
#include <QCoreApplication>
#include <QMenu>

namespace horalume {

namespace {
// The tables keep the English captions; the menu shows them in the user's language.
QString Translated(const QString& caption)
{
    // The captions are marked with QT_TRANSLATE_NOOP in the "TrayMenu" context, so the lookup uses
    // the same context; a caption with no translation comes back unchanged.
    return QCoreApplication::translate("TrayMenu", caption.toUtf8().constData());
}
} // namespace

const std::vector<TrayMenuItem>& TrayMenuItems()
{
    using K = TrayMenuItem::Kind;
    // The indexes leave gaps. Each alarm's pair sits at AlarmCaptionItem and AlarmSwitchItem of
    // its number: alarm 2 is at 11 + 6 = 17 and 12 + 6 = 18.
    static const std::vector<TrayMenuItem> items{
        {1, QStringLiteral(QT_TRANSLATE_NOOP("TrayMenu", "&Help Topics")), K::Command},
        {2, QStringLiteral("-"), K::Separator},
        {3, QStringLiteral(QT_TRANSLATE_NOOP("TrayMenu", "&About Horalume...")), K::Command},
        {4, QStringLiteral("-"), K::Separator},
        {5, QStringLiteral(QT_TRANSLATE_NOOP("TrayMenu", "&Preferences...")), K::Command},
        {10, QStringLiteral("-"), K::Separator},
        {14, QStringLiteral("VarText"), K::AlarmCaption},
        {15, QStringLiteral(QT_TRANSLATE_NOOP("TrayMenu", "Alarm (&1) On/Off")), K::AlarmSwitch},
        {16, QStringLiteral("-"), K::Separator},
        {17, QStringLiteral("VarText"), K::AlarmCaption},
        {18, QStringLiteral(QT_TRANSLATE_NOOP("TrayMenu", "Alarm (&2) On/Off")), K::AlarmSwitch},
        {19, QStringLiteral("-"), K::Separator},
        {20, QStringLiteral("VarText"), K::AlarmCaption},
        {21, QStringLiteral(QT_TRANSLATE_NOOP("TrayMenu", "Alarm (&3) On/Off")), K::AlarmSwitch},
        {22, QStringLiteral("-"), K::Separator},
        {23, QStringLiteral("VarText"), K::AlarmCaption},
        {24, QStringLiteral(QT_TRANSLATE_NOOP("TrayMenu", "Alarm (&4) On/Off")), K::AlarmSwitch},
        {25, QStringLiteral("-"), K::Separator},
        {26, QStringLiteral("VarText"), K::AlarmCaption},
        {27, QStringLiteral(QT_TRANSLATE_NOOP("TrayMenu", "Alarm (&5) On/Off")), K::AlarmSwitch},
        {70, QStringLiteral("-"), K::Separator},
        // Ends the desktop session: shut down, restart or log off.
        {71, QStringLiteral(QT_TRANSLATE_NOOP("TrayMenu", "End &Session")), K::Submenu},
        {90, QStringLiteral("-"), K::Separator},
        {91, QStringLiteral(QT_TRANSLATE_NOOP("TrayMenu", "&Exit")), K::Command},
    };
    return items;
}

const std::vector<EndSessionItem>& EndSessionItems()
{
    static const std::vector<EndSessionItem> items{
        {1, QStringLiteral(QT_TRANSLATE_NOOP("TrayMenu", "&ShutDown"))},
        {2, QStringLiteral(QT_TRANSLATE_NOOP("TrayMenu", "&ReBoot"))},
        {3, QStringLiteral(QT_TRANSLATE_NOOP("TrayMenu", "&LogOff"))},
    };
    return items;
}

int AlarmOfCaptionItem(int index)
{
    // This is a linear search over the alarm numbers. Index 20 gives alarm 3 because 11 + 3 * 3 =
    // 20, while 21, a switch, gives 0 here.
    for (int n = 1; n <= TrayAlarmCount; ++n)
        if (AlarmCaptionItem(n) == index)
            return n;
    return 0;
}

int AlarmOfSwitchItem(int index)
{
    for (int n = 1; n <= TrayAlarmCount; ++n)
        if (AlarmSwitchItem(n) == index)
            return n;
    return 0;
}

TrayMenu::TrayMenu(QObject* parent) : QObject(parent), menu_(std::make_unique<QMenu>())
{
    menu_->setObjectName(QStringLiteral("mnuSysTray"));
    menu_->setTitle(QStringLiteral("SysTray"));
    for (const TrayMenuItem& entry : TrayMenuItems()) {
        QAction* action = nullptr;
        // Every Kind assigns action, so the naming and map insertion after the switch always have
        // an action to work on.
        switch (entry.kind) {
        case TrayMenuItem::Kind::Separator:
            action = menu_->addSeparator();
            break;
        case TrayMenuItem::Kind::Submenu:
            // The submenu's own entries report through endSessionItemClicked with their index
            // 1..3, never through itemClicked.
            endSessionMenu_ = menu_->addMenu(Translated(entry.caption));
            endSessionMenu_->setObjectName(QStringLiteral("mnuWinExit"));
            action = endSessionMenu_->menuAction();
            for (const EndSessionItem& exitEntry : EndSessionItems()) {
                QAction* exitAction = endSessionMenu_->addAction(Translated(exitEntry.caption));
                exitAction->setObjectName(QStringLiteral("mnuWinExitItem_%1").arg(exitEntry.index));
                const int exitIndex = exitEntry.index;
                // The index is copied into the lambda, so each action reports its own number and
                // not the loop's last value.
                connect(exitAction, &QAction::triggered, this, [this, exitIndex] { emit endSessionItemClicked(exitIndex); });
                endSessionItems_.insert(exitEntry.index, exitAction);
            }
            break;
        case TrayMenuItem::Kind::AlarmSwitch:
        case TrayMenuItem::Kind::Command:
        case TrayMenuItem::Kind::AlarmCaption:
            action = menu_->addAction(Translated(entry.caption));
            // Only alarm switches carry a check mark; caption lines and commands stay plain
            // clickable actions.
            action->setCheckable(entry.kind == TrayMenuItem::Kind::AlarmSwitch);
            break;
        }
        action->setObjectName(QStringLiteral("mnuSysTrayItem_%1").arg(entry.index));
        const int index = entry.index;
        // Separators and the submenu parent emit no click, yet they are still stored in items_ so
        // that item() and setEndSessionVisible can reach them.
        if (entry.kind != TrayMenuItem::Kind::Separator && entry.kind != TrayMenuItem::Kind::Submenu)
            connect(action, &QAction::triggered, this, [this, index] { emit itemClicked(index); });
        items_.insert(entry.index, action);
    }
}

TrayMenu::~TrayMenu() = default;

void TrayMenu::setAlarmCaptions(const std::array<QString, TrayAlarmCount>& captions)
{
    for (int n = 1; n <= TrayAlarmCount; ++n) {
        // A stored time is shown as it is; an ampersand in it must not turn into a mnemonic.
        QString text = captions[n - 1];
        // Doubling each ampersand makes QMenu show it literally, so a caption like "R&B" is not
        // shown with an underlined B.
        text.replace(u'&', QStringLiteral("&&"));
        items_.value(AlarmCaptionItem(n))->setText(text);
    }
}

void TrayMenu::setAlarmChecked(int alarm, bool on)
{
    // An alarm number with no switch in the table finds no action and is ignored, and
    // isAlarmChecked reports false for it.
    if (QAction* action = items_.value(AlarmSwitchItem(alarm)))
        action->setChecked(on);
}

bool TrayMenu::isAlarmChecked(int alarm) const
{
    QAction* action = items_.value(AlarmSwitchItem(alarm));
    return action && action->isChecked();
}

void TrayMenu::setEndSessionVisible(bool visible)
{
    // The two change together, because hiding only the submenu would leave separators 70 and 90
    // next to each other.
    items_.value(TrayItem::EndSessionSeparator)->setVisible(visible);
    items_.value(TrayItem::EndSession)->setVisible(visible);
}

} // namespace horalume

#include "moc_TrayMenu.cpp"
