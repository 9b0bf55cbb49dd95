/*
 * Holds the preference dialog's fixed control tables and the pure rules behind them: which option
 * names belong to which `ClockSettings` field, which check boxes enable which controls, which
 * format controls a "What to display" value allows, and which key texts OK stores. The tables are
 * function-local statics built on the first call and returned by reference, so each call yields
 * the same vector. The check-box table and `PreferenceTexts` both extend their fixed entries with
 * one entry per `AddOnPrograms()` item, in that list's order. `AcceptedPreferences` rebuilds
 * `TimeFormat`, which `PreferenceTexts` does not store.
 */
#include "dialogs/PreferencesRules.h"

#include "core/ZoneClock.h"

#include <QCoreApplication>

namespace horalume {

const std::vector<OptionGroupControls>& PreferenceOptionGroups()
{
    using S = ClockSettings;
    // Each entry pairs a pointer to a `qint16` member with the objectNames of its options, so
    // option n writes n into that member.
    static const std::vector<OptionGroupControls> groups{
        {&S::DateTime, {"DateTime1", "DateTime2", "DateTime3", "DateTime4"}},
        {&S::FormDate, {"FormDate1", "FormDate2"}},
        {&S::FormTime, {"FormTime1", "FormTime2"}},
        {&S::GMTSuf, {"GMTSuf1", "GMTSuf2"}},
        {&S::FormSIT, {"FormSIT1", "FormSIT2"}},
        {&S::WeekIso, {"WeekIso1", "WeekIso2", "WeekIso3"}},
        {&S::WeekPre, {"WeekPre1", "WeekPre2"}},
        // Full, half and quarter hours are 1, 2 and 3, whatever the names say.
        {&S::SoundTime, {"SoundTime00", "SoundTime30", "SoundTime15"}},
    };
    return groups;
}

const std::vector<CheckBoxControls>& PreferenceCheckBoxes()
{
    using S = ClockSettings;
    // The lambda runs once, because the add-on boxes can only be appended at run time after the
    // fixed ones.
    static const std::vector<CheckBoxControls> boxes = [] {
        std::vector<CheckBoxControls> list{
            {"SecChecked", &S::FormTimeAddSec, {}},
            {"DesChecked", &S::FormTimeAddDes, {}},
            {"SecClockChecked", &S::AddSecClock, {"SecClockCombo_", "SecClockComboH", "SecClockComboM", "SecClockZoneButton"}},
            {"GMTChecked", &S::AddGMT, {"GMTSuf1", "GMTSuf2"}},
            {"SITChecked", &S::AddSIT, {"FormSIT1", "FormSIT2"}},
            // The prefix options stay usable: the calendar takes its first weekday from them.
            {"WeekChecked", &S::AddWeek, {"WeekIso1", "WeekIso2", "WeekIso3"}},
            {"SoundChecked", &S::Sound, {"SoundTime00", "SoundTime30", "SoundTime15"}},
        };
        for (const AddOnProgram& addOn : AddOnPrograms())
            list.push_back({AddOnCheckBoxName(addOn), addOn.switchField, {}});
        return list;
    }();
    return boxes;
}

QString AddOnCheckBoxName(const AddOnProgram& addOn)
{
    // "HorlumHF" -> "AddOnHFChecked".
    return QStringLiteral("AddOn") + addOn.program.right(2) + QStringLiteral("Checked");
}

QString AddOnCaption(const AddOnProgram& addOn)
{
    // "AddOn_Horaface" -> "Horaface".
    return addOn.switchKey->name.section(QLatin1Char('_'), 1);
}

std::optional<FormatControlsState> FormatControlsFor(int dateTime)
{
    // 1 enables only the date options, 2 only the time controls, 3 and 4 both; 0, 5 or any other
    // value yields no state, so the caller keeps the controls as they are.
    switch (dateTime) {
    case 1: return FormatControlsState{true, false};
    case 2: return FormatControlsState{false, true};
    case 3:
    case 4: return FormatControlsState{true, true};
    default: return std::nullopt;
    }
}

const std::vector<QString>& DateFormatControls()
{
    static const std::vector<QString> names{"FormDate1", "FormDate2"};
    return names;
}

const std::vector<QString>& TimeFormatControls()
{
    static const std::vector<QString> names{"FormTime1", "FormTime2", "SecChecked", "DesChecked"};
    return names;
}

QString SecondClockZoneSummary(const ClockSettings& s)
{
    // Trimming makes a zone of only spaces count as empty, and the trimmed name is what is looked
    // up and shown.
    const QString zone = s.SecClockZone.trimmed();
    if (zone.isEmpty())
        return QCoreApplication::translate("Preferences", "the offset");
    if (ZoneNamed(zone))
        return zone;
    return QCoreApplication::translate("Preferences", "unknown zone %1: the offset").arg(zone);
}

QString ClassBoxName(int number)
{
    // The number is padded to two digits: 3 gives "DisWinText03", 10 gives "DisWinText10"; nothing
    // limits the range, so 100 gives three digits.
    return QStringLiteral("DisWinText%1").arg(number, 2, 10, QLatin1Char('0'));
}

ClockSettings AcceptedPreferences(ClockSettings values)
{
    // `values` is a copy, so the caller's settings keep their old `TimeFormat`; the rebuilt one
    // follows the chosen time option and its seconds and `Des` flags.
    values.TimeFormat = BuildTimeFormat(values.FormTime, values.FormTimeAddSec, values.FormTimeAddDes);
    return values;
}

SettingTexts PreferenceTexts(const ClockSettings& s)
{
    // `qint16` settings are stored as decimal text; string settings are stored as they stand.
    auto number = [](qint16 value) { return QString::number(value); };
    SettingTexts texts{
        {Keys::DateTime, number(s.DateTime)},
        {Keys::FormDate, number(s.FormDate)},
        {Keys::FormTime, number(s.FormTime)},
        {Keys::FormTimeAddSec, number(s.FormTimeAddSec)},
        {Keys::FormTimeAddDes, number(s.FormTimeAddDes)},
        {Keys::AddSecClock, number(s.AddSecClock)},
        {Keys::SecClockDiff_, s.SecClockDiff_},
        {Keys::SecClockDiffH, s.SecClockDiffH},
        {Keys::SecClockDiffM, s.SecClockDiffM},
        {Keys::SecClockZone, s.SecClockZone},
        {Keys::SecClockZoneLabel, number(s.SecClockZoneLabel)},
        {Keys::SecClockZoneText, s.SecClockZoneText},
        {Keys::AddGMT, number(s.AddGMT)},
        {Keys::GMTSuf, number(s.GMTSuf)},
        {Keys::AddSIT, number(s.AddSIT)},
        {Keys::FormSIT, number(s.FormSIT)},
        {Keys::AddWeek, number(s.AddWeek)},
        {Keys::WeekIso, number(s.WeekIso)},
        {Keys::WeekPre, number(s.WeekPre)},
        {Keys::Sound, number(s.Sound)},
        {Keys::SoundTime, number(s.SoundTime)},
    };
    // Class keys are numbered from 1 while `DisabledClasses` is indexed from 0, hence `i + 1`:
    // index 0 is stored under class key 1.
    for (int i = 0; i < Keys::DisabledClassCount; ++i)
        texts.append({Keys::DisabledClass(i + 1), s.DisabledClasses[i]});
    for (const AddOnProgram& addOn : AddOnPrograms())
        texts.append({*addOn.switchKey, number(s.*addOn.switchField)});
    return texts;
}

} // namespace horalume
