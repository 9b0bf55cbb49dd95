#pragma once
#include <QDateTime>
#include <QString>
#include <vector>

namespace horalume {

// One zone of the system's zone database, with its offset from UTC at the moment the list was made.
struct ZoneEntry {
    QString name;          // "America/New_York"
    int offsetSeconds = 0; // daylight saving time included
};

// Every zone the system's database offers to choose from, sorted by name, with its offset at utc.
std::vector<ZoneEntry> ZoneEntries(const QDateTime& utc);

// "America/New_York   UTC-05:00": how the zone list shows an entry.
QString ZoneEntryText(const ZoneEntry& entry);

// Whether an entry stays in the list while the user has typed filter: every word of it is found in the
// zone's name or its offset text, without regard to case, a blank matching the name's "_" ("new york"
// finds America/New_York, "+05:45" finds Asia/Kathmandu). An empty filter keeps every entry.
bool ZoneMatchesFilter(const ZoneEntry& entry, const QString& filter);

} // namespace horalume
