/*
 * Finds windows that still carry a kept-title property from an earlier run and gives them their
 * own titles back. repairAll gathers candidates from the root's children and _NET_CLIENT_LIST,
 * issues every kept-title request before reading any reply, skips followed windows, reads the
 * remaining titles in one batch and hands each window to repair. repair decodes the kept record,
 * plans which properties still show a stamp, writes the plan through TitleWriter and drops the
 * kept copy. It then either resumes following the window or queues the later _NET_WM_NAME delete
 * with DeferredDeletes and reports it through deleteWaits.
 */
#include "platform/x11/LeftoverTitleRepair.h"

#include "platform/x11/GiveBackPlanning.h"
#include "platform/x11/KeptTitleFormat.h"
#include "platform/x11/WindowQueries.h"

#include <algorithm>
#include <utility>
#include <vector>

namespace horalume::x11 {

namespace {

// Read limit for _NET_CLIENT_LIST, in 32-bit units like kKeptTitleLongs.
constexpr uint32_t kClientListLongs = 4096;

} // namespace

LeftoverTitleRepair::LeftoverTitleRepair(X11Connection& connection, TitleWriter& writer,
                                         FollowedWindows& followed, DeferredDeletes& deletes,
                                         std::function<void(WindowId)> deleteWaits)
    : connection_(connection), writer_(writer), followed_(followed), deletes_(deletes),
      deleteWaits_(std::move(deleteWaits))
{
}

bool LeftoverTitleRepair::repairAll()
{
    const xcb_window_t root = connection_.root();
    // Every top-level window, and the clients the window manager lists (they live inside its frames).
    TreeReply treeReply = connection_.queryTree(root);
    PropertyReply clients =
        connection_.requestProperty(root, connection_.atom(Atom::NetClientList), kClientListLongs, XCB_ATOM_WINDOW);
    // Both requests are issued before either reply is taken.
    XcbPtr<xcb_query_tree_reply_t> tree = treeReply.take();
    std::vector<uint32_t> windows = Uint32s(X11Connection::readProperty(clients));
    if (tree) {
        const xcb_window_t* children = xcb_query_tree_children(tree.get());
        windows.insert(windows.end(), children, children + xcb_query_tree_children_length(tree.get()));
    }
    // A client can appear both in the list and among the root's children; sort and unique leave
    // each id once, so no window is repaired twice.
    std::sort(windows.begin(), windows.end());
    windows.erase(std::unique(windows.begin(), windows.end()), windows.end());

    // All requests go out first; replies are read afterwards in the same order, so keptReplies[i]
    // belongs to windows[i].
    std::vector<PropertyReply> keptReplies;
    for (uint32_t window : windows)
        keptReplies.push_back(connection_.requestProperty(window, connection_.atom(Atom::KeptTitle), kKeptTitleLongs));
    std::vector<std::pair<WindowId, PropertyValue>> carrying;
    for (size_t i = 0; i < windows.size(); ++i) {
        PropertyRead kept = X11Connection::readProperty(keptReplies[i]);
        // A record cut short (bytesAfter nonzero) is not used, and windows already followed are
        // skipped here.
        if (kept.value && kept.bytesAfter == 0 && !followed_.contains(windows[i]))
            carrying.emplace_back(windows[i], std::move(*kept.value));
    }
    std::vector<WindowId> ids;
    for (const auto& entry : carrying)
        ids.push_back(entry.first);
    // titles[i] belongs to ids[i], which is carrying[i].first.
    const std::vector<TitleRead> titles = connection_.readTitles(ids);
    // With a broken connection the replies say nothing; nothing is written and the caller gets
    // false.
    if (!connection_.alive())
        return false;
    for (size_t i = 0; i < carrying.size(); ++i) {
        if (titles[i].windowGone)
            continue;
        if (titles[i].tooLong) {
            // Not a stamp of ours: only the kept copy goes.
            writer_.deleteKeptTitle(carrying[i].first);
            continue;
        }
        repair(carrying[i].first, carrying[i].second, titles[i].properties);
    }
    connection_.flush();
    return true;
}

TitleProperties LeftoverTitleRepair::repair(WindowId window, const PropertyValue& keptValue,
                                            const TitleProperties& current)
{
    const std::optional<TitleProperties> kept = DecodeKeptTitle(keptValue.bytes);
    // A record that does not decode gives an empty plan: nothing is restored, but the kept copy is
    // still deleted below.
    const GiveBackPlan plan = kept ? PlanLeftoverGiveBack(*kept, current, connection_.textAtoms()) : GiveBackPlan{};
    const bool followed = followed_.contains(window);
    if (followed)
        writer_.quiet(window);
    const TitleProperties after = AfterGiveBack(current, plan);
    // A window we follow is the one in front and is stamped at once: what readers see of the give-back does
    // not matter there. Any other shows the given-back title until it comes to the front.
    const std::optional<TitleWriter::Deferred> deferred = writer_.writePlan(window, plan, after, !followed);
    writer_.deleteKeptTitle(window);
    if (followed)
        followed_.listeningFrom(window, writer_.follow(window));
    else if (deferred) {
        deletes_.defer(window, deferred->plain, deferred->wmNameAgain);
        deleteWaits_(window);
    }
    connection_.flush();
    // Without a deferred delete, `after` is what the window holds; with one, _NET_WM_NAME still
    // holds the plain UTF-8 text until the delete goes out, so that value is returned instead.
    if (!deferred)
        return after;
    TitleProperties shown = after;
    shown.netWmName = deferred->plain;
    return shown;
}

} // namespace horalume::x11
