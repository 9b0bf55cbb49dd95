// Time-of-day formatting and reading in the user's regional conventions.

#include "core/ClockText.h"
#include "core/LocaleConventions.h"

#include <vector>

namespace horalume {

namespace {

bool IsAsciiDigit(QChar c)
{
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}

// Writes the tens digit only when two digits are asked for or the value has two anyway: 7 gives
// "07" or "7", and 42 gives "42" either way.
void AppendNumber(QString& out, int value, bool twoDigits)
{
    if (twoDigits || value >= 10)
        out += QLatin1Char(char('0' + (value / 10) % 10));
    out += QLatin1Char(char('0' + value % 10));
}

// One element of a time format. The format is compiled once and reused for every tick, because the
// clock formats the same few formats many times a second at most.
struct TimeToken {
    // twoDigits applies only to Hour, Minute and Second, and literal only to Literal.
    enum Kind { Hour, Minute, Second, Designator, Separator, Literal } kind;
    bool twoDigits = false;
    QString literal;
};

struct CompiledTimeFormat {
    std::vector<TimeToken> tokens;
    bool twelveHour = false;
};

// Each run of h, m or s, in either case, becomes one token, with two digits when the run is two or
// longer. "AMPM" in any case is the designator, and it alone makes the clock twelve-hour. ":"
// stands for the locale's separator, and all else joins the preceding literal. "hh:mm AMPM" gives
// Hour(two), Separator, Minute(two), Literal " ", Designator.
CompiledTimeFormat Compile(const QString& format)
{
    CompiledTimeFormat compiled;
    const int n = format.size();
    for (int i = 0; i < n;) {
        const QChar c = format.at(i);
        const char16_t lower = c.toLower().unicode();
        if (lower == u'h' || lower == u'm' || lower == u's') {
            int run = 1;
            while (i + run < n && format.at(i + run).toLower().unicode() == lower)
                ++run;
            const TimeToken::Kind kind = lower == u'h' ? TimeToken::Hour
                                         : lower == u'm' ? TimeToken::Minute
                                                         : TimeToken::Second;
            compiled.tokens.push_back({kind, run >= 2, {}});
            i += run;
            continue;
        }
        if (QStringView(format).mid(i, 4).compare(u"AMPM", Qt::CaseInsensitive) == 0) {
            compiled.tokens.push_back({TimeToken::Designator, false, {}});
            compiled.twelveHour = true;
            i += 4;
            continue;
        }
        if (c == QLatin1Char(':')) {
            compiled.tokens.push_back({TimeToken::Separator, false, {}});
            ++i;
            continue;
        }
        if (compiled.tokens.empty() || compiled.tokens.back().kind != TimeToken::Literal)
            compiled.tokens.push_back({TimeToken::Literal, false, {}});
        compiled.tokens.back().literal += c;
        ++i;
    }
    return compiled;
}

// One cached entry per thread: the format is compiled again only when it differs from the last one
// on this thread, so the returned reference holds only until the next call with another format.
const CompiledTimeFormat& CompiledFor(const QString& format)
{
    thread_local QString cachedFormat;
    thread_local CompiledTimeFormat cached;
    thread_local bool valid = false;
    if (!valid || format != cachedFormat) {
        cached = Compile(format);
        cachedFormat = format;
        valid = true;
    }
    return cached;
}

QString SeparatorFromTimeFormat(const QString& format)
{
    // The text between the hours and the minutes of the locale's short time format, quotes removed.
    int i = 0;
    const int n = format.size();
    bool quoted = false;
    // Finds the first h or H outside quotes; the run of them is skipped next.
    while (i < n) {
        const QChar c = format.at(i);
        if (c == QLatin1Char('\''))
            quoted = !quoted;
        else if (!quoted && (c == QLatin1Char('h') || c == QLatin1Char('H')))
            break;
        ++i;
    }
    while (i < n && (format.at(i) == QLatin1Char('h') || format.at(i) == QLatin1Char('H')))
        ++i;
    QString separator;
    quoted = false;
    for (; i < n; ++i) {
        const QChar c = format.at(i);
        if (c == QLatin1Char('\'')) {
            if (i + 1 < n && format.at(i + 1) == QLatin1Char('\'')) { // '' is a literal quote
                separator += c;
                ++i;
                continue;
            }
            quoted = !quoted;
            continue;
        }
        if (!quoted && c == QLatin1Char('m'))
            break;
        separator += c;
    }
    // With no minutes after the hours, or nothing between them, the result falls back to ":".
    // "HHmm" gives ":", "HH.mm" gives ".", and "H 'h' mm" gives " h ".
    if (i >= n || separator.isEmpty())
        return QStringLiteral(":");
    return separator;
}

} // namespace

// Turns each whitespace character other than the plain blank, such as a tab or a no-break space,
// into a blank, so locale texts and typed text compare alike; the length stays the same.
QString WithPlainBlanks(QStringView text)
{
    QString plain = text.toString();
    for (QChar& c : plain) {
        if (c != QLatin1Char(' ') && c.isSpace())
            c = QLatin1Char(' ');
    }
    return plain;
}

// Cached per thread for the last locale asked about, like the compiled format. The Loose fields
// hold the texts with plain blanks, trimmed, which is how the parser compares them.
const LocaleConventions& ConventionsOf(const QLocale& locale)
{
    thread_local QLocale cachedLocale;
    thread_local LocaleConventions cached;
    thread_local bool valid = false;
    if (!valid || !(locale == cachedLocale)) {
        cached.timeSeparator = SeparatorFromTimeFormat(locale.timeFormat(QLocale::ShortFormat));
        cached.amText = locale.amText();
        cached.pmText = locale.pmText();
        cached.amTextLoose = WithPlainBlanks(cached.amText).trimmed();
        cached.pmTextLoose = WithPlainBlanks(cached.pmText).trimmed();
        cached.timeSeparatorLoose = WithPlainBlanks(cached.timeSeparator).trimmed();
        cached.decimalPoint = locale.decimalPoint();
        cached.firstDayOfWeek = locale.firstDayOfWeek();
        cachedLocale = locale;
        valid = true;
    }
    return cached;
}

QString TimeSeparator(const QLocale& locale)
{
    return ConventionsOf(locale).timeSeparator;
}

QString FormatTimeOfDay(const QTime& time, const QString& timeFormat, const QLocale& locale)
{
    if (!time.isValid())
        return {};
    const CompiledTimeFormat& format = CompiledFor(timeFormat);
    const LocaleConventions& conventions = ConventionsOf(locale);
    int hour = time.hour();
    // 12 and 0 both show as 12: 0:15 gives 12, 13:15 gives 1, and 12:15 stays 12.
    if (format.twelveHour) {
        hour %= 12;
        if (hour == 0)
            hour = 12;
    }
    QString out;
    out.reserve(timeFormat.size() + 8);
    for (const TimeToken& token : format.tokens) {
        switch (token.kind) {
        case TimeToken::Hour: AppendNumber(out, hour, token.twoDigits); break;
        case TimeToken::Minute: AppendNumber(out, time.minute(), token.twoDigits); break;
        case TimeToken::Second: AppendNumber(out, time.second(), token.twoDigits); break;
        // The designator follows the 24-hour hour, so 12:15 is pm and 0:15 is am.
        case TimeToken::Designator: out += time.hour() < 12 ? conventions.amText : conventions.pmText; break;
        case TimeToken::Separator: out += conventions.timeSeparator; break;
        case TimeToken::Literal: out += token.literal; break;
        }
    }
    return out;
}

std::optional<QTime> ParseTimeOfDay(const QString& text, const QLocale& locale)
{
    const LocaleConventions& conventions = ConventionsOf(locale);
    // Blanks are made plain before any comparison, so a locale designator that contains a no-break
    // space matches one typed with a blank.
    const QString plain = WithPlainBlanks(text);
    QStringView rest = QStringView(plain).trimmed();

    // An AM/PM designator stands before or after the digits; the locale's own are tried first, the
    // English ones are always understood as well.
    enum { None, Am, Pm } half = None;
    const auto strip = [&](QStringView designator, decltype(half) which) {
        // A designator is taken at most once, and only when text would remain beside it. A text
        // that is only the designator keeps it and then fails because it does not start with a
        // digit.
        if (designator.isEmpty() || half != None || rest.size() <= designator.size())
            return;
        if (rest.endsWith(designator, Qt::CaseInsensitive)) {
            rest = rest.chopped(designator.size()).trimmed();
            half = which;
        } else if (rest.startsWith(designator, Qt::CaseInsensitive)) {
            rest = rest.mid(designator.size()).trimmed();
            half = which;
        }
    };
    // The longer designator first, so that one that ends another is not taken by mistake.
    if (conventions.pmTextLoose.size() > conventions.amTextLoose.size()) {
        strip(conventions.pmTextLoose, Pm);
        strip(conventions.amTextLoose, Am);
    } else {
        strip(conventions.amTextLoose, Am);
        strip(conventions.pmTextLoose, Pm);
    }
    // These are tried only when no locale designator matched, because strip does nothing once half
    // is set.
    strip(u"AM", Am);
    strip(u"PM", Pm);

    // One to three runs of digits (hour, minute, second), joined by ":" or the locale's separator.
    int parts[3] = {0, 0, 0};
    int count = 0;
    const int n = rest.size();
    int i = 0;
    // Each run is one or two ASCII digits. A run of three digits, a fourth run, or text ending in
    // a separator ("7:") fails. "7:05 pm" gives parts 7 and 5 with Pm.
    for (;;) {
        if (i >= n || !IsAsciiDigit(rest.at(i)) || count == 3)
            return std::nullopt;
        int value = 0;
        int digits = 0;
        while (i < n && IsAsciiDigit(rest.at(i))) {
            if (++digits > 2)
                return std::nullopt;
            value = value * 10 + (rest.at(i).unicode() - u'0');
            ++i;
        }
        parts[count++] = value;
        if (i >= n)
            break;
        const int gapStart = i;
        while (i < n && !IsAsciiDigit(rest.at(i)))
            ++i;
        const QStringView gap = rest.mid(gapStart, i - gapStart).trimmed();
        // A separator of blanks alone trims to nothing and matches any run of blanks.
        if (gap != u":" && gap != conventions.timeSeparatorLoose)
            return std::nullopt;
    }
    // "7" fails, while "7 pm" gives 19:00.
    if (count == 1 && half == None)
        return std::nullopt; // a bare number is not a time
    int hour = parts[0];
    const int minute = parts[1];
    const int second = parts[2];
    if (minute > 59 || second > 59)
        return std::nullopt;
    if (half == None) {
        if (hour > 23)
            return std::nullopt;
    } else {
        if (hour > 12)
            return std::nullopt;
        hour %= 12;
        if (half == Pm)
            hour += 12;
    }
    // Parts not given stay 0: "7:05" gives 07:05:00.
    return QTime(hour, minute, second);
}

} // namespace horalume
