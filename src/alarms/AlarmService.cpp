#include "AlarmService.h"

#include "core/ClockSettings.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QWindow>

namespace horalume {

namespace {
constexpr int TickIntervalMs = 500;
// How long a new popup may take to appear on screen before the tick goes on without waiting further.
constexpr int PopupExposeWaitMs = 300;

// Ends a local event loop once the watched window has been exposed.
class ExposeWatcher : public QObject {
public:
    explicit ExposeWatcher(QEventLoop& loop)
        : loop_(loop)
    {
    }
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Expose) {
            if (auto* window = qobject_cast<QWindow*>(watched); window && window->isExposed())
                loop_.quit();
        }
        return false;
    }

private:
    QEventLoop& loop_;
};
} // namespace

AlarmService::AlarmService(Sound& sound, Shell& shell, SessionControl& session, SystemInfo& system,
                           int waveDeviceCount, std::function<const ClockSettings&()> settings,
                           QObject* parent)
    : QObject(parent)
    , settings_(std::move(settings))
    , checker_(table_, switches_, sound, shell, session, system, waveDeviceCount, settings_,
               AlarmChecker::Hooks{[this](int n) { showPopup(n); }, [this] { endProgram(); },
                                   [this] { emit trayRefresh(); }})
{
    timer_.setInterval(TickIntervalMs);
    timer_.setTimerType(Qt::PreciseTimer);
    connect(&timer_, &QTimer::timeout, this, &AlarmService::tick);
}

AlarmService::AlarmService(Sound& sound, Shell& shell, SessionControl& session, SystemInfo& system,
                           int waveDeviceCount, const ClockSettings& settings, QObject* parent)
    : AlarmService(sound, shell, session, system, waveDeviceCount,
                   [s = &settings]() -> const ClockSettings& { return *s; }, parent)
{
}

void AlarmService::load()
{
    ReadAlarmSettings(table_, switches_);
}

void AlarmService::start()
{
    if (!ended_)
        timer_.start();
}

void AlarmService::tick()
{
    if (inTick_ || ended_)
        return;
    inTick_ = true;
    const auto outcome = checker_.tick();
    if (outcome == AlarmChecker::TickOutcome::ExitRequested)
        return; // the service may be gone already
    inTick_ = false;
}

ExecuteOutcome AlarmService::executeEntry(int n)
{
    const ExecuteOutcome outcome = checker_.ExecuteEntry(n);
    if (outcome == ExecuteOutcome::ExitCommandStarted)
        endProgram();
    return outcome;
}

bool AlarmService::applyEditedAlarm(int n, const AlarmRecord& edited)
{
    if (!AlarmTable::IsAlarmNumber(n) || !SaveAlarmRecord(n, edited))
        return false;
    AlarmRecord& record = table_.Record(n);
    record = edited;
    record.RebuildTimeText();
    switches_.setOn(n, true, false); // stored with the record
    emit alarmEdited(n);
    return true;
}

void AlarmService::endProgram()
{
    ended_ = true;
    timer_.stop();
    emit exitRequested();
}

void AlarmService::showPopup(int n)
{
    if (popupFactory_) {
        popupFactory_(n);
        return;
    }
    const QString timeFormat = settings_ ? settings_().TimeFormat : QString();
    QPointer<AlarmPopup> popup = new AlarmPopup(n, &table_.Record(n), timeFormat, &switches_, popupIcon_);
    popup->showCentred();
    // The pause and a played sound hold the thread right after this: let the window reach the screen
    // first so it is visible meanwhile. User input waits; a tick due meanwhile is dropped by tick().
    if (QWindow* window = popup->windowHandle(); window && !window->isExposed()) {
        QEventLoop loop;
        ExposeWatcher watcher(loop);
        window->installEventFilter(&watcher);
        QTimer::singleShot(PopupExposeWaitMs, &loop, &QEventLoop::quit);
        loop.exec(QEventLoop::ExcludeUserInputEvents);
        if (popup && popup->windowHandle())
            popup->windowHandle()->removeEventFilter(&watcher);
    }
    if (popup)
        popup->repaint();
}

} // namespace horalume
