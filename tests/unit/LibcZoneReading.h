#pragma once
// A zone's wall time at a UTC instant as the C library reads it from the zone database (TZ set to the zone):
// the tests compare the clocks against the same data read by other code, so no offset is written down.

#include <QDate>
#include <QDateTime>
#include <QString>

#include <ctime>

namespace horalume {

// A zone's wall time at a UTC instant as the C library reads it from the zone database.
struct LibcReading {
    QString time;         // "hh:mm:ss"
    QDate date;
    QString abbreviation; // tm_zone
    int offsetSeconds = 0; // tm_gmtoff
};

inline LibcReading LibcAt(const QString& zone, const QDateTime& utc)
{
    const QByteArray before = qgetenv("TZ");
    const bool hadTz = qEnvironmentVariableIsSet("TZ");
    qputenv("TZ", QByteArray(":") + zone.toUtf8());
    tzset();
    const time_t t = time_t(utc.toSecsSinceEpoch());
    struct tm parts {};
    localtime_r(&t, &parts);
    char text[16];
    strftime(text, sizeof text, "%H:%M:%S", &parts);
    LibcReading reading{QString::fromLatin1(text), QDate(parts.tm_year + 1900, parts.tm_mon + 1, parts.tm_mday),
                        QString::fromLatin1(parts.tm_zone), int(parts.tm_gmtoff)};
    if (hadTz)
        qputenv("TZ", before);
    else
        qunsetenv("TZ");
    tzset();
    return reading;
}

// "3/19/27 21:30:00" as the en_US short date and the time read, or the time alone.
inline QString LibcWallText(const QString& zone, const QDateTime& utc, bool withDate)
{
    const LibcReading reading = LibcAt(zone, utc);
    if (!withDate)
        return reading.time;
    return QStringLiteral("%1/%2/%3 ").arg(reading.date.month()).arg(reading.date.day()).arg(reading.date.year() % 100, 2, 10, QLatin1Char('0'))
        + reading.time;
}

} // namespace horalume
