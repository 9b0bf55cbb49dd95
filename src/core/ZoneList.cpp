/*
 * Builds the sorted list of zones the zone chooser offers, formats each entry as its name followed
 * by its offset text, and matches entries against the typed filter word by word.
 */
#include "core/ZoneList.h"

#include "core/ZoneClock.h"

#include <QTimeZone>
#include <algorithm>

namespace horalume {

std::vector<ZoneEntry> ZoneEntries(const QDateTime& utc)
{
    std::vector<ZoneEntry> entries;
    const QList<QByteArray> ids = QTimeZone::availableTimeZoneIds();
    entries.reserve(std::size_t(ids.size()));
    for (const QByteArray& id : ids) {
        const QTimeZone zone(id);
        if (!zone.isValid())
            continue;
        entries.push_back({QString::fromUtf8(id), zone.offsetFromUtc(utc)});
    }
    // QString's operator< compares UTF-16 code units, so the order is case-sensitive, with
    // upper-case letters before lower-case ones.
    std::sort(entries.begin(), entries.end(), [](const ZoneEntry& a, const ZoneEntry& b) { return a.name < b.name; });
    return entries;
}

QString ZoneEntryText(const ZoneEntry& entry)
{
    return entry.name + QStringLiteral("   ") + UtcOffsetText(entry.offsetSeconds);
}

bool ZoneMatchesFilter(const ZoneEntry& entry, const QString& filter)
{
    QString name = entry.name;
    name.replace(QLatin1Char('_'), QLatin1Char(' '));
    const QString offset = UtcOffsetText(entry.offsetSeconds);
    // Underscores become blanks in both filter and name, so "new_york" splits into two words, and
    // each must appear.
    const QStringList words = QString(filter).replace(QLatin1Char('_'), QLatin1Char(' ')).split(QLatin1Char(' '), Qt::SkipEmptyParts);
    return std::all_of(words.begin(), words.end(), [&](const QString& word) {
        return name.contains(word, Qt::CaseInsensitive) || offset.contains(word, Qt::CaseInsensitive);
    });
}

} // namespace horalume
