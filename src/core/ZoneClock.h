#pragma once
#include <QDateTime>
#include <QString>
#include <QTimeZone>
#include <QtGlobal>
#include <limits>
#include <optional>

namespace horalume {

// A zone's wall time at one instant, as the system's zone database gives it.
struct ZoneReading {
    QDateTime wall;       // the zone's date and time (carrying its offset from UTC)
    int offsetSeconds = 0; // the zone's lead over UTC, daylight saving time included
    QString abbreviation;  // the zone data's own short name for the moment ("EST", "CEST", "+0545")
};

// The wall time of one named zone, read tick after tick. The zone is looked up in the database once per
// name, and its offset only when the zone's next change of offset has come (or the clock was set back):
// a tick between two changes asks the database nothing. A name the database does not know (empty, mistyped,
// or a zone removed from the database) gives no reading, and is not looked up again while it stays the name.
class ZoneClock {
public:
    std::optional<ZoneReading> readingAt(const QString& name, const QDateTime& utc);

private:
    void lookUp(const QString& name);

    QString name_;
    bool looked_ = false;
    QTimeZone zone_;
    // The offset and abbreviation hold for instants in [fromMs_, untilMs_).
    qint64 fromMs_ = std::numeric_limits<qint64>::max();
    qint64 untilMs_ = std::numeric_limits<qint64>::min();
    int offsetSeconds_ = 0;
    QString abbreviation_;
};

// Whether a text is shaped like a name of the zone database ("America/New_York", "Etc/GMT+5"): letters,
// digits, "_", "-", "+" and ".", in parts joined by "/", none of them empty, "." or "..".
bool LooksLikeZoneName(const QString& name);

// The zone the database knows by this name, or none. Links ("US/Eastern") count; an empty name, or one not
// shaped like a database name (which could reach a file outside the database), does not.
std::optional<QTimeZone> ZoneNamed(const QString& name);

// "UTC+05:45", "UTC-03:30", "UTC+00:00": an offset from UTC as the zone list shows it.
QString UtcOffsetText(int offsetSeconds);

// What follows a zone's time, by the second clock's label choice: 1 the zone's abbreviation, 2 the user's
// own short name, anything else nothing.
QString ZoneLabelText(int labelChoice, const QString& abbreviation, const QString& shortName);

} // namespace horalume
