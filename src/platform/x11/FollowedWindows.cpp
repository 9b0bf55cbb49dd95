/*
 * Holds one Window entry per followed window id, the id whose facts were read last, and, while
 * reporting, lists of retitled and closed windows. Each entry's `since` is the sequence number
 * from which title events count, so changes the server made before our latest write or selection
 * are dropped. An entry with a record carries our write: events clear the record's ownership
 * flags, reads are merged into it, and wrote() replaces it after each write. After a reconnect,
 * followAgain() selects every window again, and matchAfterReopen() brings the written ones in line
 * with a fresh read.
 */
#include "platform/x11/FollowedWindows.h"

#include <algorithm>

namespace horalume::x11 {

FollowedWindows::Window* FollowedWindows::find(WindowId window)
{
    const auto it = windows_.find(window);
    return it != windows_.end() ? &it->second : nullptr;
}

const FollowedWindows::Window* FollowedWindows::find(WindowId window) const
{
    const auto it = windows_.find(window);
    return it != windows_.end() ? &it->second : nullptr;
}

bool FollowedWindows::keepsTitleOf(WindowId window) const
{
    // A window keeps a title only while the record of our write exists.
    const Window* f = find(window);
    return f && f->record.has_value();
}

int FollowedWindows::keptTitleCount() const
{
    return static_cast<int>(std::count_if(windows_.begin(), windows_.end(),
                                          [](const auto& entry) { return entry.second.record.has_value(); }));
}

FollowedWindows::Window& FollowedWindows::follow(WindowId window, const std::function<uint32_t()>& select)
{
    // try_emplace leaves an existing entry untouched, its `since` included; select() runs only for
    // a new one.
    auto [it, added] = windows_.try_emplace(window);
    if (added)
        it->second.since = select();
    return it->second;
}

bool FollowedWindows::forget(WindowId window)
{
    if (windows_.erase(window) == 0)
        return false;
    // The next readingFactsOf() then starts from no previous window.
    if (factsWindow_ == window)
        factsWindow_ = 0;
    return true;
}

std::optional<WindowId> FollowedWindows::readingFactsOf(WindowId window)
{
    // Reading the same window again changes nothing and returns nothing.
    if (factsWindow_ == window)
        return std::nullopt;
    const WindowId previous = std::exchange(factsWindow_, window);
    const Window* f = find(previous);
    // A previous window that still carries our write stays followed; a previous id of 0 or one no
    // longer followed yields nothing.
    if (f && !f->record)
        return previous;
    return std::nullopt;
}

std::vector<WindowId> FollowedWindows::withoutOurWrite() const
{
    std::vector<WindowId> windows;
    for (const auto& [window, f] : windows_) {
        if (!f.record)
            windows.push_back(window);
    }
    return windows;
}

void FollowedWindows::titleChanged(WindowId window, TitleProperty property, uint32_t sequence)
{
    Window* f = find(window);
    // A change the server made before our latest write to the window was overwritten by it.
    if (!f || !SameOrLater(sequence, f->since) || property == TitleProperty::Other)
        return;
    // The application has set its title: that property holds its own value now.
    if (f->record) {
        (property == TitleProperty::WmName ? f->record->wmNameOurs : f->record->netWmNameOurs) = false;
        // The copy kept on the window no longer matches the application's title, so the next
        // stampOf() asks for it to be written.
        f->keptTitleStale = true;
    }
    f->retitled = true;
    // Duplicates collapse: a window retitled several times between takeRetitled() calls is
    // reported once.
    if (reporting_ && std::find(retitled_.begin(), retitled_.end(), window) == retitled_.end())
        retitled_.push_back(window);
}

void FollowedWindows::windowGone(WindowId window)
{
    if (!forget(window))
        return;
    // Its id may soon name another window: a retitle of the gone one is no longer news.
    std::erase(retitled_, window);
    // Closed windows are gathered only while reporting, and only if they were followed.
    if (reporting_)
        closed_.push_back(window);
}

void FollowedWindows::takeIn(WindowId window, const TitleRead& read)
{
    Window* f = find(window);
    if (!f)
        return;
    f->retitled = false;
    // A read that was too long leaves nothing known and is not merged into the record.
    if (read.tooLong) {
        f->known.reset();
        return;
    }
    f->known = read.properties;
    // Only a window that carries our write merges the read into its record.
    if (f->record)
        TakeClientsTitle(*f->record, read.properties);
}

QString FollowedWindows::titleOf(WindowId window, const TitleProperties& properties, const TextAtoms& atoms) const
{
    const Window* f = find(window);
    return EffectiveTitle(properties, f && f->record ? &*f->record : nullptr, atoms);
}

FollowedWindows::Stamp FollowedWindows::stampOf(WindowId window, const TitleProperties& written) const
{
    const Window* f = find(window);
    const TitleRecord* record = f && f->record ? &*f->record : nullptr;
    // A window never read or written counts as having empty properties.
    const TitleProperties before = f && f->known ? *f->known : TitleProperties{};
    // The kept copy is written when there is no record yet, or when it has gone stale since our
    // last write.
    return {RecordOfWrite(record, before, written), !record || f->keptTitleStale};
}

void FollowedWindows::wrote(WindowId window, const Stamp& stamp, const TitleProperties& written, uint32_t since)
{
    // operator[] adds the window when it was not followed, so wrote() also starts following it.
    Window& f = windows_[window];
    f.record = stamp.record;
    // The kept copy has just been written or still matched, so it counts as fresh again.
    f.keptTitleStale = false;
    f.known = written;
    f.since = since;
}

void FollowedWindows::listeningFrom(WindowId window, uint32_t since)
{
    if (Window* f = find(window))
        f->since = since;
}

std::vector<WindowId> FollowedWindows::followAgain(const std::function<uint32_t(WindowId)>& select)
{
    std::vector<WindowId> written;
    for (auto& [window, f] : windows_) {
        // Every window gets a fresh selection; retitles and properties known from before the
        // reconnect are dropped.
        f.since = select(window);
        f.known.reset();
        f.retitled = false;
        if (f.record)
            written.push_back(window);
    }
    return written;
}

void FollowedWindows::matchAfterReopen(WindowId window, const TitleRead& read)
{
    Window* f = find(window);
    // Only windows that carry our write are matched; the others wait for an ordinary read.
    if (!f || !f->record)
        return;
    // What the application set while we were away was not seen one by one: a property that holds exactly
    // our last write is still ours.
    MatchLastWrite(*f->record, read.properties);
    // takeIn then merges the same read and clears `retitled`.
    takeIn(window, read);
}

void FollowedWindows::forgetReports()
{
    // Pending reports are dropped without being taken.
    retitled_.clear();
    closed_.clear();
}

} // namespace horalume::x11
