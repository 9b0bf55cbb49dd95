// The clock text that the title clock writes behind a window's title once a second.

#include "core/ClockText.h"

#include "core/LocaleConventions.h"
#include "core/PatternMatch.h"

#include <charconv>
#include <cmath>

namespace horalume {

namespace {

constexpr qint32 SecondsPerDay = 86400;

// The offset of the second clock as the number that sign and digits read as together ("-" and "05"
// give -5). The preferences only ever store "+"/"-" and two digits; anything else that does not read
// as a whole number counts as no offset, so a damaged setting shows the local time instead of failing.
qint64 OffsetValue(const QString& sign, const QString& digits)
{
    bool ok = false;
    const qint64 value = (sign + digits).trimmed().toLongLong(&ok);
    return ok ? value : 0;
}

// The zone's own time, not the local time moved: the two regions may change to daylight saving time on
// different dates, and a zone's offset need not be whole hours.
bool AppendZoneClock(const ClockSettings& s, const ClockInstant& now, const QLocale& locale, ClockTextState& state,
                     QString& text)
{
    if (s.SecClockZone.isEmpty())
        return false;
    const QDateTime moment = now.moment.isValid() ? now.moment : now.local.toUTC();
    const std::optional<ZoneReading> zone = state.SecondClockZone.readingAt(s.SecClockZone, moment);
    if (!zone)
        return false;
    state.SecondClockText = FormatTimeOfDay(zone->wall.time(), s.TimeFormat, locale);
    text += QLatin1String(" - [");
    text += state.SecondClockText;
    const QString label = ZoneLabelText(s.SecClockZoneLabel, zone->abbreviation, s.SecClockZoneText);
    if (!label.isEmpty()) {
        text += QLatin1Char(' ');
        text += label;
    }
    text += QLatin1Char(']');
    return true;
}

void AppendSecondClock(const ClockSettings& s, const ClockInstant& now, const QLocale& locale, ClockTextState& state,
                       QString& text)
{
    // Only a tick that formatted the local time has a time to start from: with "DateTime" outside 1 to 4
    // TimeText was never set (or is left over from an earlier setting), and a time format that cannot
    // be read back (one without hours and minutes) gives nothing to add the offset to. Both show no
    // second clock rather than a made-up one.
    if (s.DateTime < 2 || s.DateTime > 4)
        return;
    if (AppendZoneClock(s, now, locale, state, text))
        return;
    const std::optional<QTime> local = ParseTimeOfDay(state.TimeText, locale);
    if (!local)
        return;
    const qint64 hours = OffsetValue(s.SecClockDiff_, s.SecClockDiffH);
    const qint64 minutes = OffsetValue(s.SecClockDiff_, s.SecClockDiffM);
    // Hours and minutes are added one after the other through the formatted text, so only what the
    // format shows survives (seconds it does not show are 0) and the time of day wraps both ways.
    const QTime shifted = local->addSecs(int((hours % 24) * 3600));
    state.SecondClockText = FormatTimeOfDay(shifted, s.TimeFormat, locale);
    if (const std::optional<QTime> back = ParseTimeOfDay(state.SecondClockText, locale))
        state.SecondClockText = FormatTimeOfDay(back->addSecs(int((minutes % 1440) * 60)), s.TimeFormat, locale);
    text += QLatin1String(" - [");
    text += state.SecondClockText;
    text += QLatin1Char(']');
}

void AppendUtc(const ClockSettings& s, const ClockInstant& now, const QLocale& locale, ClockTextState& state,
               QString& text)
{
    if (const std::optional<QTime> utc = ParseTimeOfDay(UtcTimeText(now.utc), locale))
        state.UtcText = FormatTimeOfDay(*utc, s.TimeFormat, locale);
    if (s.GMTSuf == 1 || s.GMTSuf == 2) {
        text += QLatin1String(" - ");
        text += state.UtcText;
        text += s.GMTSuf == 1 ? QLatin1String(" GMT") : QLatin1String(" UTC");
    }
}

void AppendBeats(const ClockSettings& s, const ClockInstant& now, const QLocale& locale, ClockTextState& state,
                 QString& text)
{
    if (!now.utc.isValid())
        return;
    state.BeatSeconds = BeatSecondsOf(now.utc);
    if (std::optional<QString> beat = InternetTimeText(state.BeatSeconds, s.FormSIT, locale))
        state.BeatText = std::move(*beat);
    if (Like(state.BeatText, u"@###") || Like(state.BeatText, u"@###[,.]#")) {
        text += QLatin1String(" - ");
        text += state.BeatText;
    }
}

void AppendWeek(const ClockSettings& s, const ClockInstant& now, const QLocale& locale, ClockTextState& state,
                QString& text)
{
    if (s.WeekIso >= 1 && s.WeekIso <= 3) {
        const int week = WeekNumber(now.local.date(), ConventionsOf(locale).firstDayOfWeek, s.WeekIso);
        if (week > 0) // 0 only for an instant without a valid date
            state.WeekText = NumberText(week, locale);
    }
    if (s.WeekPre == 1 || s.WeekPre == 2) {
        text += s.WeekPre == 1 ? QLatin1String(" - KW ") : QLatin1String(" - Week ");
        text += state.WeekText;
    }
}

void AppendPersonalString(const PersonalStrings& strings, ClockTextState& state, QString& text)
{
    if (state.PersIndex < 1 || state.PersIndex > 10)
        state.PersIndex = 1;
    text += strings.PersStrings[std::size_t(state.PersIndex - 1)];
    ++state.PersIndex;
    if (state.PersIndex == 11)
        state.PersIndex = 1;
}

} // namespace

QString LongDateText(const QDate& date, const QLocale& locale)
{
    QString text = locale.toString(date, QLocale::LongFormat);
    // Only an unaccented a-z is raised; an accented first letter stays as the locale writes it.
    if (!text.isEmpty() && text.at(0) >= QLatin1Char('a') && text.at(0) <= QLatin1Char('z'))
        text[0] = text.at(0).toUpper();
    return text;
}

QString ShortDateText(const QDate& date, const QLocale& locale)
{
    return locale.toString(date, QLocale::ShortFormat);
}

QString UtcTimeText(const QTime& utc)
{
    if (!utc.isValid())
        return {};
    QString text;
    text.reserve(8);
    text += QString::number(utc.hour());
    text += QLatin1Char(':');
    text += QString::number(utc.minute());
    text += QLatin1Char(':');
    text += QString::number(utc.second());
    return text;
}

QString NumberText(double value, const QLocale& locale)
{
    // Not-a-number and infinity never arise from a clock reading; they give no text rather than garbage.
    if (!std::isfinite(value))
        return {};
    if (value == 0.0)
        return QStringLiteral("0"); // also for -0
    // to_chars is independent of the C library's locale, which a Qt application sets from the
    // environment; the decimal separator is put in afterwards.
    char buffer[32];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::general, 15);
    QString text = QString::fromLatin1(buffer, int(result.ptr - buffer));
    const QString& point = ConventionsOf(locale).decimalPoint;
    if (point != QLatin1String("."))
        text.replace(QLatin1Char('.'), point);
    return text;
}

