#pragma once
#include "platform/WindowSystem.h"
#include "platform/x11/TitleEvents.h"
#include "platform/x11/TitleRecord.h"
#include "platform/x11/TitleText.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <unordered_map>
#include <utility>
#include <vector>

namespace horalume::x11 {

// The windows whose title events we follow: the one whose facts were read last, and every one whose title
// carries our write, with the record of that write. Events come in (a title property changed, a window
// went), reads come in, and out come the decisions: whether a window's own new title stands, what title it
// shows seen past our write, what to report. It talks to no server: the caller selects the events and
// hands over the sequence number of the selection.
class FollowedWindows {
public:
    struct Window {
        uint32_t since = 0;                   // events count from this request on (our latest selection)
        std::optional<TitleRecord> record;    // while its title carries our write
        std::optional<TitleProperties> known; // its title properties as last read or written
        bool retitled = false;                // the application has set its title since then
        bool keptTitleStale = true;           // the copy kept on the window differs from record->clients
    };

    // Retitled and closed windows are collected for a report only while someone listens.
    void setReporting(bool reporting) { reporting_ = reporting; }

    bool contains(WindowId window) const { return windows_.count(window) != 0; }
    Window* find(WindowId window);
    const Window* find(WindowId window) const;
    bool keepsTitleOf(WindowId window) const;
    int keptTitleCount() const;
    WindowId factsWindow() const { return factsWindow_; }

    // Starts following `window`; `select` selects its events and gives the request's sequence number.
    // A window followed already keeps its selection.
    Window& follow(WindowId window, const std::function<uint32_t()>& select);
    // Stops following (the caller unselects the events where needed); false when it was not followed.
    bool forget(WindowId window);
    // The facts of `window` are read now: the window read before is returned when nothing of ours is on
    // it, to be unfollowed.
    std::optional<WindowId> readingFactsOf(WindowId window);
    // Windows whose title carries nothing of ours (the clock has stopped).
    std::vector<WindowId> withoutOurWrite() const;

    // A title property of `window` changed; the event's sequence number tells whether our latest write
    // came after it (and so overwrote it).
    void titleChanged(WindowId window, TitleProperty property, uint32_t sequence);
    // The window is destroyed (or a request on it found it gone).
    void windowGone(WindowId window);

    // What a read found on a followed window: its properties as they are now, and for a property the
    // application has set since our write, its own value.
    void takeIn(WindowId window, const TitleRead& read);
    // The title the window shows, seen past what is left of our write.
    QString titleOf(WindowId window, const TitleProperties& properties, const TextAtoms& atoms) const;

    // Our write of `written` goes out now; `keptTitle` tells whether the copy of the application's own
    // title on the window must be written with it. Returns the record to keep.
    struct Stamp {
        TitleRecord record;
        bool writeKeptTitle = false;
    };
    Stamp stampOf(WindowId window, const TitleProperties& written) const;
    // The write went out; events count again from request `since`.
    void wrote(WindowId window, const Stamp& stamp, const TitleProperties& written, uint32_t since);
    // The window's events are selected anew from request `since` on, after writes of ours.
    void listeningFrom(WindowId window, uint32_t since);

    // The connection was opened again, and nothing came while it was away: each window is selected anew
    // (`select`), what was known of it is forgotten, and the windows carrying our write are returned, to
    // be read and matched with `matchAfterReopen`.
    std::vector<WindowId> followAgain(const std::function<uint32_t(WindowId)>& select);
    void matchAfterReopen(WindowId window, const TitleRead& read);

    // Retitled windows to report, each once, and forgotten here; and closed ones.
    std::vector<WindowId> takeRetitled() { return std::exchange(retitled_, {}); }
    std::vector<WindowId> takeClosed() { return std::exchange(closed_, {}); }
    void forgetReports();

private:
    std::unordered_map<WindowId, Window> windows_;
    WindowId factsWindow_ = 0;
    bool reporting_ = false;
    std::vector<WindowId> retitled_;
    std::vector<WindowId> closed_;
};

} // namespace horalume::x11
