#include "platform/x11/X11WindowSystem.h"

#include "platform/x11/ActiveWindowFollower.h"
#include "platform/x11/DeferredDeletes.h"
#include "platform/x11/FollowedWindows.h"
#include "platform/x11/GiveBackPlanning.h"
#include "platform/x11/KeptTitleFormat.h"
#include "platform/x11/LeftoverTitleRepair.h"
#include "platform/x11/TitleWriter.h"
#include "platform/x11/WindowQueries.h"
#include "platform/x11/X11Connection.h"

#include <QCoreApplication>
#include <QObject>
#include <QTimer>

#include <xcb/xcb.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <thread>
#include <tuple>
#include <utility>
#include <vector>

namespace horalume {

using namespace x11;

namespace {

constexpr uint32_t kClassLongs = 256;
constexpr uint32_t kWindowTypeLongs = 32;

TitleProperty TitlePropertyOf(const X11Connection& connection, xcb_atom_t atom)
{
    if (atom == connection.atom(Atom::NetWmName))
        return TitleProperty::NetWmName;
    if (atom == XCB_ATOM_WM_NAME)
        return TitleProperty::WmName;
    return TitleProperty::Other;
}

} // namespace

// The parts, and the rules that tie them: every call takes in what the server has sent first, works on a
// working connection (opened again once when it breaks during the call), and reports from the event loop.
struct X11WindowSystem::Impl {
    X11Connection connection;
    FollowedWindows followed;
    DeferredDeletes deletes;
    TitleWriter writer{connection};
    WindowQueries queries{connection};
    QObject context; // receiver of the socket notifier, the timer and posted reports
    ActiveWindowFollower follower{connection, context,
                                  {[this] {
                                       if (handler)
                                           handler->activeWindowChanged();
                                   },
                                   [this] { reportDisplayLost(); }, [this] { return ready(); }}};
    LeftoverTitleRepair repair{connection, writer, followed, deletes, [this](WindowId window) { deleteWaits(window); }};
    QTimer deleteTimer;
    WindowChangeHandler* handler = nullptr;
    bool displayLostReported = false;

    Impl()
    {
        connection.setEventSink([this](const xcb_generic_event_t* event) { process(event); });
        deleteTimer.setSingleShot(true);
        QObject::connect(&deleteTimer, &QTimer::timeout, &context, [this] {
            attempt(true, [this] {
                connection.takeEvents(true);
                sendDeletes(deletes.takeDue());
                connection.flush();
                return true;
            });
            scheduleDeletes();
        });
    }

    // ----- the connection --------------------------------------------------------------------------------

    // True when the connection works, opening it again when it broke; a failure tells the handler that the
    // display is lost.
    bool ready()
    {
        switch (connection.ready()) {
        case X11Connection::Readiness::Ready:
            return true;
        case X11Connection::Readiness::Reopened:
            resumeAfterReopen();
            return true;
        case X11Connection::Readiness::Waiting:
            return false;
        case X11Connection::Readiness::Failed:
            break;
        }
        reportDisplayLost();
        return false;
    }

    // Runs a call on a working connection; when the connection breaks during it, once more on a fresh one
    // (what the broken one left half done is looked at again when it is opened).
    template <typename Result, typename Call>
    Result attempt(Result fallback, Call&& call)
    {
        for (int round = 0; round < 2; ++round) {
            if (!ready())
                return fallback;
            Result result = call();
            if (connection.alive())
                return result;
        }
        return fallback;
    }

    // Nothing came while the connection was broken: follow again what we followed, look at what our writes
    // left, and let the handler read the active window anew.
    void resumeAfterReopen()
    {
        deletes.clear();
        const std::vector<WindowId> written = followed.followAgain([this](WindowId window) { return writer.follow(window); });
        readFollowed(written, [this](WindowId window, const TitleRead& read) { followed.matchAfterReopen(window, read); });
        if (handler) {
            if (!follower.alive())
                follower.start();
            post([this] {
                if (handler)
                    handler->activeWindowChanged();
            });
        }
    }

