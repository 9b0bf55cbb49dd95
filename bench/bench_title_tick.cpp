// Cost of the title clock against a real X server, through the same X11 window system and engine the
// program uses, following the X events as the program does (an event loop runs; the window manager must
// name the active window on the root window, as icewm does).
//
// - BM_TitleTick: the steady tick, the same window in front: the clock text composed with every piece on
//   and one title write. Counters: X round trips per tick (budget: 0) and, as Google Benchmark's CPU
//   time, this process's processor time per tick.
// - BM_FocusChange: another window is activated through the window manager (from a connection of its
//   own) and the clock reacts to the event: the old window gets its title back and the new one is
//   stamped. Counter: X round trips per focus change (budget: 2); the wall time per iteration includes
//   the window manager's work.
//
//   DISPLAY=:N bench_title_tick [--use-active] [Google Benchmark options]
//
// By default the benchmark makes two test windows of its own (class "HorlumBench", plain titles) and
// stamps the first. With --use-active it stamps whatever window is active when it starts instead
// (bench/bench_horlum.py runs it so, with an xterm in front) and switches between it and one test window.
// The windows' own titles are given back at the end.
#include "FullClockSettings.h"
#include "core/ClockText.h"
#include "core/TitleEngine.h"
#include "app/WindowSystemTitleWindows.h"
#include "platform/x11/X11WindowSystem.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>

#include <benchmark/benchmark.h>
#include <xcb/xcb.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <thread>
#include <vector>

using namespace horalume;

namespace {

// A plain top-level window on a connection of its own, the way an ordinary application makes one.
class TestWindow {
public:
    ~TestWindow()
    {
        if (connection_) {
            if (window_)
                xcb_destroy_window(connection_, window_);
            xcb_flush(connection_);
            xcb_disconnect(connection_);
        }
    }

