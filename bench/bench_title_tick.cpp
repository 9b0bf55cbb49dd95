// Cost of one title clock tick against a real X server: the engine reads the active window, its class,
// kind and title, composes the clock text with every piece switched on and writes the new title, through
// the same X11 window system the program uses. Counters: X round trips per tick (budget: at most 2, the
// requests of a step pipelined) and, as Google Benchmark's CPU time, this process's processor time per
// tick (the X server's share is not in it; the wall time includes waiting for the server).
//
//   DISPLAY=:N bench_title_tick [--use-active] [Google Benchmark options]
//
// By default the benchmark makes a test window of its own (class "HorlumBench", a plain title), activates
// it through the window manager (or gives it the input focus when none runs) and stamps it. With
// --use-active it stamps whatever window is active when it starts instead (bench/bench_horlum.py runs it
// so, with an xterm in front). The window's own title is given back at the end.
#include "FullClockSettings.h"
#include "core/ClockText.h"
#include "core/TitleEngine.h"
#include "platform/WindowSystemTitleWindows.h"
#include "platform/x11/X11WindowSystem.h"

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

// Asks for the window to become active until it is (a window manager takes a moment to manage a window
// that has just been mapped); false after 10 s.
bool MakeActive(X11WindowSystem& windows, WindowId window)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (std::chrono::steady_clock::now() < deadline) {
        windows.activate(window);
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        if (windows.activeWindow() == window)
            return true;
    }
    return false;
}

struct Bench {
    X11WindowSystem* windows = nullptr;
    WindowId target = 0;
};
Bench g_bench;

// The title clock's tick in its common state: the same window stays in front and is stamped anew.
void BM_TitleTick(benchmark::State& state)
{
    X11WindowSystem& windows = *g_bench.windows;
    WindowSystemTitleWindows titleWindows(windows);
    const ClockSettings settings = EverythingOn();
    const PersonalStrings strings = LoadedStrings();
    ClockTextState clockText;
    // As the program composes: the current instant, the user's locale, the state kept across ticks.
    TitleEngine engine(titleWindows, settings, [&] {
        ComposeClockText(settings, strings, CurrentClockInstant(), QLocale(), clockText);
        return clockText.ClockText;
    });

    const QString ownTitle = windows.title(g_bench.target);
    // The first tick keeps the window's own title for the give-back, which costs one exchange more than
    // the ticks that follow: it is not what runs once a second.
    engine.Tick();
    if (engine.StampedWnd != g_bench.target) {
        state.SkipWithError("the test window is not the active one, or it is not eligible for the clock");
        return;
    }
    const quint64 tripsBefore = windows.roundTrips();
    for (auto _ : state)
        engine.Tick();
    const quint64 trips = windows.roundTrips() - tripsBefore;

    const QString written = windows.title(g_bench.target);
    const bool stamped = engine.StampedWnd == g_bench.target && written == engine.LastWrittenTitle
        && written.endsWith(clockText.ClockText);
    engine.GiveTitleBack();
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

} // namespace

int main(int argc, char** argv)
{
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
    std::unique_ptr<WindowSystem> created = CreateX11WindowSystem();
    auto* windows = dynamic_cast<X11WindowSystem*>(created.get());
    if (!windows) {
        std::fprintf(stderr, "bench_title_tick: cannot open the X display %s\n", display);
        return 3;
    }

    TestWindow own;
    WindowId target = 0;
    if (useActive) {
        target = windows->activeWindow();
        if (target == 0) {
            std::fputs("bench_title_tick: --use-active, but no window is active\n", stderr);
            return 4;
        }
    } else {
        std::string error;
        if (!own.create(&error)) {
            std::fprintf(stderr, "bench_title_tick: %s\n", error.c_str());
            return 4;
        }
        target = own.id();
        if (!MakeActive(*windows, target)) {
            std::fputs("bench_title_tick: the test window did not become active within 10 s\n", stderr);
            return 4;
        }
    }
    const WindowFacts facts = windows->facts(target);
    std::printf("display %s, window 0x%x, class \"%s\", title \"%s\"\n", display, unsigned(target),
                facts.className.toUtf8().constData(), facts.title.toUtf8().constData());
    std::fflush(stdout);

    g_bench = {windows, target};
    benchmark::RegisterBenchmark("BM_TitleTick", BM_TitleTick)->Unit(benchmark::kMicrosecond);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
