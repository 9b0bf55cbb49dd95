/*
 * Links the tray to the rest of the program. QtTrayScreen carries out the screen actions with Qt
 * (cursor, pop-up menu, messages, bringing windows forward) unless a TrayScreen is handed in. The
 * free functions find the help page, preferring a translated one, and open it. TrayShell passes
 * tray activations to HandleTrayMessage together with the shared open-window flags. It routes menu
 * clicks to the host, or to the About box, calendar and help, keeping one of each window. While
 * the menu is exported and a flagged window is open, clicks are dropped and a right-button tray
 * message is sent instead.
 */
#include "TrayShell.h"

#include "AboutWindows.h"
#include "CalendarWindow.h"
#include "ProjectInfo.h"
#include "core/ClockSettings.h"
#include "platform/Shell.h"
#include "platform/SystemInfo.h"
#include "platform/desktop/WaylandSession.h"

#include <QCoreApplication>
#include <QCursor>
#include <QDir>
#include <QFileInfo>
#include <QMenu>
#include <QMessageBox>
#include <QUrl>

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
    // Pops up at the cursor's position and returns at once without waiting for a choice.
    menu->popup(QCursor::pos());
}

void QtTrayScreen::showMessage(const QString& text)
{
    // Modeless and deleted on close, so the call returns at once and closed boxes do not linger as
    // objects.
    auto* box = new QMessageBox(QMessageBox::Information, QStringLiteral("Horalume"), text, QMessageBox::Ok);
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->show();
}

namespace {

// "de", "fra", "pt_BR": only such a name becomes part of a help page's file name. Checked by hand: a
// regular expression here, at start-up, put a few hundred KiB of the regular-expression library into the
// tray program's memory for good.
bool IsLanguageCode(QStringView language)
{
    const auto inRange = [&](qsizetype i, char16_t first, char16_t last) {
        return language[i] >= first && language[i] <= last;
    };
    // Accepts two or three lowercase letters, optionally followed by an underscore and two
    // uppercase letters. "de" and "pt_BR" pass. "en_us" and "english" fail, and so do "" and
    // "_BR", which have zero letters.
    const qsizetype underscore = language.indexOf(u'_');
    const qsizetype letters = underscore < 0 ? language.size() : underscore;
    if (letters < 2 || letters > 3)
        return false;
    for (qsizetype i = 0; i < letters; ++i)
        if (!inRange(i, u'a', u'z'))
            return false;
    if (underscore < 0)
        return true;
    // The region must be exactly two letters: "pt_BR" has size 5, which is 2 + 3.
    return language.size() == letters + 3 && inRange(letters + 1, u'A', u'Z') && inRange(letters + 2, u'A', u'Z');
}

} // namespace

QString HelpFilePath(const QString& programFolder, const QString& language)
{
    // The translated page is used only when the name is a language code and the file exists;
    // otherwise the untranslated page is used.
    if (IsLanguageCode(language)) {
        const QString translated = programFolder + u'/' + ProjectInfo::TranslatedHelpFileName(language);
        if (QFileInfo::exists(translated))
            return translated;
    }
    return programFolder + u'/' + ProjectInfo::HelpFileName;
}

QString HelpTopicAddress(const QString& programFolder, const QString& topic)
{
    QUrl url = QUrl::fromLocalFile(HelpFilePath(programFolder));
    url.setFragment(topic);
    return url.toString(QUrl::FullyEncoded);
}

QString OpenHelpPage(Shell& shell, const QString& programFolder, const QString& topic,
                     std::function<void(const QString&)> lateReport)
{
    const QString path = HelpFilePath(programFolder);
    // A missing page is reported at once, without asking the shell.
    if (!QFileInfo::exists(path))
        return QCoreApplication::translate("Help", "The help page %1 is missing.").arg(QDir::toNativeSeparators(path));
    const QString unopened =
        QCoreApplication::translate("Help", "The help page %1 could not be opened: no program to show it was found.")
            .arg(QDir::toNativeSeparators(path));
    // A failure that shows up after the open call has returned reports the same text through
    // lateReport; without a lateReport it is dropped.
    auto failed = [report = std::move(lateReport), unopened] {
        if (report)
            report(unopened);
    };
    const bool opened = topic.isEmpty() ? shell.openDocumentWatched(path, failed)
                                        : shell.openAddressWatched(HelpTopicAddress(programFolder, topic), failed);
    // Empty on success or while the outcome is still pending; otherwise the text to show.
    return opened ? QString() : unopened;
}

TrayShell::TrayShell(TrayMenuHost& host, Shell& shell, SystemInfo& system, TrayScreen* screen,
                     QWidget* windowParent, QObject* parent)
    : QObject(parent), m_host(host), m_shell(shell), m_system(system),
      m_ownScreen(screen ? nullptr : std::make_unique<QtTrayScreen>()),
      m_screen(screen ? screen : m_ownScreen.get()), m_windowParent(windowParent)
{
    connect(&m_menu, &TrayMenu::itemClicked, this, &TrayShell::mnuSysTrayItem_Click);
    connect(&m_menu, &TrayMenu::endSessionItemClicked, this, [this](int index) {
        // End-session items are ignored while a flagged window holds the menu.
        if (!heldByOpenWindow())
            m_host.endSession(index);
    });
    // The menu starts out matching the host: end-session visibility and alarm marks.
    updateEndSessionVisibility();
    refreshAlarmChecks();
}