    // Creates and maps the window and waits until it is on screen; false with a message when it cannot.
    bool create(std::string* error)
    {
        int screenNumber = 0;
        connection_ = xcb_connect(nullptr, &screenNumber);
        if (xcb_connection_has_error(connection_)) {
            *error = "cannot open the X display for the test window";
            return false;
        }
        xcb_screen_iterator_t screens = xcb_setup_roots_iterator(xcb_get_setup(connection_));
        for (int i = 0; i < screenNumber && screens.rem; ++i)
            xcb_screen_next(&screens);
        const xcb_screen_t* screen = screens.data;
        window_ = xcb_generate_id(connection_);
        const uint32_t values[] = {screen->white_pixel, XCB_EVENT_MASK_STRUCTURE_NOTIFY};
        xcb_create_window(connection_, XCB_COPY_FROM_PARENT, window_, screen->root, 100, 100, 480, 200, 0,
                          XCB_WINDOW_CLASS_INPUT_OUTPUT, screen->root_visual,
                          XCB_CW_BACK_PIXEL | XCB_CW_EVENT_MASK, values);
        static const char wmClass[] = "horlumbench\0HorlumBench"; // instance, class (both NUL-ended)
        xcb_change_property(connection_, XCB_PROP_MODE_REPLACE, window_, XCB_ATOM_WM_CLASS, XCB_ATOM_STRING, 8,
                            sizeof wmClass, wmClass);
        const char title[] = "Title tick benchmark";
        xcb_change_property(connection_, XCB_PROP_MODE_REPLACE, window_, XCB_ATOM_WM_NAME, XCB_ATOM_STRING, 8,
                            std::strlen(title), title);
        const xcb_atom_t netWmName = intern("_NET_WM_NAME");
        const xcb_atom_t utf8 = intern("UTF8_STRING");
        if (netWmName && utf8)
            xcb_change_property(connection_, XCB_PROP_MODE_REPLACE, window_, netWmName, utf8, 8,
                                std::strlen(title), title);
        // WM_HINTS with the input hint set: the window takes the focus when activated.
        const uint32_t hints[9] = {1u, 1u, 0, 0, 0, 0, 0, 0, 0};
        xcb_change_property(connection_, XCB_PROP_MODE_REPLACE, window_, XCB_ATOM_WM_HINTS, XCB_ATOM_WM_HINTS, 32,
                            9, hints);
        xcb_map_window(connection_, window_);
        xcb_flush(connection_);
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (std::chrono::steady_clock::now() < deadline) {
            while (xcb_generic_event_t* event = xcb_poll_for_event(connection_)) {
                const bool mapped = (event->response_type & 0x7f) == XCB_MAP_NOTIFY;
                std::free(event);
                if (mapped)
                    return true;
            }
            if (xcb_connection_has_error(connection_)) {
                *error = "the X connection of the test window broke";
                return false;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        *error = "the test window was not mapped within 10 s";
        return false;
    }

    xcb_window_t id() const { return window_; }

    // Asks the window manager to activate `window`, as a pager does (from this connection, so the
    // request is not one of the clock's).
    void requestActivation(xcb_window_t window)
    {
        static const xcb_atom_t active = intern("_NET_ACTIVE_WINDOW");
        xcb_client_message_event_t message{};
        message.response_type = XCB_CLIENT_MESSAGE;
        message.format = 32;
        message.window = window;
        message.type = active;
        message.data.data32[0] = 2; // source: a pager
        const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(connection_)).data;
        xcb_send_event(connection_, 0, screen->root,
                       XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                       reinterpret_cast<const char*>(&message));
        xcb_flush(connection_);
    }

private:
    xcb_atom_t intern(const char* name)
    {
        const xcb_intern_atom_cookie_t cookie = xcb_intern_atom(connection_, 0, std::strlen(name), name);
        xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(connection_, cookie, nullptr);
        const xcb_atom_t atom = reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
        std::free(reply);
        return atom;
    }

    xcb_connection_t* connection_ = nullptr;
    xcb_window_t window_ = 0;
};

// Asks for the window to become active until it is, and stays so for a quarter second (a window manager
// takes a moment to manage a window that has just been mapped, and may give that one the focus late);
// false after 10 s.
bool MakeActive(X11WindowSystem& windows, WindowId window)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    int steady = 0;
    while (std::chrono::steady_clock::now() < deadline && steady < 5) {
        if (windows.activeWindow() == window) {
            ++steady;
        } else {
            steady = 0;
            windows.activate(window);
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return steady == 5;
}

constexpr benchmark::IterationCount kTicks = 20000;

struct Bench {
    X11WindowSystem* windows = nullptr;
    WindowId target = 0;
    WindowId other = 0;
    TestWindow* activator = nullptr;
};
Bench g_bench;

// The program's title clock on the benchmark's windows: engine, window side and their reports.
struct Clock {
    WindowSystemTitleWindows titleWindows{*g_bench.windows};
    const ClockSettings settings = EverythingOn();
    const PersonalStrings strings = LoadedStrings();
    ClockTextState clockText;
    // As the program composes: the current instant, the user's locale, the state kept across ticks.
    TitleEngine engine{titleWindows, settings, [this] {
                           ComposeClockText(settings, strings, CurrentClockInstant(), QLocale(), clockText);
                           return clockText.ClockText;
                       }};
    Clock()
    {
        titleWindows.reportTo(engine, [this] { engine.tick(); }, {});
    }
    ~Clock() { engine.giveTitleBack(); }

    bool stamps(WindowId window) const
    {
        return engine.stampedWindow() == window && !engine.lastWrittenTitle().isEmpty();
    }
    // Runs the event loop until the clock stamps `window`; false after 5 s.
    bool waitUntilStamped(WindowId window)
    {
        QElapsedTimer timer;
        timer.start();
        while (!stamps(window) && timer.elapsed() < 5000)
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
        return stamps(window);
    }
};

// The title clock's tick in its common state: the same window stays in front and is stamped anew.
void BM_TitleTick(benchmark::State& state)
{
    X11WindowSystem& windows = *g_bench.windows;
    MakeActive(windows, g_bench.target);
    Clock clock;
    if (!windows.reportsActiveWindowChanges()) {
        state.SkipWithError("the window manager does not name the active window: no events to follow");
        return;
    }
    const QString ownTitle = windows.title(g_bench.target);
    // The first tick reads the active window and keeps its own title: not what runs once a second.
    clock.engine.tick();
    if (!clock.stamps(g_bench.target)) {
        state.SkipWithError("the test window is not the active one, or it is not eligible for the clock");
        return;
    }
    const quint64 tripsBefore = windows.roundTrips();
    for (auto _ : state)
        clock.engine.tick();
    const quint64 trips = windows.roundTrips() - tripsBefore;

    const QString written = windows.title(g_bench.target);
    const bool stamped = clock.stamps(g_bench.target) && written == clock.engine.lastWrittenTitle()
        && written.endsWith(clock.clockText.ClockText);
    clock.engine.giveTitleBack();
    // Reading the title back also waits until the server has taken the give-back: a client that ends
    // right after its last requests can lose them (the X server closes a hung-up connection without
    // reading what is still queued on it).
    const QString givenBack = windows.title(g_bench.target);
    if (!stamped) {
        state.SkipWithError("the window does not carry the clock text after the ticks");
        return;
    }
    if (givenBack != ownTitle) {
        std::fprintf(stderr, "bench_title_tick: after %lld ticks the window shows \"%s\" instead of \"%s\"\n",
                     static_cast<long long>(state.iterations()), givenBack.toUtf8().constData(),
                     ownTitle.toUtf8().constData());
        state.SkipWithError("the window did not get its own title back");
        return;
    }
    state.counters["round_trips_per_tick"] = benchmark::Counter(double(trips), benchmark::Counter::kAvgIterations);
    state.SetLabel(written.toStdString());
}

// Focus changes between the two windows, each acted on by the clock as the event arrives.
void BM_FocusChange(benchmark::State& state)
{
    X11WindowSystem& windows = *g_bench.windows;
    MakeActive(windows, g_bench.target);
    const QString targetTitle = windows.title(g_bench.target);
    const QString otherTitle = windows.title(g_bench.other);
    Clock clock;
    clock.engine.tick();
    if (!windows.reportsActiveWindowChanges() || !clock.stamps(g_bench.target)) {
        state.SkipWithError("no focus events to follow, or the first window is not stamped");
        return;
    }
    quint64 trips = 0;
    WindowId next = g_bench.other;
    for (auto _ : state) {
        const quint64 before = windows.roundTrips();
        g_bench.activator->requestActivation(next);
        if (!clock.waitUntilStamped(next)) {
            state.SkipWithError("the clock did not stamp the newly activated window within 5 s");
            return;
        }
        trips += windows.roundTrips() - before;
        next = next == g_bench.other ? g_bench.target : g_bench.other;
    }
    clock.engine.giveTitleBack();
    if (windows.title(g_bench.target) != targetTitle || windows.title(g_bench.other) != otherTitle) {
        state.SkipWithError("a window did not get its own title back");
        return;
    }
    g_bench.activator->requestActivation(g_bench.target);
    state.counters["round_trips_per_focus_change"] =
        benchmark::Counter(double(trips), benchmark::Counter::kAvgIterations);
}

} // namespace

int main(int argc, char** argv)
{
    int appArgc = 1;
    QCoreApplication app(appArgc, argv); // the event loop the window system's reports arrive on
    bool useActive = false;
    std::vector<char*> arguments;
    for (int i = 0; i < argc; ++i) {
        if (i > 0 && std::strcmp(argv[i], "--use-active") == 0)
            useActive = true;
        else
            arguments.push_back(argv[i]);
    }
    int count = int(arguments.size());
    benchmark::Initialize(&count, arguments.data());
    if (benchmark::ReportUnrecognizedArguments(count, arguments.data()))
        return 2;

    const char* display = std::getenv("DISPLAY");
    if (!display || !*display) {
        std::fputs("bench_title_tick: DISPLAY is not set; it needs an X server (see bench/bench_horlum.py)\n",
                   stderr);
        return 3;
    }
    std::unique_ptr<X11WindowSystem> windows = X11WindowSystem::connect();
    if (!windows) {
        std::fprintf(stderr, "bench_title_tick: cannot open the X display %s\n", display);
        return 3;
    }

    TestWindow first;
    TestWindow second;
    std::string error;
    WindowId target = 0;
    if (useActive) {
        target = windows->activeWindow();
        if (target == 0) {
            std::fputs("bench_title_tick: --use-active, but no window is active\n", stderr);
            return 4;
        }
    } else {
        if (!first.create(&error)) {
            std::fprintf(stderr, "bench_title_tick: %s\n", error.c_str());
            return 4;
        }
        target = first.id();
    }
    if (!second.create(&error)) {
        std::fprintf(stderr, "bench_title_tick: %s\n", error.c_str());
        return 4;
    }
    if (!MakeActive(*windows, target)) {
        std::fputs("bench_title_tick: the window to stamp did not become active within 10 s\n", stderr);
        return 4;
    }
    const WindowFacts facts = windows->facts(target);
    std::printf("display %s, window 0x%x, class \"%s\", title \"%s\"\n", display, unsigned(target),
                facts.className.toUtf8().constData(), facts.title.toUtf8().constData());
    std::fflush(stdout);

    g_bench = {windows.get(), target, second.id(), &second};
    // Focus changes first: every title written makes the window manager redraw, and the steady ticks leave
    // it a backlog it takes seconds to work through. A fixed count of ticks keeps that backlog short.
    benchmark::RegisterBenchmark("BM_FocusChange", BM_FocusChange)->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark("BM_TitleTick", BM_TitleTick)->Unit(benchmark::kMicrosecond)->Iterations(kTicks);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
