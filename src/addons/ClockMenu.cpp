#include "ClockMenu.h"

#include "AddOnDialogs.h"
#include "ClockGeometry.h"
#include "ClockWindow.h"
#include "platform/desktop/SystemColours.h"

#include <QGuiApplication>
#include <QMenu>

namespace horalume {

namespace {
const char* const IndexProperty = "index";

QAction* findItem(const QMenu* menu, const QString& name, int index)
{
    if (!menu)
        return nullptr;
    const auto actions = menu->findChildren<QAction*>(name);
    for (QAction* action : actions) {
        if (action->property(IndexProperty).toInt() == index)
            return action;
    }
    return nullptr;
}

void tag(QAction* action, const QString& name, int index)
{
    action->setObjectName(name);
    action->setProperty(IndexProperty, index);
}
} // namespace

ClockMenu::ClockMenu(ClockWindow& form1, AddOnDialogs& dialogs)
    : QObject(&form1)
    , form1_(form1)
    , dialogs_(dialogs)
{
    setObjectName(QStringLiteral("frmInvisible"));
    setProperty("caption", QStringLiteral("Invisible"));

    const QString item = QStringLiteral("mnuPopUpItem");
    mnuPopUp_ = new QMenu(QStringLiteral("PopUp"), &form1);
    mnuPopUp_->setObjectName(QStringLiteral("mnuPopUp"));

    auto addCommand = [&](int index, const QString& caption) {
        QAction* action = new QAction(caption, mnuPopUp_);
        tag(action, item, index);
        connect(action, &QAction::triggered, this, [this, index] { mnuPopUpItem_Click(index); });
        mnuPopUp_->addAction(action);
    };
    auto addSeparator = [&](int index) {
        QAction* action = new QAction(mnuPopUp_);
        action->setSeparator(true);
        tag(action, item, index);
        mnuPopUp_->addAction(action);
    };

    addCommand(About, form1.config().aboutCaption());
    addSeparator(Separator1);
    addCommand(ChangeFont, QStringLiteral("Change &Font"));
    addCommand(ChangeFontColor, QStringLiteral("Change Font-&Color"));

    auto* positions = new QMenu(QStringLiteral("&Position"), mnuPopUp_);
    positions->setObjectName(QStringLiteral("mnuPosition"));
    QAction* positionMenuItem = positions->menuAction();
    tag(positionMenuItem, item, Position);
    mnuPopUp_->addMenu(positions);
    const auto checked = PositionMenuIndex(form1.currentPosition());
    for (const ClockPosition& position : ClockPositions()) {
        QAction* action = new QAction(position.name, positions);
        tag(action, QStringLiteral("mnuPositionItem"), position.menuIndex);
        action->setCheckable(true);
        action->setChecked(checked && *checked == position.menuIndex);
        const int index = position.menuIndex;
        connect(action, &QAction::triggered, this, [this, index] { mnuPositionItem_Click(index); });
        positions->addAction(action);
    }

    addSeparator(Separator2);
    addCommand(Exit, QStringLiteral("&Exit"));
}

ClockMenu::~ClockMenu()
{
    delete mnuPopUp_.data();
}

QMenu* ClockMenu::popUpMenu() const
{
    return mnuPopUp_;
}

QAction* ClockMenu::popUpItem(int index) const
{
    return findItem(mnuPopUp_, QStringLiteral("mnuPopUpItem"), index);
}

QAction* ClockMenu::positionItem(int index) const
{
    return findItem(mnuPopUp_, QStringLiteral("mnuPositionItem"), index);
}

void ClockMenu::popup(const QPoint& globalPos)
{
    if (mnuPopUp_)
        mnuPopUp_->popup(globalPos);
}

void ClockMenu::mnuPopUpItem_Click(int index)
{
    switch (index) {
    case About:
        form1_.showAbout();
        unload();
        break;
    case ChangeFont: changeFont(); break;
    case ChangeFontColor: changeFontColor(); break;
    case Exit: form1_.unload(); break;
    default: break; // separators and the submenu's own item
    }
}

void ClockMenu::mnuPositionItem_Click(int index)
{
    const auto name = PositionName(index);
    if (!name)
        return;
    form1_.setCurrentPosition(*name);
    WriteText(form1_.config().key(AddOnKeys::Field::Position), *name);
    form1_.hideClock();
    form1_.placeClockWindow();
    form1_.showClock();
    unload();
}

bool ClockMenu::endedMeanwhile(const QPointer<ClockMenu>& self)
{
    // The add-on can be ended (session end, kill) while a modal dialog runs its own event loop; this
    // holder may then already be deleted, and nothing more is to be written or shown.
    return !self || self->form1_.isUnloading();
}

void ClockMenu::changeFont()
{
    const QPointer<ClockMenu> self(this);
    const auto chosen = dialogs_.chooseFont(form1_.labelFont());
    if (endedMeanwhile(self))
        return;
    if (chosen)
        form1_.setLabelFont(ApplyChosenFont(form1_.labelFont(), *chosen));
    // Written from the label as it now is, after a cancel too.
    WriteFontKeys(form1_.config(), FontKeyTextsOf(form1_.labelFont(), form1_.locale()));
    form1_.hideClock();
    form1_.sizeClockWindow();
    form1_.placeClockWindow();
    form1_.showClock();
    unload();
}

void ClockMenu::changeFontColor()
{
    const QPointer<ClockMenu> self(this);
    const QColor current = ColourFromValue(form1_.textColourValue(), QGuiApplication::palette());
    const auto chosen = dialogs_.chooseColour(current);
    if (endedMeanwhile(self))
        return;
    if (chosen && chosen->isValid())
        form1_.setTextColourValue(ValueFromColour(*chosen));
    // A system colour reference the user did not replace is written back as the reference.
    WriteColour(form1_.config().key(AddOnKeys::Field::FontColor), form1_.textColourValue());
    unload();
}

void ClockMenu::unload()
{
    form1_.unloadInvisibleForm();
}

} // namespace horalume
