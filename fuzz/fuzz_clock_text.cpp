// The clock text composed over settings as a hand-edited store can hold them (any number in any switch,
// any text in the offsets and strings), for any instant and a choice of regional formats.
#include "FuzzInput.h"

#include "addons/AddOnClock.h"
#include "addons/AddOnConfig.h"
#include "core/ClockSettings.h"
#include "core/ClockText.h"

#include <cmath>
#include <cstdlib>
#include <cstring>

using namespace horalume;
using fuzz::Require;

namespace {

QLocale PickLocale(fuzz::FuzzInput& input)
{
    static const QLocale locales[] = {
        QLocale::c(),
        QLocale(QLocale::English, QLocale::UnitedStates),
        QLocale(QLocale::German, QLocale::Germany),
        QLocale(QLocale::Finnish, QLocale::Finland),
        QLocale(QLocale::Arabic, QLocale::Egypt),
        QLocale(QLocale::Persian, QLocale::Iran),
        QLocale(QLocale::Chinese, QLocale::China),
        QLocale(QLocale::Korean, QLocale::SouthKorea),
    };
    return locales[input.pick(int(std::size(locales)))];
}

ClockSettings FuzzedSettings(fuzz::FuzzInput& input)
{
    ClockSettings s;
    for (qint16 ClockSettings::*field :
         {&ClockSettings::DateTime, &ClockSettings::FormDate, &ClockSettings::FormTime,
          &ClockSettings::FormTimeAddSec, &ClockSettings::FormTimeAddDes, &ClockSettings::AddSecClock,
          &ClockSettings::AddGMT, &ClockSettings::GMTSuf, &ClockSettings::AddSIT, &ClockSettings::FormSIT,
          &ClockSettings::AddWeek, &ClockSettings::WeekIso, &ClockSettings::WeekPre})
        s.*field = input.setting();
    s.SecClockDiff_ = input.text();
    s.SecClockDiffH = PadOffset(input.text());
    s.SecClockDiffM = PadOffset(input.text());
    // The programs build the time format from the switches; a few bytes give any format text instead.
    if (input.byte() < 0xE0)
        s.TimeFormat = BuildTimeFormat(MapLegacyFormTime(s.FormTime), s.FormTimeAddSec, s.FormTimeAddDes);
    else
        s.TimeFormat = input.text();
    return s;
}

QDateTime FuzzedMoment(fuzz::FuzzInput& input)
{
    // Any day from long before the calendar reform to far in the future, any millisecond of it.
    const qint64 day = QDate(2026, 1, 1).toJulianDay() + input.int32() % 4000000;
    const int ms = int(quint32(input.int32()) % 86400000u);
    return QDateTime(QDate::fromJulianDay(day), QTime::fromMSecsSinceStartOfDay(ms), Qt::UTC);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::FuzzInput input(data, size);
    const QLocale locale = PickLocale(input);
    const ClockSettings settings = FuzzedSettings(input);
    const QDateTime moment = FuzzedMoment(input);
    ClockInstant now{moment, moment.time()};
    if (input.byte() == 0xFF)
        now.utc = QTime(); // a time of day that could not be had

    PersonalStrings strings;
    strings.PersStringsLoaded = input.byte() & 1;
    for (QString& text : strings.PersStrings)
        text = input.text();

    // The second clock on a zone: a few real ones (with odd offsets and 30-minute changes) or any text.
    ClockSettings zoned = settings;
    static const char* const zones[] = {"", "America/New_York", "Asia/Kathmandu", "Australia/Lord_Howe",
                                        "Pacific/Chatham", "US/Pacific-New"};
    const int zone = input.pick(int(std::size(zones)) + 1);
    zoned.SecClockZone = zone < int(std::size(zones)) ? QString::fromLatin1(zones[zone]) : input.text();
    zoned.SecClockZoneLabel = input.setting();
    zoned.SecClockZoneText = input.text();
    now.moment = moment;

    // Several ticks one after the other: each keeps pieces of the one before.
    ClockTextState state;
    state.PersIndex = input.int16();
    for (int tick = 0; tick < 3; ++tick) {
        ComposeClockText(zoned, strings, now, locale, state);
        if (settings.DateTime >= 1 && settings.DateTime <= 4)
            Require(state.ClockText.startsWith(QLatin1String("   ")));
        now.local = now.local.addSecs(1);
        now.utc = now.utc.addSecs(1);
        now.moment = now.moment.addSecs(1);
    }

    // The pieces on their own, with what the settings leave unchecked.
    const QTime time = now.local.time();
    const QString formatted = FormatTimeOfDay(time, settings.TimeFormat, locale);
    ParseTimeOfDay(formatted, locale);
    ParseTimeOfDay(input.text(), locale);
    WeekNumber(now.local.date(), Qt::DayOfWeek(1 + input.pick(7)), settings.WeekIso);
    RawWeekNumber(now.local.date(), Qt::DayOfWeek(1 + input.pick(7)), settings.WeekIso);
    InternetTimeText(qint32(quint32(input.int32()) % 86400u), settings.FormSIT, locale);
    double number = 0;
    const qint32 low = input.int32(), high = input.int32();
    const quint64 bits = (quint64(quint32(high)) << 32) | quint32(low);
    std::memcpy(&number, &bits, sizeof number);
    NumberText(number, locale);

    ClockFormats formats{settings.FormDate, settings.TimeFormat};
    for (const AddOnConfig& config : AddOnConfigurations()) {
        AddOnClockText(config, formats, now.local, locale);
        SizingSample(config, formats, now.local.date(), locale);
    }
    return 0;
}
