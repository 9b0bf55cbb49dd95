/*
 * Keeps one pending entry per given-back window, holding the plain title written into
 * _NET_WM_NAME, the WM_NAME to write back, and a due time of clock_() plus grace_. Title events
 * count only after listeningFrom() sets a starting sequence, and they mark which property the
 * application has set itself. takeDue(), takeAll() and settle() remove entries and turn each one
 * into a Delete whose fields leave out what the application now owns.
 */
#include "platform/x11/DeferredDeletes.h"

#include <algorithm>
#include <utility>

namespace horalume::x11 {

DeferredDeletes::DeferredDeletes(Clock clock, std::chrono::milliseconds grace)
    : clock_(std::move(clock)), grace_(grace)
{
}

void DeferredDeletes::defer(WindowId window, const PropertyValue& plain,
                            const std::optional<PropertyValue>& wmNameAgain)
{
    // operator[] inserts when absent; assigning a fresh Pending resets listening, since and every
    // flag, so a replaced delete starts over.
    Pending& pending = pending_[window];
    pending = Pending{};
    pending.plain = plain;
    pending.wmNameAgain = wmNameAgain;
    pending.due = clock_() + grace_;
}

void DeferredDeletes::dropKeptTitleWith(WindowId window)
{
    const auto it = pending_.find(window);
    // Does nothing when no delete waits; a later defer() for the window clears the flag again.
    if (it != pending_.end())
        it->second.dropKeptTitle = true;
}

void DeferredDeletes::listeningFrom(WindowId window, uint32_t since)
{
    const auto it = pending_.find(window);
    if (it == pending_.end())
        return;
    it->second.since = since;
    it->second.listening = true;
}

std::optional<PropertyValue> DeferredDeletes::plainOn(WindowId window) const
{
    const auto it = pending_.find(window);
    if (it == pending_.end())
        return std::nullopt;
    return it->second.plain;
}

std::optional<DeferredDeletes::TimePoint> DeferredDeletes::firstDue() const
{
    std::optional<TimePoint> first;
    // A linear scan over all entries; nullopt when nothing waits.
    for (const auto& [window, pending] : pending_)
        first = first ? std::min(*first, pending.due) : pending.due;
    return first;
}

std::optional<DeferredDeletes::TimePoint> DeferredDeletes::lastDue() const
{
    std::optional<TimePoint> last;
    for (const auto& [window, pending] : pending_)
        last = last ? std::max(*last, pending.due) : pending.due;
    return last;
}

void DeferredDeletes::titleChanged(WindowId window, TitleProperty property, uint32_t sequence)
{
    const auto it = pending_.find(window);
    // Events for a window without a waiting delete, before listeningFrom(), or older than `since`
    // are ignored; TitleProperty::Other sets neither flag.
    if (it == pending_.end() || !it->second.listening || !SameOrLater(sequence, it->second.since))
        return;
    if (property == TitleProperty::NetWmName)
        it->second.clientsOwn = true;
    else if (property == TitleProperty::WmName)
        it->second.wmNameClientsOwn = true;
}

DeferredDeletes::Delete DeferredDeletes::deleteOf(WindowId window, const Pending& pending)
{
    // Once the application has set either property, nothing of ours is written over its title.
    const bool again = !pending.clientsOwn && !pending.wmNameClientsOwn;
    // For example, with clientsOwn false and wmNameClientsOwn true, _NET_WM_NAME is still deleted
    // but WM_NAME is not written again.
    return {window, !pending.clientsOwn, again ? pending.wmNameAgain : std::nullopt, pending.dropKeptTitle};
}

std::vector<DeferredDeletes::Delete> DeferredDeletes::takeDue()
{
    const TimePoint now = clock_();
    std::vector<Delete> due;
    for (auto it = pending_.begin(); it != pending_.end();) {
        // An entry whose due time equals now is taken.
        if (it->second.due > now) {
            ++it;
            continue;
        }
        due.push_back(deleteOf(it->first, it->second));
        // erase returns the next iterator, so the loop stays valid while removing.
        it = pending_.erase(it);
    }
    return due;
}

std::vector<DeferredDeletes::Delete> DeferredDeletes::takeAll()
{
    std::vector<Delete> all;
    for (const auto& [window, pending] : pending_)
        all.push_back(deleteOf(window, pending));
    pending_.clear();
    return all;
}

std::optional<DeferredDeletes::Delete> DeferredDeletes::settle(WindowId window, TitleProperties& read)
{
    const auto it = pending_.find(window);
    if (it == pending_.end())
        return std::nullopt;
    const Pending pending = it->second;
    pending_.erase(it);
    // The values read decide as well as the events: a _NET_WM_NAME that differs from our plain
    // title is the application's, even with no event seen.
    const bool ours = !pending.clientsOwn && read.netWmName == pending.plain;
    // WM_NAME is written again only when _NET_WM_NAME is ours, no WM_NAME event came, and its read
    // value equals wmNameAgain.
    const bool again = ours && !pending.wmNameClientsOwn && read.wmName == pending.wmNameAgain;
    // `read` is made to show what the window holds once the delete is sent.
    if (ours)
        read.netWmName.reset();
    return Delete{window, ours, again ? pending.wmNameAgain : std::nullopt, pending.dropKeptTitle};
}

} // namespace horalume::x11
