#pragma once
#include "addons/AddOnClock.h"
#include "addons/AddOnConfig.h"
#include "addons/ClockGeometry.h"
#include "addons/LabelFont.h"
#include "core/ZoneClock.h"

#include <QDateTime>
#include <QPointer>
#include <QTimer>
#include <QWidget>

namespace horalume {

class AddOnDialogs;
class ClockLabel;
class DesktopWallpaper;
class AboutWindow;
class ClockMenu;
class SystemInfo;

// A desktop clock's window (objectName `Form1`): a borderless top-level window without taskbar button
// holding one label that shows the clock. It only shows state and forwards the right click to the popup
// menu; the text, the geometry and the font rules are plain functions.
class ClockWindow final : public QWidget {
    Q_OBJECT
public:
    // translucent: a compositing manager runs, so the window is made see-through and only the text shows.
    // Otherwise its background is the part of wallpaper under it, or the desktop colour where there is no
    // wallpaper (wallpaper may be null).
    ClockWindow(const AddOnConfig& config, SystemInfo& clock, AddOnDialogs& dialogs, bool translucent,
                DesktopWallpaper* wallpaper = nullptr, QWidget* parent = nullptr);
    ~ClockWindow() override;

    // Brings the clock up: formats, font, size, place, background, text colour, show; the clock then ticks.
    void start();

    // Fits label and window to the sizing sample in the current font, then shows the current text.
    void sizeClockWindow();
    // Reads the position key into currentPosition() and the monitor key, and moves the window to that
    // position on that monitor (the primary one while it is absent).
    void placeClockWindow();
    // Renews the label's text and arms the next tick just after the next whole second.
    void tick();

    const AddOnConfig& config() const { return config_; }
    const ClockFormats& formats() const { return formats_; }
    ClockLabel* label() const { return label_; }
    QTimer* timer() const { return timer_; }
    const ClockWindowLayout& layout() const { return layout_; }
    SystemInfo& clockTime() const { return clock_; }

    LabelFont labelFont() const;
    void setLabelFont(const LabelFont& font);
    // The text colour as stored: an explicit 0x00BBGGRR colour or a system colour reference.
    qint32 textColourValue() const { return textColour_; }
    void setTextColourValue(qint32 value);
    const QString& currentPosition() const { return currentPosition_; }
    void setCurrentPosition(const QString& position) { currentPosition_ = position; }
    // The zone the clock shows (its database name; empty or unknown: the local time) and the user's short
    // name for it, shown beside the time while the clock follows the zone.
    const QString& zone() const { return zone_; }
    const QString& zoneText() const { return zoneText_; }
    void setZone(const QString& zone, const QString& shortName);
    bool followsZone() const;

    void showClock();
    void hideClock();
    // Ends the add-on: drops the popup menu, closes every other window of the program, then ended().
    void quit();
    bool isEnding() const { return ending_; }

    // The popup menu, made on first use and dropped again by the commands that end with it.
    ClockMenu* clockMenu() const;
    ClockMenu* ensureClockMenu();
    void dropClockMenu();
    void openPopupMenu(const QPoint& globalPos);

    // Shows the About box not modal; a second call while it is open brings the same box forward.
    void showAbout();
    AboutWindow* aboutBox() const;

signals:
    void ended();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void showClockText(const QDateTime& local);
    // The zone's date and time now, when the clock follows a zone the database knows.
    std::optional<QDateTime> zoneTime();
    // The background under the window is read again once the events of the moment are handled, so a
    // burst of moves or wallpaper changes costs one read.
    void scheduleBackgroundRefresh();
    void refreshBackground();
    // Places the window again whenever a monitor comes, goes, or changes its place, size or work area, or
    // another one becomes the primary one.
    void followMonitors();
    // The changes of one moment (a monitor unplugged moves the others, too) cost one placing.
    void schedulePlacing();

    const AddOnConfig& config_;
    SystemInfo& clock_;
    AddOnDialogs& dialogs_;
    bool translucent_;
    DesktopWallpaper* wallpaper_;
    ClockLabel* label_;
    QTimer* timer_;
    ClockFormats formats_;
    ClockWindowLayout layout_;
    qint32 textColour_ = AddOnKeys::DefaultFontColor;
    QString currentPosition_;
    QString zone_;
    QString zoneText_;
    ZoneClock zoneClock_;
    QPointer<ClockMenu> clockMenu_;
    QPointer<AboutWindow> about_;
    bool ending_ = false;
    bool backgroundRefreshPending_ = false;
    QTimer* placing_ = nullptr;
};

} // namespace horalume
