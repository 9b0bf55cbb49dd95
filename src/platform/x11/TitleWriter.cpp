/*
 * Writes a window's title properties through the connection. writeStamp and sendDelete narrow the
 * window's event selection before writing and then select kFollowMask again, returning that
 * selection's sequence number. writePlan sends the writes that GiveBackWrites computes, and can
 * stop early at a delete that has to wait, returning what is needed to send it later through
 * sendDelete.
 */
#include "platform/x11/TitleWriter.h"

#include <vector>

namespace horalume::x11 {

uint32_t TitleWriter::writeStamp(WindowId window, const TitleProperties& written,
                                 const std::optional<QByteArray>& kept)
{
    // Property events are off during these writes, so the stamp never counts as a change by the
    // application.
    quiet(window);
    connection_.writeProperty(window, connection_.atom(Atom::NetWmName), written.netWmName);
    connection_.writeProperty(window, XCB_ATOM_WM_NAME, written.wmName);
    if (kept) {
        const xcb_atom_t keptTitle = connection_.atom(Atom::KeptTitle);
        connection_.writeProperty(window, keptTitle, PropertyValue{keptTitle, 8, *kept});
    }
    return follow(window);
}

std::optional<TitleWriter::Deferred> TitleWriter::writePlan(WindowId window, const GiveBackPlan& plan,
                                                            const TitleProperties& after, bool deferDelete)
{
    const std::vector<TitleWrite> writes =
        GiveBackWrites(plan, after, connection_.textAtoms(), connection_.maxRequestBytes());
    for (size_t i = 0; i < writes.size(); ++i) {
        const TitleWrite& write = writes[i];
        // The first write marked afterReaders that follows a value-carrying write stops the loop:
        // that last-written value becomes `plain`, and a WM_NAME write right after it becomes
        // wmNameAgain. Nothing from index i onward is sent.
        if (deferDelete && write.afterReaders && i > 0 && writes[i - 1].value) {
            Deferred deferred{*writes[i - 1].value, std::nullopt};
            if (i + 1 < writes.size() && writes[i + 1].property == TitleWrite::Property::WmName)
                deferred.wmNameAgain = writes[i + 1].value;
            return deferred;
        }
        const bool net = write.property == TitleWrite::Property::NetWmName;
        connection_.writeProperty(window, net ? connection_.atom(Atom::NetWmName) : xcb_atom_t(XCB_ATOM_WM_NAME),
                                  write.value);
    }
    return std::nullopt;
}

void TitleWriter::deleteKeptTitle(WindowId window)
{
    connection_.writeProperty(window, connection_.atom(Atom::KeptTitle), std::nullopt);
}

std::optional<uint32_t> TitleWriter::sendDelete(const DeferredDeletes::Delete& request, bool followed)
{
    const WindowId window = request.window;
    // An unfollowed window gets mask 0, so it raises no events at all after this.
    connection_.selectEvents(window, followed ? kQuietMask : 0);
    if (request.netWmName)
        connection_.writeProperty(window, connection_.atom(Atom::NetWmName), std::nullopt);
    if (request.wmNameAgain)
        connection_.writeProperty(window, XCB_ATOM_WM_NAME, request.wmNameAgain);
    if (request.keptTitle)
        deleteKeptTitle(window);
    if (!followed)
        return std::nullopt;
    return follow(window);
}

} // namespace horalume::x11
