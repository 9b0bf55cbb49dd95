// One stored value at a time, through every conversion the programs apply to what they read from the
// settings file: numbers, switches, colours, alarm times and flags, snooze dates and lengths, the desktop
// clocks' font texts and positions. The input is the text; fuzz_settings_file reads whole files.
#include "FuzzInput.h"

#include "addons/ClockGeometry.h"
#include "addons/LabelFont.h"
#include "alarms/ui/AlarmDialogRules.h"
#include "alarms/model/AlarmMoments.h"
#include "alarms/model/AlarmRecord.h"
#include "alarms/model/SnoozeRules.h"
#include "core/ClockSettings.h"
#include "core/SettingsSchema.h"
#include "ui/SystemColours.h"

#include <algorithm>
#include <cmath>

using namespace horalume;
using fuzz::Require;

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    qputenv("TZ", "Europe/Berlin"); // a zone with gaps and repeats in its local times
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QString text = QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size));

    if (const auto number = ToNumber(text))
        Require(std::isfinite(*number));
    if (ToInteger16(text))
        Require(ToNumber(text).has_value());
    ToBoolean(text);
    if (const auto colour = ToColour(text)) {
        if (IsSystemColourValue(*colour))
            SystemColourRoleOf(int(quint32(*colour) & 0xFFu));
    }

    // Alarm records: time texts taken as stored, switch texts read as numbers.
    AlarmRecord record;
    record.AlarmTimeH = text;
    record.AlarmTimeM = PadOffset(text);
    record.AlarmTextOn = text;
    record.RebuildTimeText();
    FlagTextIsSet(text);
    record.PopupOn();
    const QDateTime now(QDate(2026, 10, 25), QTime(2, 30));
    if (const auto next = NextAlarmMoment(record, now))
        Require(*next > now);
    ValuesOfRecord(record);

    // Snoozes: a stored moment is taken only when it reads back as written.
    if (const auto due = SnoozeDueFromText(text)) {
        Require(due->isValid() && SnoozeDueText(*due) == text);
        SnoozeStateAt(*due, now);
    }
    const int minutes = SnoozeMinutesFromText(text);
    Require(std::find(SnoozeMinuteChoices.begin(), SnoozeMinuteChoices.end(), minutes) != SnoozeMinuteChoices.end());

    // The desktop clocks' font, size, flags and position texts.
    const LabelFont font = ApplyFontKeys(LabelFont{}, {text, text, text, text}, QLocale::c());
    Require(font.pointSize > 0 && font.pointSize <= 2160);
    ApplyFontKeys(LabelFont{}, {text, text, text, text}, QLocale(QLocale::German, QLocale::Germany));
    PositionMenuIndex(text);
    const TwipPoint place = PlaceClockWindow(text, QStringLiteral("Top/Right"), {15360, 11520}, {3000, 1000});
    Require(std::isfinite(place.left) && std::isfinite(place.top));
    return 0;
}