    // Runs `report` from the event loop, never from inside one of our calls.
    void post(std::function<void()> report)
    {
        if (QCoreApplication::instance())
            QTimer::singleShot(0, &context, std::move(report));
    }

    void reportDisplayLost()
    {
        if (!handler || displayLostReported)
            return;
        displayLostReported = true;
        post([this] {
            if (handler)
                handler->displayLost();
        });
    }

    // ----- events of the followed windows ----------------------------------------------------------------

    void process(const xcb_generic_event_t* event)
    {
        const uint8_t type = event->response_type & 0x7F;
        if (type == 0) {
            // Errors of requests without replies: a window we wrote to or selected on has gone.
            const auto* error = reinterpret_cast<const xcb_generic_error_t*>(event);
            if (error->error_code == XCB_WINDOW)
                windowGone(error->resource_id);
            return;
        }
        if (type == XCB_DESTROY_NOTIFY) {
            windowGone(reinterpret_cast<const xcb_destroy_notify_event_t*>(event)->window);
            return;
        }
        if (type != XCB_PROPERTY_NOTIFY)
            return;
        const auto* change = reinterpret_cast<const xcb_property_notify_event_t*>(event);
        const TitleProperty property = TitlePropertyOf(connection, change->atom);
        deletes.titleChanged(change->window, property, event->full_sequence);
        followed.titleChanged(change->window, property, event->full_sequence);
    }

    void windowGone(WindowId window)
    {
        deletes.windowGone(window);
        followed.windowGone(window);
    }

    // Tells the handler which followed windows were retitled by their applications or closed.
    void reportChanges()
    {
        std::vector<WindowId> gone = followed.takeClosed();
        std::vector<std::tuple<WindowId, QString, bool>> titles;
        readFollowed(followed.takeRetitled(), [&](WindowId window, const TitleRead& read) {
            followed.takeIn(window, read);
            titles.emplace_back(window, read.tooLong ? QString() : titleOf(window, read.properties), read.tooLong);
        });
        const std::vector<WindowId> goneMeanwhile = followed.takeClosed();
        gone.insert(gone.end(), goneMeanwhile.begin(), goneMeanwhile.end());
        if (!handler)
            return;
        for (WindowId window : gone)
            handler->windowClosed(window);
        for (const auto& [window, title, tooLong] : titles)
            handler->titleChanged(window, title, tooLong);
    }

    // Reads the titles of those of `windows` still followed, in one exchange; a window found gone is
    // dropped, each other one handed to `use` with what was read.
    template <typename Use>
    void readFollowed(const std::vector<WindowId>& windows, Use&& use)
    {
        std::vector<WindowId> still;
        std::copy_if(windows.begin(), windows.end(), std::back_inserter(still),
                     [this](WindowId window) { return followed.contains(window); });
        const std::vector<TitleRead> reads = connection.readTitles(still);
        for (size_t i = 0; i < still.size(); ++i) {
            if (!followed.contains(still[i]))
                continue;
            if (reads[i].windowGone)
                windowGone(still[i]);
            else
                use(still[i], reads[i]);
        }
    }

    QString titleOf(WindowId window, const TitleProperties& properties) const
    {
        return followed.titleOf(window, properties, connection.textAtoms());
    }

    FollowedWindows::Window& follow(WindowId window)
    {
        return followed.follow(window, [this, window] { return writer.follow(window); });
    }

    void unfollow(WindowId window)
    {
        if (followed.forget(window))
            writer.unfollow(window);
    }

    // ----- the deletes a give-back leaves waiting --------------------------------------------------------

    // Listens for the application's own title on a window whose delete waits, and wakes us when it is due.
    void deleteWaits(WindowId window)
    {
        deletes.listeningFrom(window, writer.follow(window));
        scheduleDeletes();
    }

    void scheduleDeletes()
    {
        const std::optional<DeferredDeletes::TimePoint> first = deletes.firstDue();
        if (!first || !QCoreApplication::instance())
            return;
        const auto wait = std::chrono::ceil<std::chrono::milliseconds>(*first - std::chrono::steady_clock::now());
        deleteTimer.start(std::max<qint64>(0, wait.count()));
    }

