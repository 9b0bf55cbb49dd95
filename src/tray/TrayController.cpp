/*
 * Carries out the tray's side of the program: QtTrayScreen performs screen effects with Qt, and
 * TrayController turns icon activations and menu clicks into calls on the host, the launcher or
 * its own About and calendar windows. Activations pass through trayMessage to HandleTrayMessage
 * together with the open-window flags; for a StatusNotifierItem host, attach first exports the
 * menu and decodes single Triggers into double clicks. While the menu is exported, commands are
 * first checked by heldByOpenWindow. The screen is the caller's or, when none is given, one the
 * controller owns.
 */
#include "tray/TrayController.h"

#include "tray/TrayIcon.h"
#include "ui/AboutWindows.h"
#include "ui/HelpPage.h"
#include "ui/WindowPlacement.h"
#include "dialogs/CalendarWindow.h"
#include "ui/ProjectInfo.h"
#include "core/ClockSettings.h"
#include "platform/Launcher.h"
#include "platform/SystemInfo.h"
#include "core/WaylandSession.h"

#include <QCoreApplication>
#include <QCursor>
#include <QGuiApplication>
#include <QStyleHints>
#include <QMenu>
#include <QMessageBox>

namespace horalume {

void QtTrayScreen::moveCursor(const QPoint& position)
{
    QCursor::setPos(position);
}

bool QtTrayScreen::canMovePointer() const
{
    return PointerCanBeMoved();
}

void QtTrayScreen::forceForeground(QWidget* window)
{
    ForceForeground(window);
}

void QtTrayScreen::popupMenu(QMenu* menu)
{
    menu->popup(QCursor::pos());
}

void QtTrayScreen::showMessage(const QString& text)
{
    // Made on the heap with WA_DeleteOnClose, so the box frees itself once it is closed.
    auto* box = new QMessageBox(QMessageBox::Information, QStringLiteral("Horalume"), text, QMessageBox::Ok);
    box->setAttribute(Qt::WA_DeleteOnClose);
    // On the monitor the user is looking at, like every window of the program.
    ShowCentred(box);
}

TrayController::TrayController(TrayMenuHost& host, Launcher& launcher, SystemInfo& system, TrayScreen* screen,
                     QWidget* windowParent, QObject* parent)
    : QObject(parent), host_(host), launcher_(launcher), system_(system),
      ownScreen_(screen ? nullptr : std::make_unique<QtTrayScreen>()),
      screen_(screen ? screen : ownScreen_.get()), windowParent_(windowParent)
{
    connect(&menu_, &TrayMenu::itemClicked, this, &TrayController::trayMenuItemChosen);
    // End-session items do not go through trayMenuItemChosen, so they need their own open-window
    // check.
    connect(&menu_, &TrayMenu::endSessionItemClicked, this, [this](int index) {
        if (!heldByOpenWindow())
            host_.endSession(index);
    });
    // Both read the host, so the host must already answer these calls while the controller is
    // being built.
    updateEndSessionVisibility();
    refreshAlarmChecks();
}

TrayController::~TrayController()
{
    // The windows outlive nothing of ours: they read the flags and the shell we are about to drop.
    delete about_.data();
    // data() is null for a window that is already gone, and deleting null does nothing.
    delete calendar_.data();
}

void TrayController::setAlarmCaptions(const std::array<QString, TrayAlarmCount>& captions)
{
    menu_.setAlarmCaptions(captions);
}

void TrayController::refreshAlarmChecks()
{
    // Alarms are numbered 1..5 on both the host and the menu.
    for (int n = 1; n <= TrayAlarmCount; ++n)
        menu_.setAlarmChecked(n, host_.alarmOn(n));
}

void TrayController::reportFailure(const QString& text)
{
    screen_->showMessage(text);
}

void TrayController::updateEndSessionVisibility()
{
    menu_.setEndSessionVisible(host_.exitCommandsAvailable());
}

void TrayController::trayActivated(QSystemTrayIcon::ActivationReason reason)
{
    trayMessage(TrayMessageFromReason(reason));
}

void TrayController::trayMessage(int message)
{
    HandleTrayMessage(message, flags_, host_.isCalendarAvailable(), *this);
}

void TrayController::attach(TrayIcon& icon, TrayKind kind)
{
    // Other kinds deliver clicks and double clicks themselves, so activations go straight to
    // trayActivated.
    if (kind != TrayKind::StatusNotifier) {
        connect(&icon, &TrayIcon::activated, this, &TrayController::trayActivated);
        return;
    }
    icon.exportMenu(menu());
    setMenuExported(true);
    // Replaces the zero-interval decoder the member starts with by one using the desktop's
    // double-click interval in milliseconds.
    clickDecoder_ = TrayClickDecoder(QGuiApplication::styleHints()->mouseDoubleClickInterval());
    // decode is then fed times measured from this moment.
    clickClock_.start();
    connect(&icon, &TrayIcon::activated, this, [this](QSystemTrayIcon::ActivationReason reason) {
        trayActivated(clickDecoder_.decode(reason, clickClock_.elapsed()));
    });
}

void TrayController::setMenuExported(bool exported)
{
    menuExported_ = exported;
    // UniqueConnection keeps repeated setMenuExported(true) calls from connecting the handler
    // twice.
    if (exported)
        connect(menu_.menu(), &QMenu::aboutToShow, this, &TrayController::exportedMenuAboutToShow, Qt::UniqueConnection);
    else
        disconnect(menu_.menu(), &QMenu::aboutToShow, this, &TrayController::exportedMenuAboutToShow);
}

void TrayController::tell(const QString& text)
{
    screen_->showMessage(text);
}

void TrayController::exportedMenuAboutToShow()
{
    refreshAlarmChecks();
    // Only its side effect is wanted here: with a window open, the cursor is pulled back before
    // the host shows the menu.
    heldByOpenWindow();
}

bool TrayController::heldByOpenWindow()
{
    // Commands run when the menu is not exported or no window of the program is flagged as open.
    if (!menuExported_ || !flags_.anyOpen())
        return false;
    // Every tray message pulls the cursor back while a window is open; the right button's is the host's.
    trayMessage(TrayMessage::RightButtonUp);
    return true;
}

void TrayController::trayMenuItemChosen(int index)
{
    if (heldByOpenWindow()) {
        // The host's click has already flipped a switch's mark: it shows the switch as it is again.
        refreshAlarmChecks();
        return;
    }
    // A zero result means the item is no caption line, so the next test is tried.
    if (const int alarm = AlarmOfCaptionItem(index)) {
        host_.openAlarmDialog(alarm);
        return;
    }
    if (const int alarm = AlarmOfSwitchItem(index)) {
        // The new state is the host's current switch inverted, not the menu mark.
        host_.setAlarmOn(alarm, !host_.alarmOn(alarm));
        // The mark always shows the switch as the host holds it, whatever the click did to it.
        menu_.setAlarmChecked(alarm, host_.alarmOn(alarm));
        return;
    }
    // Any other index does nothing.
    switch (index) {
    case TrayItem::HelpTopics:
        openHelp();
        break;
    case TrayItem::About:
        showAbout();
        break;
    case TrayItem::Preferences:
        host_.openPreferences();
        break;
    case TrayItem::Exit:
        host_.exitProgram();
        break;
    default:
        break;
    }
}

void TrayController::openHelp(const QString& topic)
{
    const QString failure = OpenHelpPage(launcher_, system_.programFolder(), topic,
                                         [self = QPointer<TrayController>(this)](const QString& text) {
                                             if (self)
                                                 self->screen_->showMessage(text);
                                         });
    if (!failure.isEmpty())
        screen_->showMessage(failure);
}

void TrayController::showAbout()
{
    // A second request raises the existing window instead of opening another; the QPointer turns
    // null once the window is destroyed.
    if (about_) {
        screen_->forceForeground(about_);
        return;
    }
    about_ = ShowAbout(MainAboutConfig(TrayIcon::RunningIcon()), system_.currentLocalDateTime().date(), &launcher_, &flags_,
                        windowParent_);
}

void TrayController::showCalendar()
{
    if (calendar_) {
        screen_->forceForeground(calendar_);
        return;
    }
    // Today's date comes from SystemInfo and the first weekday from the host's WeekPre setting.
    calendar_ = ShowCalendar(system_.currentLocalDateTime().date(), host_.clockSettings().WeekPre, &flags_,
                              windowParent_);
}

void TrayController::toggleRunStop()
{
    // The TrayActions run/stop command becomes the host's toggleClock.
    host_.toggleClock();
}

void TrayController::popupMenu()
{
    // This and the following TrayActions overrides forward to screen_, so another TrayScreen can
    // stand in for Qt.
    screen_->popupMenu(menu_.menu());
}

void TrayController::moveCursor(const QPoint& position)
{
    screen_->moveCursor(position);
}

bool TrayController::canMovePointer() const
{
    return screen_->canMovePointer();
}

void TrayController::forceForeground(QWidget* window)
{
    screen_->forceForeground(window);
}

} // namespace horalume

#include "moc_TrayController.cpp"