qint32 BeatSecondsOf(const QTime& utc)
{
    if (!utc.isValid())
        return 0;
    qint32 seconds = utc.hour() * 3600 + utc.minute() * 60 + utc.second() + 3600;
    if (seconds >= SecondsPerDay)
        seconds -= SecondsPerDay;
    if (seconds < 0)
        seconds += SecondsPerDay;
    return seconds;
}

std::optional<QString> InternetTimeText(qint32 beatSeconds, int formSIT, const QLocale& locale)
{
    // One beat is 86.4 seconds: the first 9 seconds (8.64 rounded) are beat 0.0, the first 86 (86.4
    // rounded) whole beat 0. The short form is written with a comma in every locale.
    if (beatSeconds <= 9) {
        if (formSIT == 1)
            return QStringLiteral("@000");
        if (formSIT == 2)
            return QStringLiteral("@000,0");
        return std::nullopt;
    }
    if (formSIT == 1 && beatSeconds <= 86)
        return QStringLiteral("@000");

    const double beats = beatSeconds / 86.4;
    QString b = NumberText(beats, locale);
    // A whole number gets a small fraction so that the text always has a decimal separator to cut at.
    if (Like(b, u"#") || Like(b, u"##") || Like(b, u"###"))
        b = NumberText(beats + 0.001, locale);

    if (formSIT != 1 && formSIT != 2)
        return b;
    // Cut, never round: 759.97 beats are @759 and @759.9.
    if (Like(b, u"#[,.]*"))
        return QStringLiteral("@00") + b.left(formSIT == 1 ? 1 : 3);
    if (Like(b, u"##[,.]*"))
        return QStringLiteral("@0") + b.left(formSIT == 1 ? 2 : 4);
    if (Like(b, u"###[,.]*"))
        return QStringLiteral("@") + b.left(formSIT == 1 ? 3 : 5);
    return b;
}

bool SecondClockFollowsZone(const ClockSettings& settings)
{
    return ZoneNamed(settings.SecClockZone).has_value();
}

ClockInstant ClockInstantAt(const QDateTime& moment)
{
    const QDateTime utc = moment.toUTC();
    return {moment.toLocalTime(), utc.time(), utc};
}

ClockInstant CurrentClockInstant()
{
    return ClockInstantAt(QDateTime::currentDateTimeUtc());
}

void ComposeClockText(const ClockSettings& s, const PersonalStrings& strings, const ClockInstant& now,
                      const QLocale& locale, ClockTextState& state)
{
    const auto computeDate = [&] {
        if (s.FormDate == 1)
            state.DateText = ShortDateText(now.local.date(), locale);
        else if (s.FormDate == 2)
            state.DateText = LongDateText(now.local.date(), locale);
    };
    const auto computeTime = [&] { state.TimeText = FormatTimeOfDay(now.local.time(), s.TimeFormat, locale); };

    QString text;
    text.reserve(160);
    const QLatin1String blanks("   ");
    const QLatin1String dash(" - ");
    switch (s.DateTime) {
    case 1:
        computeDate();
        text += blanks;
        text += state.DateText;
        break;
    case 2:
        computeTime();
        text += blanks;
        text += state.TimeText;
        break;
    case 3:
        computeDate();
        computeTime();
        text += blanks;
        text += state.DateText;
        text += dash;
        text += state.TimeText;
        break;
    case 4:
        computeDate();
        computeTime();
        text += blanks;
        text += state.TimeText;
        text += dash;
        text += state.DateText;
        break;
    default:
        break;
    }

    if (s.AddSecClock == 1 && s.DateTime != 1)
        AppendSecondClock(s, now, locale, state, text);
    if (s.AddGMT == 1)
        AppendUtc(s, now, locale, state, text);
    if (s.AddSIT == 1)
        AppendBeats(s, now, locale, state, text);
    if (s.AddWeek == 1)
        AppendWeek(s, now, locale, state, text);
    if (strings.PersStringsLoaded)
        AppendPersonalString(strings, state, text);

    state.ClockText = std::move(text);
}

} // namespace horalume
