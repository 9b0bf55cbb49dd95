#pragma once
#include "platform/x11/TitleRecord.h"
#include "platform/x11/TitleText.h"

#include <vector>

// How a window gets its own title back: which properties are set again, and the requests that do it, in
// their order. Plain functions without a connection.
namespace horalume::x11 {

// One title property in a give-back: left as it is, or set again (deleted when `value` is nullopt).
struct PropertyRestore {
    bool restore = false;
    std::optional<PropertyValue> value;
    friend bool operator==(const PropertyRestore&, const PropertyRestore&) = default;
};

struct GiveBackPlan {
    PropertyRestore netWmName;
    PropertyRestore wmName;
    friend bool operator==(const GiveBackPlan&, const GiveBackPlan&) = default;
};

// How to give a window its title back: each property that still holds our write gets the client's own
// value again, deleted where the client never set one; a property the client has set since is its own
// and stays as it is.
GiveBackPlan PlanGiveBack(const TitleRecord& record);

// The properties after a give-back.
TitleProperties AfterGiveBack(const TitleProperties& current, const GiveBackPlan& plan);

// One request of a give-back, in the order it goes to the server: a property set to `value`, or deleted
// when `value` is nullopt.
struct TitleWrite {
    enum class Property { NetWmName, WmName };
    Property property = Property::NetWmName;
    std::optional<PropertyValue> value;
    // Sent only once window managers and compositors have had time to read the write before it.
    bool afterReaders = false;
    friend bool operator==(const TitleWrite&, const TitleWrite&) = default;
};

// The requests that carry out `plan` on a window that has `after` once it is done. WM_NAME comes first,
// _NET_WM_NAME last. A _NET_WM_NAME that is to go (the client never set one) is first written with the
// title the window shows afterwards, as UTF8_STRING, and deleted only later (afterReaders): some window
// managers and compositors (wlroots) ignore the deletion and, once they have seen a UTF-8 title, a WM_NAME
// in any other type, so the last title they see must be the plain one; and they read a property only when
// the news of its change reaches them, so a delete sent at once would leave them nothing to read. Where
// that text would not fit a request (maxRequestBytes), the property is only deleted, at once. After a
// later delete, WM_NAME is written again with its value (afterReaders too), for window managers that show
// nothing once _NET_WM_NAME is gone until WM_NAME changes.
std::vector<TitleWrite> GiveBackWrites(const GiveBackPlan& plan, const TitleProperties& after,
                                       const TextAtoms& atoms, quint64 maxRequestBytes);

// A window still carries the kept title of a run that ended without giving it back (a crash, a kill):
// each property that shows a stamp of that run, the kept title followed by a clock text (three blanks
// and more) written the way we write titles, gets the kept value back; one the client has set since stays.
GiveBackPlan PlanLeftoverGiveBack(const TitleProperties& kept, const TitleProperties& current,
                                  const TextAtoms& atoms);

// Whether a ChangeProperty request carrying `bytes` fits the server's largest request.
bool FitsRequest(qsizetype bytes, quint64 maxRequestBytes);

} // namespace horalume::x11
