/*
 * Tells from the environment whether the desktop is a Wayland session and, in one, sets
 * QT_QPA_PLATFORM to a two-platform list for the lifetime of a QtPlatformChoice, removing it again
 * when that object is destroyed.
 */
#include "core/WaylandSession.h"

#include <QtGlobal>

namespace horalume {

namespace {
constexpr char PlatformVariable[] = "QT_QPA_PLATFORM";
} // namespace

bool IsWaylandSession(const QByteArray& waylandDisplay, const QByteArray& sessionType)
{
    // Case and surrounding blanks are ignored, so " Wayland" counts as well.
    return !waylandDisplay.isEmpty() || sessionType.trimmed().toLower() == "wayland";
}

bool InWaylandSession()
{
    return IsWaylandSession(qgetenv("WAYLAND_DISPLAY"), qgetenv("XDG_SESSION_TYPE"));
}

QByteArray PlatformListFor(PlatformOrder order, const QByteArray& userChoice, bool waylandSession)
{
    if (!userChoice.trimmed().isEmpty() || !waylandSession)
        return {};
    return order == PlatformOrder::NativeFirst ? QByteArrayLiteral("wayland;xcb") : QByteArrayLiteral("xcb;wayland");
}

QtPlatformChoice::QtPlatformChoice(PlatformOrder order)
{
    const QByteArray list = PlatformListFor(order, qgetenv(PlatformVariable), InWaylandSession());
    setHere_ = !list.isEmpty();
    if (setHere_)
        qputenv(PlatformVariable, list);
}

QtPlatformChoice::~QtPlatformChoice()
{
    // Only a value this object put there is removed; a user's own choice stays.
    if (setHere_)
        qunsetenv(PlatformVariable);
}

bool PointerCanBeMoved()
{
    return !InWaylandSession();
}

} // namespace horalume
