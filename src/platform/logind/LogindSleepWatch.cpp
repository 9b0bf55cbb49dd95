/*
 * Subscribes once, at construction, to logind's PrepareForSleep on the system bus, and turns its
 * boolean into goingToSleep or wokeUp.
 */
#include "platform/logind/LogindSleepWatch.h"

#include <QDBusConnection>

namespace horalume {

LogindSleepWatch::LogindSleepWatch(QObject* parent)
    : QObject(parent)
{
    QDBusConnection bus = QDBusConnection::systemBus();
    if (!bus.isConnected())
        return;
    // The result records whether the subscription took; the slot string must match
    // prepareForSleep's signature.
    listening_ = bus.connect(QStringLiteral("org.freedesktop.login1"), QStringLiteral("/org/freedesktop/login1"),
                             QStringLiteral("org.freedesktop.login1.Manager"), QStringLiteral("PrepareForSleep"),
                             this, SLOT(prepareForSleep(bool)));
}

void LogindSleepWatch::prepareForSleep(bool start)
{
    if (start)
        emit goingToSleep();
    else
        emit wokeUp();
}

} // namespace horalume

#include "moc_LogindSleepWatch.cpp"
