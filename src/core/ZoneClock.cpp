/*
 * Checks zone names and looks them up in the system's zone database, and for one zone keeps the
 * offset and abbreviation that hold until its next transition. ZoneClock::readingAt therefore asks
 * the database again only when the name changes or the instant leaves that cached range. The file
 * also formats UTC offsets and the label that follows a zone's time.
 */
#include "core/ZoneClock.h"

namespace horalume {

bool LooksLikeZoneName(const QString& name)
{
    // The database's names are made of these characters only. The name becomes a file name below the
    // database's folder, so "." and ".." and empty parts, which would lead elsewhere, are refused.
    if (name.isEmpty() || name.size() > 128)
        return false;
    // split keeps empty parts, so a leading, trailing or doubled "/" is refused by the check
    // below.
    const QStringList parts = name.split(QLatin1Char('/'));
    for (const QString& part : parts) {
        if (part.isEmpty() || part == QLatin1String(".") || part == QLatin1String(".."))
            return false;
        for (const QChar c : part) {
            const bool allowed = (c >= QLatin1Char('A') && c <= QLatin1Char('Z')) || (c >= QLatin1Char('a') && c <= QLatin1Char('z'))
                || (c >= QLatin1Char('0') && c <= QLatin1Char('9')) || c == QLatin1Char('_') || c == QLatin1Char('-')
                || c == QLatin1Char('+') || c == QLatin1Char('.');
            if (!allowed)
                return false;
        }
    }
    return true;
}

std::optional<QTimeZone> ZoneNamed(const QString& name)
{
    const QString trimmed = name.trimmed();
    if (!LooksLikeZoneName(trimmed))
        return std::nullopt;
    QTimeZone zone(trimmed.toUtf8());
    if (!zone.isValid())
        return std::nullopt;
    return zone;
}

void ZoneClock::lookUp(const QString& name)
{
    name_ = name;
    looked_ = true;
    // An unknown name leaves an invalid zone; looked_ stays true, so readingAt returns nothing
    // without a new lookup until the name changes.
    zone_ = ZoneNamed(name).value_or(QTimeZone());
    // An empty range, so the next reading asks the database for the offset.
    fromMs_ = std::numeric_limits<qint64>::max();
    untilMs_ = std::numeric_limits<qint64>::min();
}

std::optional<ZoneReading> ZoneClock::readingAt(const QString& name, const QDateTime& utc)
{
    if (!looked_ || name != name_)
        lookUp(name);
    if (!zone_.isValid() || !utc.isValid())
        return std::nullopt;
    const qint64 ms = utc.toMSecsSinceEpoch();
    // An instant before fromMs_ (the clock set back) or at or after the next transition lies
    // outside the cached range.
    if (ms < fromMs_ || ms >= untilMs_) {
        const QTimeZone::OffsetData data = zone_.offsetData(utc);
        offsetSeconds_ = data.offsetFromUtc;
        abbreviation_ = data.abbreviation;
        fromMs_ = ms;
        const QTimeZone::OffsetData next = zone_.nextTransition(utc);
        // No later transition: the offset holds for every later instant.
        untilMs_ = next.atUtc.isValid() ? next.atUtc.toMSecsSinceEpoch() : std::numeric_limits<qint64>::max();
        // A database without an offset for the instant (never for a valid zone) is asked again next time.
        if (data.offsetFromUtc == std::numeric_limits<int>::min()) {
            untilMs_ = std::numeric_limits<qint64>::min();
            return std::nullopt;
        }
    }
    return ZoneReading{utc.toOffsetFromUtc(offsetSeconds_), offsetSeconds_, abbreviation_};
}

QString UtcOffsetText(int offsetSeconds)
{
    // Sign and size are taken apart: -12600 seconds gives 210 minutes, shown as UTC-03:30.
    const int minutes = qAbs(offsetSeconds) / 60;
    return QStringLiteral("UTC%1%2:%3")
        .arg(offsetSeconds < 0 ? QLatin1Char('-') : QLatin1Char('+'))
        .arg(minutes / 60, 2, 10, QLatin1Char('0'))
        .arg(minutes % 60, 2, 10, QLatin1Char('0'));
}

QString ZoneLabelText(int labelChoice, const QString& abbreviation, const QString& shortName)
{
    switch (labelChoice) {
    case 1: return abbreviation;
    case 2: return shortName.trimmed();
    default: return {};
    }
}

} // namespace horalume
