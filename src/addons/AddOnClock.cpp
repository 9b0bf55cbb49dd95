/*
 * Turns the main program's date and time settings into a desktop clock's label text.
 * ReadClockFormats reads the settings once. AddOnClockText and SizingSample both go through
 * compose, so the sizing sample and the shown text follow the same rules. MsUntilNextTick times
 * the next update.
 */
#include "addons/AddOnClock.h"

#include "core/ClockSettings.h"
#include "core/ClockText.h"

namespace horalume {

ClockFormats ReadClockFormats(const AddOnConfig& config)
{
    ClockFormats formats;
    // Keys this configuration skips leave the defaults: formDate 1 and an empty time format.
    if (config.readsFormDate)
        formats.formDate = ReadInteger(Keys::FormDate);
    if (config.readsTimeFormat) {
        const qint16 formTime = ReadInteger(Keys::FormTime);
        const qint16 addSec = ReadInteger(Keys::FormTimeAddSec);
        const qint16 addDes = ReadInteger(Keys::FormTimeAddDes);
        formats.timeFormat = BuildTimeFormat(formTime, addSec, addDes);
    }
    return formats;
}

namespace {

std::optional<QString> dateText(qint16 formDate, const QDate& date, const QLocale& locale)
{
    // Only styles 1 and 2 exist; any other value gives none.
    switch (formDate) {
    case 1: return ShortDateText(date, locale);
    case 2: return LongDateText(date, locale);
    default: return std::nullopt;
    }
}

std::optional<QString> compose(const AddOnConfig& config, const ClockFormats& formats, const QDate& date,
                               const QTime& time, const QLocale& locale)
{
    switch (config.content) {
    case ClockContent::Time:
        return FormatTimeOfDay(time, formats.timeFormat, locale);
    case ClockContent::Date:
        return dateText(formats.formDate, date, locale);
    case ClockContent::DateAndTime:
        // An unknown date style drops the whole text, the time included.
        if (const auto date_ = dateText(formats.formDate, date, locale))
            return *date_ + QLatin1Char(' ') + FormatTimeOfDay(time, formats.timeFormat, locale);
        return std::nullopt;
    }
    // Reached only for a content value outside the three enumerators.
    return std::nullopt;
}

} // namespace

std::optional<QString> AddOnClockText(const AddOnConfig& config, const ClockFormats& formats, const QDateTime& now,
                                      const QLocale& locale)
{
    return compose(config, formats, now.date(), now.time(), locale);
}

QString WithShortName(const QString& text, const QString& shortName)
{
    const QString name = shortName.trimmed();
    return name.isEmpty() ? text : text + QLatin1Char(' ') + name;
}

std::optional<QString> SizingSample(const AddOnConfig& config, const ClockFormats& formats, const QDate& today,
                                    const QLocale& locale)
{
    return compose(config, formats, today, QTime(22, 59, 0), locale);
}

int MsUntilNextTick(int msecInSecond)
{
    // The clamp keeps the wait between 6 and 1005 ms: 998 gives 1000 - 998 + 5 = 7, and 1200
    // counts as 999, which gives 6.
    const int msec = qBound(0, msecInSecond, 999);
    return 1000 - msec + TickSlackMs;
}

} // namespace horalume
