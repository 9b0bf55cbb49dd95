#include "addons/ClockWindow.h"

#include "ui/AboutWindows.h"

#include "addons/ClockLabel.h"
#include "addons/ClockMenu.h"
#include "addons/ClockMonitor.h"
#include "platform/SystemInfo.h"
#include "addons/ClockBackground.h"
#include "platform/DesktopWallpaper.h"
#include "ui/WindowHints.h"
#include "ui/SystemColours.h"

#include <QApplication>
#include <QCloseEvent>
#include <QMouseEvent>
#include <QPixmap>
#include <QScreen>

namespace horalume {

namespace {
// The label's font as designed, before the keys are applied.
const LabelFont DesignFont{QStringLiteral("Verdana"), 36, true, false};
constexpr int DesignWidthTwips = 1590;
constexpr int DesignHeightTwips = 1065;
constexpr int DesignLabelPlaceTwips = 105;
// Short enough to follow a monitor well within a second, long enough to take its changes as one.
constexpr int PlacingDelayMs = 100;
} // namespace

ClockWindow::ClockWindow(const AddOnConfig& config, SystemInfo& clock, AddOnDialogs& dialogs, bool translucent,
                         DesktopWallpaper* wallpaper, QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::FramelessWindowHint | Qt::WindowDoesNotAcceptFocus)
    , config_(config)
    , clock_(clock)
    , dialogs_(dialogs)
    , translucent_(translucent)
    , wallpaper_(translucent ? nullptr : wallpaper)
    , label_(new ClockLabel(this))
    , timer_(new QTimer(this))
{
    setObjectName(QStringLiteral("Form1"));
    setWindowTitle(config.title);
    // Must be set before the native window exists.
    if (translucent_)
        setAttribute(Qt::WA_TranslucentBackground);
    // A clock on the desktop (started with the tray program, or placed anew) never takes the keyboard from
    // the window the user works in: it has nothing to type into, and its menu grabs the keys itself.
    setAttribute(Qt::WA_ShowWithoutActivating);
    // Where the window manager would tile or centre the clock and hand it the focus whatever it asks, the
    // clock stands where it was placed, outside the manager, as a tool window (a type that never takes
    // the focus); clicks and its menu still reach it.
    if (WindowManagerManagesEveryWindowAlike())
        setWindowFlags(windowFlags() | Qt::Tool | Qt::X11BypassWindowManagerHint);
    resize(TwipsToPixels(DesignWidthTwips), TwipsToPixels(DesignHeightTwips));

    label_->setObjectName(config.labelName);
    label_->move(TwipsToPixels(DesignLabelPlaceTwips), TwipsToPixels(DesignLabelPlaceTwips));
    label_->installEventFilter(this);
    setLabelFont(DesignFont);

    timer_->setObjectName(QStringLiteral("Timer1"));
    timer_->setSingleShot(true);
    timer_->setTimerType(Qt::PreciseTimer);
    connect(timer_, &QTimer::timeout, this, &ClockWindow::tick);

    if (wallpaper_)
        connect(wallpaper_, &DesktopWallpaper::changed, this, &ClockWindow::scheduleBackgroundRefresh);
}

ClockWindow::~ClockWindow()
{
    delete clockMenu_.data();
}

void ClockWindow::start()
{
    formats_ = ReadClockFormats(config_);
    zone_ = ReadText(AddOnKeys::ZoneKey(config_.keyCode));
    zoneText_ = ReadText(AddOnKeys::ZoneTextKey(config_.keyCode));
    // Each font key the label refuses is skipped on its own; the design value stays for it.
    setLabelFont(ApplyFontKeys(DesignFont, ReadFontKeys(config_), locale()));
    sizeClockWindow();
    placeClockWindow();
    if (!translucent_) {
        setAutoFillBackground(true);
        refreshBackground();
    }
    setTextColourValue(ReadColour(config_.key(AddOnKeys::Field::FontColor)));
    showClock();
    timer_->start(MsUntilNextTick(clock_.currentLocalDateTime().time().msec()));
    followMonitors();
}

void ClockWindow::sizeClockWindow()
{
    const QDateTime local = clock_.currentLocalDateTime();
    const QDate today = zoneTime().value_or(local).date();
    if (const auto sample = SizingSample(config_, formats_, today, locale()))
        label_->setText(followsZone() ? WithShortName(*sample, zoneText_) : *sample);
    const QSize text = label_->sizeHint();
    layout_ = SizeClockWindow({PixelsToTwips(text.width()), PixelsToTwips(text.height())});
    label_->setGeometry(TwipsToPixels(layout_.labelLeft), TwipsToPixels(layout_.labelTop),
                        TwipsToPixels(layout_.labelWidth), TwipsToPixels(layout_.labelHeight));
    setFixedSize(TwipsToPixels(layout_.windowWidth), TwipsToPixels(layout_.windowHeight));
    showClockText(local);
}

void ClockWindow::placeClockWindow()
{
    currentPosition_ = ReadText(config_.key(AddOnKeys::Field::Position));
    const QString monitor = ReadText(MonitorKey(config_));
    move(PlaceClockOnMonitor(currentPosition_, config_.defaultPosition, CurrentMonitors(), monitor,
                             {layout_.windowWidth, layout_.windowHeight}));
}

void ClockWindow::followMonitors()
{
    if (placing_)
        return;
    placing_ = new QTimer(this);
    placing_->setSingleShot(true);
    placing_->setInterval(PlacingDelayMs);
    connect(placing_, &QTimer::timeout, this, [this] {
        if (!ending_)
            placeClockWindow();
    });
    FollowMonitorChanges(this, [this] { schedulePlacing(); });
}

void ClockWindow::schedulePlacing()
{
    if (placing_ && !ending_)
        placing_->start();
}

void ClockWindow::setZone(const QString& zone, const QString& shortName)
{
    zone_ = zone;
    zoneText_ = shortName;
}

bool ClockWindow::followsZone() const
{
    return ZoneNamed(zone_).has_value();
}

std::optional<QDateTime> ClockWindow::zoneTime()
{
    if (zone_.isEmpty())
        return std::nullopt;
    // The zone's own date and time, daylight saving time included; a name the database does not know
    // leaves the clock on the local time.
    if (const auto reading = zoneClock_.readingAt(zone_, clock_.currentUtcDateTime()))
        return reading->wall;
    return std::nullopt;
}

void ClockWindow::showClockText(const QDateTime& local)
{
    const std::optional<QDateTime> zoned = zoneTime();
    if (const auto text = AddOnClockText(config_, formats_, zoned.value_or(local), locale()))
        label_->setText(zoned ? WithShortName(*text, zoneText_) : *text);
}

void ClockWindow::tick()
{
    const QDateTime now = clock_.currentLocalDateTime();
    showClockText(now);
    timer_->start(MsUntilNextTick(now.time().msec()));
}

void ClockWindow::scheduleBackgroundRefresh()
{
    if (!wallpaper_ || backgroundRefreshPending_)
        return;
    backgroundRefreshPending_ = true;
    QMetaObject::invokeMethod(this, &ClockWindow::refreshBackground, Qt::QueuedConnection);
}

void ClockWindow::refreshBackground()
{
    backgroundRefreshPending_ = false;
    if (translucent_)
        return;
    const QColor desktop = SystemColour(SystemColourIndex::Desktop, QGuiApplication::palette());
    QBrush brush(desktop);
    if (wallpaper_) {
        // The wallpaper is read in the X server's pixels; the window's geometry is in logical ones, which
        // Qt scales from the top-left corner of the window's screen.
        const qreal ratio = devicePixelRatioF();
        const QPoint origin = screen() ? screen()->geometry().topLeft() : QPoint();
        const QPoint offset = geometry().topLeft() - origin;
        const QRect area(origin + QPoint(qRound(offset.x() * ratio), qRound(offset.y() * ratio)),
                         QSize(qRound(width() * ratio), qRound(height() * ratio)));
        const WallpaperResult result = wallpaper_->pieceUnder(area);
        if (const auto* piece = std::get_if<WallpaperPiece>(&result)) {
            QPixmap pixels = QPixmap::fromImage(ComposeBackground(area.size(), *piece, desktop));
            pixels.setDevicePixelRatio(ratio);
            brush = QBrush(pixels);
        }
    }
    QPalette background = palette();
    background.setBrush(QPalette::Window, brush);
    setPalette(background);
}

LabelFont ClockWindow::labelFont() const
{
    const QFont font = label_->font();
    return {font.family(), font.pointSizeF(), font.bold(), font.italic()};
}

void ClockWindow::setLabelFont(const LabelFont& value)
{
    QFont font = label_->font();
    font.setFamily(value.name);
    font.setPointSizeF(value.pointSize);
    font.setBold(value.bold);
    font.setItalic(value.italic);
    label_->setFont(font);
}

void ClockWindow::setTextColourValue(qint32 value)
{
    textColour_ = value;
    QPalette colours = label_->palette();
    colours.setColor(QPalette::WindowText, ColourFromValue(value, QGuiApplication::palette()));
    label_->setPalette(colours);
}

void ClockWindow::showClock()
{
    setUpdatesEnabled(true);
    if (isVisible())
        return;
    // The taskbar hint goes on the window before the window manager sees it mapped, every time.
    create();
    KeepOffTaskbar(windowHandle());
    KeepOnEveryWorkspace(windowHandle());
    show();
}

void ClockWindow::hideClock()
{
    // Hidden while it is sized and placed means: nothing of it is drawn in between. Unmapping it would
    // race with the window manager, which may still be withdrawing the window when it is mapped again
    // and then leave it unmapped for good; so a shown clock stays mapped and only stops painting.
    if (isVisible())
        setUpdatesEnabled(false);
}

void ClockWindow::quit()
{
    if (ending_)
        return;
    ending_ = true;
    timer_->stop();
    dropClockMenu();
    // The About and owner windows go with the clock.
    const auto windows = QApplication::topLevelWidgets();
    for (QWidget* window : windows) {
        if (window != this && window->isVisible())
            window->close();
    }
    hide();
    emit ended();
}

ClockMenu* ClockWindow::clockMenu() const
{
    return clockMenu_;
}

ClockMenu* ClockWindow::ensureClockMenu()
{
    if (!clockMenu_)
        clockMenu_ = new ClockMenu(*this, dialogs_);
    return clockMenu_;
}

void ClockWindow::dropClockMenu()
{
    // Often called from one of its own menu commands, so it goes once the command has returned.
    if (ClockMenu* clockMenu = clockMenu_.data()) {
        clockMenu_ = nullptr;
        clockMenu->deleteLater();
    }
}

void ClockWindow::openPopupMenu(const QPoint& globalPos)
{
    ensureClockMenu()->popup(globalPos);
}

void ClockWindow::showAbout()
{
    if (about_) {
        about_->show();
        about_->raise();
        about_->activateWindow();
        return;
    }
    about_ = ShowAbout(AddOnAboutConfig(config_.title), clock_.currentLocalDateTime().date(), nullptr, nullptr);
}

AboutWindow* ClockWindow::aboutBox() const
{
    return about_;
}

bool ClockWindow::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == label_ && event->type() == QEvent::MouseButtonRelease) {
        const auto* mouse = static_cast<QMouseEvent*>(event);
        if (mouse->button() == Qt::RightButton) {
            openPopupMenu(mouse->globalPosition().toPoint());
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void ClockWindow::moveEvent(QMoveEvent* event)
{
    QWidget::moveEvent(event);
    scheduleBackgroundRefresh();
}

void ClockWindow::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    scheduleBackgroundRefresh();
}

void ClockWindow::closeEvent(QCloseEvent* event)
{
    // Closed by the window manager or the session: the same as the menu's Exit.
    event->accept();
    quit();
}

} // namespace horalume

#include "moc_ClockWindow.cpp"