TrayShell::~TrayShell()
{
    // The windows outlive nothing of ours: they read the flags and the shell we are about to drop.
    delete m_about.data();
    // Each pointer is null once its window has closed and deleted itself, and deleting null does
    // nothing.
    delete m_calendar.data();
}

void TrayShell::setAlarmCaptions(const std::array<QString, TrayAlarmCount>& captions)
{
    m_menu.setAlarmCaptions(captions);
}

void TrayShell::refreshAlarmChecks()
{
    // Alarms are numbered from 1.
    for (int n = 1; n <= TrayAlarmCount; ++n)
        m_menu.setAlarmChecked(n, m_host.alarmOn(n));
}

void TrayShell::reportFailure(const QString& text)
{
    m_screen->showMessage(text);
}

void TrayShell::updateEndSessionVisibility()
{
    m_menu.setEndSessionVisible(m_host.exitCommandsAvailable());
}

void TrayShell::trayActivated(QSystemTrayIcon::ActivationReason reason)
{
    // The Qt activation reason is turned into the tray message number that HandleTrayMessage works
    // with.
    trayMessage(TrayMessageFromReason(reason));
}

void TrayShell::trayMessage(int message)
{
    HandleTrayMessage(message, m_flags, m_host.isCalendarAvailable(), *this);
}

void TrayShell::setMenuExported(bool exported)
{
    m_menuExported = exported;
    // UniqueConnection makes repeated calls with true connect only once.
    if (exported)
        connect(m_menu.menu(), &QMenu::aboutToShow, this, &TrayShell::exportedMenuAboutToShow, Qt::UniqueConnection);
    else
        disconnect(m_menu.menu(), &QMenu::aboutToShow, this, &TrayShell::exportedMenuAboutToShow);
}

void TrayShell::tell(const QString& text)
{
    m_screen->showMessage(text);
}

void TrayShell::exportedMenuAboutToShow()
{
    refreshAlarmChecks();
    // The result is not used. What matters here is the call's side effect: sending the
    // right-button message while a window is open.
    heldByOpenWindow();
}

bool TrayShell::heldByOpenWindow()
{
    // Only an exported menu is held; a local menu passes every click through.
    if (!m_menuExported || !m_flags.anyOpen())
        return false;
    // Every tray message pulls the cursor back while a window is open; the right button's is the host's.
    trayMessage(TrayMessage::RightButtonUp);
    // True tells the caller to drop the click.
    return true;
}

void TrayShell::mnuSysTrayItem_Click(int index)
{
    if (heldByOpenWindow()) {
        // The host's click has already flipped a switch's mark: it shows the switch as it is again.
        refreshAlarmChecks();
        return;
    }
    // AlarmOfCaptionItem and AlarmOfSwitchItem return 0 for other items. A caption item opens that
    // alarm's dialog and a switch item toggles the alarm; every other index falls through to the
    // fixed items.
    if (const int alarm = AlarmOfCaptionItem(index)) {
        m_host.openAlarmDialog(alarm);
        return;
    }
    if (const int alarm = AlarmOfSwitchItem(index)) {
        m_host.setAlarmOn(alarm, !m_host.alarmOn(alarm));
        // The mark always shows the switch as the host holds it, whatever the click did to it.
        m_menu.setAlarmChecked(alarm, m_host.alarmOn(alarm));
        return;
    }
    switch (index) {
    case TrayItem::HelpTopics:
        openHelp();
        break;
    case TrayItem::About:
        showAbout();
        break;
    case TrayItem::Preferences:
        m_host.openPreferences();
        break;
    case TrayItem::Exit:
        m_host.exitProgram();
        break;
    default:
        break;
    }
}

void TrayShell::openHelp(const QString& topic)
{
    const QString failure = OpenHelpPage(m_shell, m_system.programFolder(), topic,
                                         [self = QPointer<TrayShell>(this)](const QString& text) {
                                             // The report may arrive after this shell is gone; the
                                             // guarded pointer drops it in that case.
                                             if (self)
                                                 self->m_screen->showMessage(text);
                                         });
    // An immediate failure is shown here; a later one comes through the callback above.
    if (!failure.isEmpty())
        m_screen->showMessage(failure);
}

void TrayShell::showAbout()
{
    // One About box at a time: a second request brings the open box to the front.
    if (m_about) {
        m_screen->forceForeground(m_about);
        return;
    }
    // The notice year comes from the system's local date. The main box gets the shell for its
    // addresses and the flags that mark it open.
    m_about = ShowAbout(MainAboutConfig(), m_system.currentLocalDateTime().date(), &m_shell, &m_flags,
                        m_windowParent);
}

void TrayShell::showCalendar()
{
    if (m_calendar) {
        m_screen->forceForeground(m_calendar);
        return;
    }
    // The calendar opens on today's date, and its first weekday comes from the WeekPre setting.
    m_calendar = ShowCalendar(m_system.currentLocalDateTime().date(), m_host.clockSettings().WeekPre, &m_flags,
                              m_windowParent);
}

void TrayShell::toggleRunStop()
{
    m_host.ToggleRunStop();
}

void TrayShell::popupMenu()
{
    // Goes through the screen, so a TrayScreen that was handed in decides how the menu appears.
    m_screen->popupMenu(m_menu.menu());
}

void TrayShell::moveCursor(const QPoint& position)
{
    m_screen->moveCursor(position);
}

bool TrayShell::canMovePointer() const
{
    return m_screen->canMovePointer();
}

void TrayShell::forceForeground(QWidget* window)
{
    m_screen->forceForeground(window);
}

} // namespace horalume

#include "moc_TrayShell.cpp"
