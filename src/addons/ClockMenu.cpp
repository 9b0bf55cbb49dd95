/*
 * Builds the clock's popup menu and carries out its commands against the ClockWindow it serves.
 * Each item is a QAction tagged with a group object name and an index property, so findItem can
 * look items up by name and index. Each item's triggered signal passes its index or monitor name
 * to popupMenuItemChosen, positionItemChosen or monitorItemChosen. A command writes its setting,
 * refits or re-places the window between hideClock and showClock, and ends with discard; commands
 * that open a dialog first check endedMeanwhile, since the add-on may end while the dialog runs.
 */
#include "addons/ClockMenu.h"

#include "addons/AddOnDialogs.h"
#include "addons/ClockGeometry.h"
#include "addons/ClockMonitor.h"
#include "addons/ClockWindow.h"
#include "platform/SystemInfo.h"
#include "ui/SystemColours.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QMenu>

namespace horalume {

namespace {
const char* const IndexProperty = "index";
const char* const MonitorProperty = "monitor";

// Searches every descendant of the menu, submenus included, for actions with that object name and
// returns the first whose index property equals index. Returns null when none matches or the menu
// is already gone; an action without the property reads as 0.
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

// Both values are what findItem matches on, so every item that should be found later goes through
// here.
void tag(QAction* action, const QString& name, int index)
{
    action->setObjectName(name);
    action->setProperty(IndexProperty, index);
}
} // namespace

ClockMenu::ClockMenu(ClockWindow& window, AddOnDialogs& dialogs)
    : QObject(&window)
    , window_(window)
    , dialogs_(dialogs)
{
    setObjectName(QStringLiteral("frmInvisible"));
    setProperty("caption", QStringLiteral("Invisible"));

    const QString item = QStringLiteral("mnuPopUpItem");
    // Parented to the window rather than to this object, which is why the destructor deletes it
    // itself.
    mnuPopUp_ = new QMenu(QStringLiteral("PopUp"), &window);
    mnuPopUp_->setObjectName(QStringLiteral("mnuPopUp"));

    // Each command captures its own index, so one switch in popupMenuItemChosen handles them all.
    auto addCommand = [&](int index, const QString& caption) {
        QAction* action = new QAction(caption, mnuPopUp_);
        tag(action, item, index);
        connect(action, &QAction::triggered, this, [this, index] { popupMenuItemChosen(index); });
        mnuPopUp_->addAction(action);
    };
    // Separators get an index only so popUpItem can find them; they have no handler.
    auto addSeparator = [&](int index) {
        QAction* action = new QAction(mnuPopUp_);
        action->setSeparator(true);
        tag(action, item, index);
        mnuPopUp_->addAction(action);
    };

    addCommand(About, window.config().aboutCaption());
    addSeparator(Separator1);
    addCommand(ChangeFont, QCoreApplication::translate("ClockMenu", "Change &Font"));
    addCommand(ChangeFontColor, QCoreApplication::translate("ClockMenu", "Change Font-&Color"));

    // The monitor first, then the place on it.
    addMonitorMenu();
    auto* positions = new QMenu(QCoreApplication::translate("ClockMenu", "&Position"), mnuPopUp_);
    positions->setObjectName(QStringLiteral("mnuPosition"));
    // The submenu's own action is tagged Position, so popUpItem(Position) finds it; choosing it
    // lands in the default branch of popupMenuItemChosen.
    QAction* positionMenuItem = positions->menuAction();
    tag(positionMenuItem, item, Position);
    mnuPopUp_->addMenu(positions);
    // An empty result (a stored position the list does not know) leaves every position unchecked.
    const auto checked = PositionMenuIndex(window.currentPosition());
    for (const ClockPosition& position : ClockPositions()) {
        // The stored position keeps its English name; the menu shows it in the user's language.
        QAction* action = new QAction(QCoreApplication::translate("ClockMenu", position.name.toUtf8().constData()), positions);
        tag(action, QStringLiteral("mnuPositionItem"), position.menuIndex);
        action->setCheckable(true);
        action->setChecked(checked && *checked == position.menuIndex);
        const int index = position.menuIndex;
        connect(action, &QAction::triggered, this, [this, index] { positionItemChosen(index); });
        positions->addAction(action);
    }

    addCommand(TimeZone, QCoreApplication::translate("ClockMenu", "Time &zone..."));

    addSeparator(Separator2);
    addCommand(Exit, QCoreApplication::translate("ClockMenu", "&Exit"));
}

ClockMenu::~ClockMenu()
{
    // Without this, each dropped ClockMenu would leave its QMenu behind in the window; the
    // QPointer gives null if the window has already deleted it.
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
    // findItem searches recursively from the top menu, which is how it reaches items inside the
    // Position submenu.
    return findItem(mnuPopUp_, QStringLiteral("mnuPositionItem"), index);
}

void ClockMenu::addMonitorMenu()
{
    auto* monitors = new QMenu(QCoreApplication::translate("ClockMenu", "&Monitor"), mnuPopUp_);
    monitors->setObjectName(QStringLiteral("mnuMonitor"));
    // Both get the same name, but monitorMenu asks for a QMenu, so only the submenu itself
    // matches; having no index, its action is not found by popUpItem.
    monitors->menuAction()->setObjectName(QStringLiteral("mnuMonitor"));
    mnuPopUp_->addMenu(monitors);
    // Filled once now, so monitorItem works before the menu is first opened.
    fillMonitorMenu();
    // Monitors come and go while the menu is kept between two openings: listed as they are now.
    connect(monitors, &QMenu::aboutToShow, this, &ClockMenu::fillMonitorMenu);
}

void ClockMenu::fillMonitorMenu()
{
    QMenu* monitors = monitorMenu();
    if (!monitors)
        return;
    // Deletes the items, which the submenu owns.
    monitors->clear();
    // The stored name is read again at every fill, so the tick follows the latest choice.
    const auto choices = MonitorChoices(CurrentMonitors(), ReadText(MonitorKey(window_.config())));
    for (const MonitorChoice& choice : choices) {
        QAction* action = new QAction(choice.caption, monitors);
        action->setObjectName(QStringLiteral("mnuMonitorItem"));
        action->setProperty(MonitorProperty, choice.name);
        action->setCheckable(true);
        action->setChecked(choice.checked);
        const QString name = choice.name;
        connect(action, &QAction::triggered, this, [this, name] { monitorItemChosen(name); });
        monitors->addAction(action);
    }
}

QMenu* ClockMenu::monitorMenu() const
{
    return mnuPopUp_ ? mnuPopUp_->findChild<QMenu*>(QStringLiteral("mnuMonitor")) : nullptr;
}

QAction* ClockMenu::monitorItem(const QString& name) const
{
    const QMenu* monitors = monitorMenu();
    if (!monitors)
        return nullptr;
    const auto actions = monitors->actions();
    for (QAction* action : actions) {
        // actions() lists only the submenu's direct items; the name check skips anything else
        // placed there.
        if (action->objectName() == QLatin1String("mnuMonitorItem") && action->property(MonitorProperty).toString() == name)
            return action;
    }
    return nullptr;
}

void ClockMenu::popup(const QPoint& globalPos)
{
    if (mnuPopUp_)
        mnuPopUp_->popup(globalPos);
}

void ClockMenu::popupMenuItemChosen(int index)
{
    switch (index) {
    case About:
        window_.showAbout();
        discard();
        break;
    case ChangeFont: changeFont(); break;
    case ChangeFontColor: changeFontColor(); break;
    // No discard here: quit drops the menu itself.
    case Exit: window_.quit(); break;
    case TimeZone: chooseTimeZone(); break;
    default: break; // separators and the submenu's own item
    }
}

void ClockMenu::positionItemChosen(int index)
{
    const auto name = PositionName(index);
    // An index PositionName does not know is ignored, with nothing written.
    if (!name)
        return;
    window_.setCurrentPosition(*name);
    // Written before placing, because placeClockWindow reads the position from this key rather
    // than from currentPosition.
    WriteText(window_.config().key(AddOnKeys::Field::Position), *name);
    window_.hideClock();
    window_.placeClockWindow();
    window_.showClock();
    discard();
}

void ClockMenu::monitorItemChosen(const QString& name)
{
    // Must come first: placeClockWindow reads the monitor from this key.
    WriteText(MonitorKey(window_.config()), name);
    window_.hideClock();
    window_.placeClockWindow();
    window_.showClock();
    discard();
}

bool ClockMenu::endedMeanwhile(const QPointer<ClockMenu>& self)
{
    // The add-on can be ended (session end, kill) while a modal dialog runs its own event loop; this
    // holder may then already be deleted, and nothing more is to be written or shown.
    return !self || self->window_.isEnding();
}

void ClockMenu::changeFont()
{
    const QPointer<ClockMenu> self(this);
    const auto chosen = dialogs_.chooseFont(window_.labelFont());
    if (endedMeanwhile(self))
        return;
    // A cancelled dialog leaves the label's font as it was.
    if (chosen)
        window_.setLabelFont(ApplyChosenFont(window_.labelFont(), *chosen));
    // Written from the label as it now is, after a cancel too.
    WriteFontKeys(window_.config(), FontKeyTextsOf(window_.labelFont(), window_.locale()));
    window_.hideClock();
    // Sized before it is placed, because placing uses the new window size from the layout.
    window_.sizeClockWindow();
    window_.placeClockWindow();
    window_.showClock();
    discard();
}

void ClockMenu::changeFontColor()
{
    const QPointer<ClockMenu> self(this);
    // The stored value may be a system colour reference, so it is resolved against the current
    // palette to give the dialog a real colour.
    const QColor current = ColourFromValue(window_.textColourValue(), QGuiApplication::palette());
    const auto chosen = dialogs_.chooseColour(current);
    if (endedMeanwhile(self))
        return;
    // An invalid colour counts as a cancel and keeps the stored value.
    if (chosen && chosen->isValid())
        window_.setTextColourValue(ValueFromColour(*chosen));
    // A system colour reference the user did not replace is written back as the reference.
    WriteColour(window_.config().key(AddOnKeys::Field::FontColor), window_.textColourValue());
    discard();
}

void ClockMenu::chooseTimeZone()
{
    const QPointer<ClockMenu> self(this);
    const auto chosen = dialogs_.chooseZone({window_.zone(), 0, window_.zoneText()}, window_.clockTime().currentUtcDateTime());
    if (endedMeanwhile(self))
        return;
    if (chosen) {
        const QString& code = window_.config().keyCode;
        // Both keys are written in one call, so the zone and its short name are stored as a pair.
        WriteTextsTogether(SettingTexts{{AddOnKeys::ZoneKey(code), chosen->zone},
                                        {AddOnKeys::ZoneTextKey(code), chosen->shortName}});
        window_.setZone(chosen->zone, chosen->shortName);
        // Another zone's date or a short name may need more room.
        window_.hideClock();
        window_.sizeClockWindow();
        window_.placeClockWindow();
        window_.showClock();
    }
    // Runs after a cancel too, so the next opening builds a fresh menu.
    discard();
}

void ClockMenu::discard()
{
    window_.dropClockMenu();
}

} // namespace horalume

#include "moc_ClockMenu.cpp"
