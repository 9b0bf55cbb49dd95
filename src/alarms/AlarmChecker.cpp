/*
 * Decides on each tick which alarms and hour chimes go off, and runs them. tick reads the clock,
 * lets WallClockWatch report a jump so that skipped moments show as missed, rebuilds the time
 * text, and refreshes the daylight-saving skipped spans once a day. It then collects the alarms
 * due this second, each claimed once through FireOnceGuard, and hands them to runNext, which
 * spaces them a second apart through the runLater hook. Missed popups, alarms and chimes all claim
 * moments from the same fired_ guard, so a moment never goes off twice. playChimes reuses the time
 * text that tick stored.
 */
#include "alarms/AlarmChecker.h"

#include "alarms/AlarmMoments.h"
#include "alarms/AlarmSwitches.h"
#include "core/ClockSettings.h"
#include "core/PatternMatch.h"
#include "platform/Sound.h"
#include "platform/SystemInfo.h"

namespace horalume {

QString CurrentTimeTextOf(const QTime& time)
{
    // Built by hand: this runs twice a second for the life of the program and must not go through the
    // locale machinery.
    const int parts[3] = {time.hour(), time.minute(), time.second()};
    // The text starts as eight colons, and the loop writes only the digit pairs at offsets 0, 3
    // and 6. For 7:05:09 this gives "07:05:09".
    QString text(8, QLatin1Char(':'));
    QChar* out = text.data();
    for (int i = 0; i < 3; ++i) {
        out[i * 3] = QLatin1Char(char('0' + parts[i] / 10));
        out[i * 3 + 1] = QLatin1Char(char('0' + parts[i] % 10));
    }
    return text;
}

int WeekdayNumber(const QDate& date)
{
    // Qt counts Monday = 1 ... Sunday = 7.
    return date.dayOfWeek() % 7 + 1;
}

bool AlarmFiresAt(const AlarmRecord& alarm, bool switchOn, const QString& timeText, const QDate& today)
{
    // The cheap text comparison and the switch come first, so the weekday is worked out only for
    // an alarm whose second has come.
    if (alarm.AlarmTimeText != timeText || !switchOn)
        return false;
    return alarm.ActiveOn(WeekdayNumber(today));
}

std::optional<QDate> SkippedAlarmFiresAt(const AlarmRecord& alarm, bool switchOn, const QString& timeText,
                                         const std::vector<SkippedSpan>& skipped)
{
    if (!switchOn)
        return std::nullopt;
    for (const SkippedSpan& span : skipped) {
        // Only the tick whose text is the span's resume second can fire a skipped alarm. Every
        // other span is passed over.
        if (CurrentTimeTextOf(span.resumesAt.time()) != timeText)
            continue;
        const QTime time = AlarmTimeOfDay(alarm);
        // A time text that does not parse cannot be matched to any span, so the alarm never fires
        // late.
        if (!time.isValid())
            return std::nullopt;
        const std::optional<QDate> due = DateSkippedAt(span, time);
        // If this span did not skip the alarm's time, or the alarm is off on that weekday, the
        // search goes on to the next span.
        if (due && alarm.ActiveOn(WeekdayNumber(*due)))
            return due;
    }
    return std::nullopt;
}

QString ChimeFileName(const QString& timeText, int soundTime)
{
    struct Moment {
        const char16_t* pattern;
        int fromInterval; // the smallest chime interval that plays it
        const char* file;
    };
    // Each moment plays from its interval upward. With interval 2, "10:30:00" gives Hrl_Half.wav,
    // while "10:15:00" needs 3 and gives nothing.
    static constexpr Moment moments[] = {
        {u"##:00:00", 1, "Hrl_Full.wav"},
        {u"##:15:00", 3, "Hrl_Qua1.wav"},
        {u"##:30:00", 2, "Hrl_Half.wav"},
        {u"##:45:00", 3, "Hrl_Qua2.wav"},
    };
    // An interval outside 1..3 chimes at no moment at all.
    if (soundTime < 1 || soundTime > 3)
        return {};
    for (const Moment& m : moments) {
        if (soundTime >= m.fromInterval && Like(timeText, m.pattern))
            return QString::fromLatin1(m.file);
    }
    return {};
}

AlarmChecker::AlarmChecker(AlarmTable& alarms, const AlarmSwitches& switches, Sound& sound, Launcher& launcher,
                           SessionControl& session, SystemInfo& system, int waveDeviceCount,
                           std::function<const ClockSettings&()> settings, Hooks hooks)
    : alarms_(alarms)
    , switches_(switches)
    , sound_(sound)
    , launcher_(launcher)
    , session_(session)
    , system_(system)
    , waveDeviceCount_(waveDeviceCount)
    , settings_(std::move(settings))
    , hooks_(std::move(hooks))
    , sessionExit_(session)
{
}

ExecuteOutcome AlarmChecker::ExecuteEntry(int n, std::function<void(SoundId)> soundStarted)
{
    // An alarm number out of range runs nothing and reports Done.
    if (!AlarmTable::IsAlarmNumber(n))
        return ExecuteOutcome::Done;
    const AlarmRecord& alarm = alarms_.Record(n);
    return horalume::ExecuteEntry(alarm.AlarmFile, alarm.AlarmParameter,
                                  {sound_, launcher_, sessionExit_, std::move(soundStarted)});
}

AlarmChecker::TickOutcome AlarmChecker::tick()
{
    const QDateTime now = system_.currentLocalDateTime();
    // Compared as UTC: a local time would be converted through the time zone on every tick.
    const qint64 nowMs = system_.currentUtcDateTime().toMSecsSinceEpoch();
    // The jump check must come before lastTick_ is overwritten, because the missed span runs from
    // the previous tick to now.
    if (watch_.read(nowMs, system_.monotonicMilliseconds()))
        showMissed(lastTick_, now);
    lastTick_ = now;
    lastTickMs_ = nowMs;
    currentTimeText_ = CurrentTimeTextOf(now.time());
    const QDate today = now.date();
    // skippedDate_ starts invalid, so the first tick computes the spans, and after that only a
    // change of date does.
    if (today != skippedDate_) {
        skippedDate_ = today;
        skipped_ = SkippedSpansEndingOn(today, now);
    }

    std::shared_ptr<Firing> firing;
    for (int n = 1; n <= AlarmCount; ++n) {
        // The moment claimed is the alarm's own date and minute, also when it fires after a skipped span.
        QDate dueDate = today;
        QTime dueTime = now.time();
        if (!AlarmFiresAt(alarms_.Record(n), switches_.isOn(n), currentTimeText_, today)) {
            // On most days there are no skipped spans, and a non-matching alarm is dropped here.
            if (skipped_.empty())
                continue;
            const std::optional<QDate> skippedOn =
                SkippedAlarmFiresAt(alarms_.Record(n), switches_.isOn(n), currentTimeText_, skipped_);
            if (!skippedOn)
                continue;
            dueDate = *skippedOn;
            // The claim uses the alarm's own time rather than the resume second, so the alarm's
            // skipped moment is the one marked as gone off.
            dueTime = AlarmTimeOfDay(alarms_.Record(n));
        }
        // A moment claimed before is refused here, whether by a repeated local minute or by a
        // missed popup already shown for it.
        if (!fired_.claim(n, dueDate, dueTime))
            continue;
        // The Firing is created only once an alarm claims. It is shared so that the deferred
        // runNext calls keep it alive.
        if (!firing)
            firing = std::make_shared<Firing>();
        firing->alarms.push_back(n);
    }
    // An exit command ends the tick here, so chimes and the tray refresh are left out.
    if (firing && runNext(firing) == TickOutcome::ExitRequested)
        return TickOutcome::ExitRequested;

    playChimes(now);
    if (hooks_.refreshTray)
        hooks_.refreshTray();
    return TickOutcome::Continued;
}

AlarmChecker::TickOutcome AlarmChecker::runNext(std::shared_ptr<Firing> firing)
{
    for (;;) {
        // next is advanced before the alarm runs, so a deferred call picks up the following alarm.
        // tick calls this only with at least one alarm.
        const int n = firing->alarms[firing->next++];
        // Copied: the alarm dialog may change the record while the popup comes up.
        const AlarmRecord alarm = alarms_.Record(n);
        bool popupShown = false;
        if (alarm.PopupOn()) {
            // CurrentAlarm is set before showPopup, as the hook requires.
            alarms_.CurrentAlarm = static_cast<qint16>(n);
            if (hooks_.showPopup) {
                hooks_.showPopup(n, QDateTime());
                popupShown = true;
            }
        }
        std::function<void(SoundId)> soundStarted;
        // A started sound is tied to a popup only when a popup was actually shown for this alarm.
        if (popupShown && hooks_.popupSound)
            soundStarted = [this, n](SoundId id) { hooks_.popupSound(n, id); };
        // The Execute entry runs only when its switch is on and a file is set. Only an exit
        // command stops the sequence.
        if (alarm.ExecuteOn() && !alarm.AlarmFile.isEmpty()
            && horalume::ExecuteEntry(alarm.AlarmFile, alarm.AlarmParameter,
                                      {sound_, launcher_, sessionExit_, std::move(soundStarted)})
                == ExecuteOutcome::ExitCommandStarted)
            return TickOutcome::ExitRequested;
        if (firing->next >= firing->alarms.size())
            return TickOutcome::Continued;
        // The next alarm of this tick comes a second later; nothing else waits for it.
        if (hooks_.runLater) {
            // Without a runLater hook, the loop goes straight on to the next alarm in the same
            // call.
            hooks_.runLater(PauseBetweenAlarmsMs, [this, firing] { runNext(firing); });
            return TickOutcome::Continued;
        }
    }
}

void AlarmChecker::preparingForSleep()
{
    // When no tick has run yet, the current time marks the start of the sleep instead.
    sleptFrom_ = lastTick_.isValid() ? lastTick_ : system_.currentLocalDateTime();
}

void AlarmChecker::resumed()
{
    const QDateTime lastSeen = sleptFrom_.isValid() ? sleptFrom_ : lastTick_;
    // The value is cleared so that a later resume with no sleep notice falls back on the last
    // tick.
    sleptFrom_ = QDateTime();
    showMissed(lastSeen, system_.currentLocalDateTime());
}

void AlarmChecker::showMissed(const QDateTime& lastSeen, const QDateTime& now)
{
    // Every switched-on alarm counts, also one whose popup is off: its popup is the only way left to
    // tell the user that its time went by. What it would have run stays undone.
    for (const MissedAlarm& missed : MissedAlarms(alarms_, switches_, lastSeen, now)) {
        // Claiming marks the moment as gone off, so a tick reaching that moment afterwards does
        // not fire it again.
        if (!fired_.claim(missed.alarm, missed.dueDate, missed.dueTime))
            continue;
        alarms_.CurrentAlarm = static_cast<qint16>(missed.alarm);
        if (hooks_.showPopup)
            hooks_.showPopup(missed.alarm, missed.moment);
    }
}

void AlarmChecker::playChimes(const QDateTime& now)
{
    // With no wave device or no settings source, nothing chimes.
    if (waveDeviceCount_ <= 0 || !settings_)
        return;
    const ClockSettings& settings = settings_();
    // Chimes play only when Sound is exactly 1. SoundTime is read live, so a change in the
    // preferences counts from this tick on.
    if (settings.Sound != 1)
        return;
    const QString file = ChimeFileName(currentTimeText_, settings.SoundTime);
    // The file check comes first, so only chime seconds use ChimeSlot. Two ticks within 10:00:00
    // then play the chime once.
    if (file.isEmpty() || !fired_.claim(FireOnceGuard::ChimeSlot, now.date(), now.time()))
        return;
    sound_.play(system_.programFolder() + QLatin1Char('/') + file);
}

} // namespace horalume