    void sendDeletes(const std::vector<DeferredDeletes::Delete>& requests)
    {
        for (const DeferredDeletes::Delete& request : requests)
            sendDelete(request);
    }

    void sendDelete(const DeferredDeletes::Delete& request)
    {
        if (const std::optional<uint32_t> since = writer.sendDelete(request, followed.contains(request.window)))
            followed.listeningFrom(request.window, *since);
    }

    // A window whose delete waits is read again: the delete goes now, and `read` becomes what it holds.
    void settle(WindowId window, TitleProperties& read)
    {
        if (const std::optional<DeferredDeletes::Delete> request = deletes.settle(window, read))
            sendDelete(*request);
    }
};

std::unique_ptr<X11WindowSystem> X11WindowSystem::connect()
{
    auto impl = std::make_unique<Impl>();
    if (!impl->connection.open())
        return nullptr;
    return std::unique_ptr<X11WindowSystem>(new X11WindowSystem(std::move(impl)));
}

X11WindowSystem::X11WindowSystem(std::unique_ptr<Impl> impl) : d_(std::move(impl)) {}

X11WindowSystem::~X11WindowSystem()
{
    d_->handler = nullptr;
    d_->follower.stop();
    // A title given back on the way out: the readers of titles get their moment before the delete.
    finishGivingBack();
    // A server can drop the last requests of a client that disconnects right after sending them, and the
    // last request is usually the title given back on the way out: one round trip makes sure it was read.
    d_->connection.sync();
}

bool X11WindowSystem::isConnected() const
{
    return d_->connection.alive();
}

quint64 X11WindowSystem::roundTrips() const
{
    return d_->connection.roundTrips();
}

int X11WindowSystem::keptTitleCount() const
{
    return d_->followed.keptTitleCount();
}

bool X11WindowSystem::keepsTitleOf(WindowId window) const
{
    return d_->followed.keepsTitleOf(window);
}

void X11WindowSystem::setChangeHandler(WindowChangeHandler* handler)
{
    d_->handler = handler;
    d_->followed.setReporting(handler != nullptr);
    if (!handler) {
        d_->follower.stop();
        return;
    }
    if (d_->ready() && !d_->follower.start())
        d_->reportDisplayLost();
}

bool X11WindowSystem::reportsActiveWindowChanges() const
{
    return d_->handler && d_->follower.reportsChanges() && d_->connection.alive();
}

void X11WindowSystem::reportWindowChanges()
{
    d_->attempt(true, [this] {
        d_->connection.takeEvents(true);
        d_->reportChanges();
        return true;
    });
}

void X11WindowSystem::stopFollowing()
{
    d_->attempt(true, [this] {
        d_->connection.takeEvents(true);
        for (WindowId window : d_->followed.withoutOurWrite())
            d_->unfollow(window);
        d_->followed.forgetReports();
        d_->connection.flush();
        return true;
    });
}

WindowId X11WindowSystem::activeWindow()
{
    return d_->attempt(WindowId(0), [this]() -> WindowId {
        d_->connection.takeEvents(true);
        return d_->queries.activeWindow();
    });
}

QString X11WindowSystem::className(WindowId window)
{
    if (window == 0)
        return {};
    return d_->attempt(QString(), [&]() -> QString {
        d_->connection.takeEvents(true);
        const PropertyRead wmClass = d_->connection.property(window, XCB_ATOM_WM_CLASS, kClassLongs);
        if (wmClass.windowGone) {
            d_->windowGone(window);
            return {};
        }
        return wmClass.value ? ClassFromWmClass(wmClass.value->bytes) : QString();
    });
}

bool X11WindowSystem::isNeverStampedKind(WindowId window)
{
    if (window == 0)
        return false;
    return d_->attempt(false, [&] {
        d_->connection.takeEvents(true);
        return d_->queries.isNeverStampedType(d_->connection.property(
            window, d_->connection.atom(Atom::NetWmWindowType), kWindowTypeLongs, XCB_ATOM_ATOM));
    });
}

QString X11WindowSystem::title(WindowId window)
{
    if (window == 0)
        return {};
    return d_->attempt(QString(), [&]() -> QString {
        d_->connection.takeEvents(true);
        X11Connection::TitleReply reply = d_->connection.requestTitle(window);
        const TitleRead read = X11Connection::readTitle(reply);
        if (read.windowGone) {
            d_->windowGone(window);
            return {};
        }
        if (read.tooLong)
            return {};
        return d_->titleOf(window, read.properties);
    });
}

WindowFacts X11WindowSystem::facts(WindowId window)
{
    if (window == 0)
        return {};
    return d_->attempt(WindowFacts{}, [&]() -> WindowFacts {
        X11Connection& connection = d_->connection;
        connection.takeEvents(true);
        if (const std::optional<WindowId> previous = d_->followed.readingFactsOf(window))
            d_->unfollow(*previous);
        // Follow first, then read: a title set after the read comes as an event.
        const bool ours = d_->follow(window).record.has_value();
        // A window given back a moment ago still carries our copy of its title: no leftover of another run.
        const bool givenBackLately = d_->deletes.waits(window);
        const bool askKept = d_->repair.enabled() && !ours && !givenBackLately;
        // One exchange for everything.
        PropertyReply wmClass = connection.requestProperty(window, XCB_ATOM_WM_CLASS, kClassLongs);
        PropertyReply type =
            connection.requestProperty(window, connection.atom(Atom::NetWmWindowType), kWindowTypeLongs, XCB_ATOM_ATOM);
        X11Connection::TitleReply titleReply = connection.requestTitle(window);
        PropertyReply kept = askKept ? connection.requestProperty(window, connection.atom(Atom::KeptTitle), kKeptTitleLongs)
                                     : PropertyReply{};

        const PropertyRead classRead = X11Connection::readProperty(wmClass);
        const PropertyRead typeRead = X11Connection::readProperty(type);
        TitleRead titleRead = X11Connection::readTitle(titleReply);
        const PropertyRead keptRead = askKept ? X11Connection::readProperty(kept) : PropertyRead{};
        if (!connection.alive())
            return {};
        if (classRead.windowGone || typeRead.windowGone || titleRead.windowGone || !d_->followed.contains(window)) {
            d_->windowGone(window);
            return {};
        }
        if (givenBackLately) {
            d_->settle(window, titleRead.properties);
        } else if (keptRead.value && keptRead.bytesAfter == 0 && !titleRead.tooLong
                   && !d_->followed.keepsTitleOf(window)) {
            // An earlier run stamped this window and never gave it back: give it back before anything else.
            titleRead.properties = d_->repair.repair(window, *keptRead.value, titleRead.properties);
            if (!d_->followed.contains(window))
                return {};
        }
        d_->followed.takeIn(window, titleRead);
        WindowFacts facts;
        facts.className = classRead.value ? ClassFromWmClass(classRead.value->bytes) : QString();
        facts.titleTooLong = titleRead.tooLong;
        facts.title = titleRead.tooLong ? QString() : d_->titleOf(window, titleRead.properties);
        facts.neverStamped = d_->queries.isNeverStampedType(typeRead);
        return facts;
    });
}

void X11WindowSystem::setTitle(WindowId window, const QString& title)
{
    if (window == 0)
        return;
    d_->attempt(true, [&] {
        X11Connection& connection = d_->connection;
        // What the server has sent up to now: a title the application set a moment ago, also while the clock
        // composed this one, must not be overwritten. One read of the socket and no round trip, so a title
        // set while this write travels to the server is still lost to it.
        connection.takeEvents(true);
        FollowedWindows::Window& f = d_->follow(window);
        if (f.retitled)
            return true; // its own new title stands; it is reported, and the clock decides again with it
        if (d_->deletes.waits(window))
            f.known.reset(); // what it holds now decides whether the plain title is ours
        if (!f.known) {
            // Not read since it was followed: read it now.
            X11Connection::TitleReply reply = connection.requestTitle(window);
            TitleRead read = X11Connection::readTitle(reply);
            if (!connection.alive())
                return false;
            if (read.windowGone) {
                d_->windowGone(window);
                return true;
            }
            d_->settle(window, read.properties);
            if (read.tooLong || !d_->followed.contains(window))
                return true; // never stamped
            d_->followed.takeIn(window, read);
        }
        const TitleProperties written = EncodeTitle(title, connection.textAtoms());
        const FollowedWindows::Stamp stamp = d_->followed.stampOf(window, written);
        const std::optional<QByteArray> kept =
            stamp.writeKeptTitle ? std::optional(EncodeKeptTitle(stamp.record.clients)) : std::nullopt;
        if (!FitsRequest(written.netWmName->bytes.size(), connection.maxRequestBytes())
            || !FitsRequest(written.wmName->bytes.size(), connection.maxRequestBytes())
            || (kept && !FitsRequest(kept->size(), connection.maxRequestBytes()))) {
            return true; // a title the server cannot take is not written at all
        }
        const uint32_t since = d_->writer.writeStamp(window, written, kept);
        connection.flush();
        // Kept even when the connection broke meanwhile: opened again, what the window shows is compared
        // with this write.
        d_->followed.wrote(window, stamp, written, since);
        return true;
    });
}

void X11WindowSystem::giveTitleBack(WindowId window)
{
    if (window == 0)
        return;
    d_->attempt(true, [&] {
        X11Connection& connection = d_->connection;
        connection.takeEvents(true);
        const FollowedWindows::Window* f = d_->followed.find(window);
        if (!f)
            return true;
        const std::optional<TitleRecord> record = f->record;
        d_->writer.unfollow(window);
        std::optional<TitleWriter::Deferred> deferred;
        if (record) {
            // What the record keeps as the client's own is what each property holds afterwards.
            deferred = d_->writer.writePlan(window, PlanGiveBack(*record), record->clients, true);
            if (!deferred)
                d_->writer.deleteKeptTitle(window);
        }
        connection.flush();
        // Forgotten only once the server has it: when the connection broke, the next one does it again.
        if (connection.alive()) {
            d_->followed.forget(window);
            if (deferred) {
                d_->deletes.defer(window, deferred->plain, deferred->wmNameAgain);
                d_->deletes.dropKeptTitleWith(window); // a crash meanwhile is repaired by the next run
                d_->deleteWaits(window);
                connection.flush();
            }
        }
        return true;
    });
}

void X11WindowSystem::finishGivingBack()
{
    d_->deleteTimer.stop();
    const std::optional<DeferredDeletes::TimePoint> last = d_->deletes.lastDue();
    if (!last || !d_->connection.alive())
        return;
    d_->connection.flush();
    std::this_thread::sleep_until(*last);
    d_->connection.takeEvents(true);
    d_->sendDeletes(d_->deletes.takeAll());
    d_->connection.flush();
}

void X11WindowSystem::giveBackLeftoverTitles()
{
    d_->repair.enable();
    d_->attempt(true, [this] {
        d_->connection.takeEvents(true);
        return d_->repair.repairAll();
    });
}

WindowId X11WindowSystem::windowUnderPointer()
{
    return d_->attempt(WindowId(0), [this] {
        d_->connection.takeEvents(true);
        return d_->queries.windowUnderPointer();
    });
}

QPoint X11WindowSystem::cursorPosition()
{
    return d_->attempt(QPoint(), [this] {
        d_->connection.takeEvents(true);
        return d_->queries.cursorPosition();
    });
}

void X11WindowSystem::setCursorPosition(const QPoint& position)
{
    d_->attempt(true, [&] {
        d_->connection.takeEvents(true);
        d_->queries.warpPointer(position);
        return true;
    });
}

void X11WindowSystem::activate(WindowId window)
{
    if (window == 0)
        return;
    d_->attempt(true, [&] {
        d_->connection.takeEvents(true);
        d_->queries.activate(window);
        return true;
    });
}

std::unique_ptr<WindowSystem> CreateX11WindowSystem()
{
    return X11WindowSystem::connect();
}

} // namespace horalume
