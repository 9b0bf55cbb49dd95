/*
 * Reads the clock's stored settings into a ClockSettings value. LoadClockSettings loads the
 * formats, then the disabled window classes, then the add-on switches. Some values are normalised
 * on the way: legacy time-form codes map onto the two remaining forms, and the time format text is
 * built from the form, seconds and designator switches. The hour and minute offsets of the second
 * clock may also get a leading zero.
 */
#include "core/ClockSettings.h"

#include "core/PatternMatch.h"
#include "core/SettingsSchema.h"

namespace horalume {

// Maps 3 and 5 to 1, and 4 and 6 to 2; any other value passes unchanged. For example, a stored 6
// becomes 2, which gives "hh:mm".
qint16 MapLegacyFormTime(qint16 formTime)
{
    switch (formTime) {
    case 3:
    case 5: return 1;
    case 4:
    case 6: return 2;
    default: return formTime;
    }
}

// For example, formTime 2 with addSec 1 and addDes 1 gives "hh:mm:ss AMPM". A formTime other than
// 1 or 2 gives no hour part, so addSec 1 alone yields ":ss". Only the value 1 switches the seconds
// or the designator on.
QString BuildTimeFormat(int formTime, int addSec, int addDes)
{
    QString format;
    if (formTime == 1)
        format = QStringLiteral("h:mm");
    else if (formTime == 2)
        format = QStringLiteral("hh:mm");
    if (addSec == 1)
        format += QStringLiteral(":ss");
    if (addDes == 1)
        format += QStringLiteral(" AMPM");
    return format;
}

QString PadOffset(const QString& offset)
{
    // A '0' goes in front only when Like accepts the offset against the pattern "#"; any other
    // text is returned as it is.
    return Like(offset, u"#") ? QLatin1Char('0') + offset : offset;
}

void LoadClockFormats(ClockSettings& s)
{
    s.DateTime = ReadInteger(Keys::DateTime);
    s.FormDate = ReadInteger(Keys::FormDate);
    s.FormTime = MapLegacyFormTime(ReadInteger(Keys::FormTime));
    s.FormTimeAddSec = ReadInteger(Keys::FormTimeAddSec);
    s.FormTimeAddDes = ReadInteger(Keys::FormTimeAddDes);
    // This needs the mapped FormTime, so it must run after the mapping.
    s.TimeFormat = BuildTimeFormat(s.FormTime, s.FormTimeAddSec, s.FormTimeAddDes);
    s.AddSecClock = ReadInteger(Keys::AddSecClock);
    s.SecClockDiff_ = ReadText(Keys::SecClockDiff_);
    s.SecClockDiffH = PadOffset(ReadText(Keys::SecClockDiffH));
    s.SecClockDiffM = PadOffset(ReadText(Keys::SecClockDiffM));
    s.SecClockZone = ReadText(Keys::SecClockZone);
    s.SecClockZoneLabel = ReadInteger(Keys::SecClockZoneLabel);
    s.SecClockZoneText = ReadText(Keys::SecClockZoneText);
    s.AddGMT = ReadInteger(Keys::AddGMT);
    s.GMTSuf = ReadInteger(Keys::GMTSuf);
    s.AddSIT = ReadInteger(Keys::AddSIT);
    s.FormSIT = ReadInteger(Keys::FormSIT);
    s.AddWeek = ReadInteger(Keys::AddWeek);
    s.WeekIso = ReadInteger(Keys::WeekIso);
    s.WeekPre = ReadInteger(Keys::WeekPre);
    s.Sound = ReadInteger(Keys::Sound);
    s.SoundTime = ReadInteger(Keys::SoundTime);
}

void LoadDisabledClasses(ClockSettings& s)
{
    // The keys are numbered from 1 and the array from 0: DisabledClass(1) fills index 0.
    for (int i = 0; i < Keys::DisabledClassCount; ++i)
        s.DisabledClasses[i] = ReadText(Keys::DisabledClass(i + 1));
}

ClockSettings LoadClockSettings()
{
    ClockSettings s;
    LoadClockFormats(s);
    LoadDisabledClasses(s);
    s.AddOn_Horaface = ReadInteger(Keys::AddOn_Horaface);
    s.AddOn_Calface = ReadInteger(Keys::AddOn_Calface);
    s.AddOn_Twinface = ReadInteger(Keys::AddOn_Twinface);
    return s;
}

} // namespace horalume
