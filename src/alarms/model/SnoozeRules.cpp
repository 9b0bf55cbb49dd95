/*
 * Implements the snooze rules; the stored form is written and read with the C locale, so the text
 * does not follow the user's language.
 */
#include "alarms/model/SnoozeRules.h"

#include "alarms/model/AlarmMoments.h"
#include "core/PatternMatch.h"
#include "core/SettingsSchema.h"

#include <QCoreApplication>
#include <QLocale>
#include <algorithm>

namespace horalume {

namespace {
const QString StoredForm = QStringLiteral("yyyy-MM-dd hh:mm:ss");
} // namespace

int SnoozeMinutesFromText(const QString& text)
{
    const std::optional<qint16> minutes = ToInteger16(text);
    // The text must read as a 16-bit integer and be one of the offered lengths; "7" or "abc" gives
    // 5.
    if (minutes && std::find(SnoozeMinuteChoices.begin(), SnoozeMinuteChoices.end(), *minutes)
                       != SnoozeMinuteChoices.end())
        return *minutes;
    return DefaultSnoozeMinutes;
}

QDateTime SnoozeDueAfter(const QDateTime& now, int minutes)
{
    QDateTime due = now.addSecs(qint64(minutes) * 60);
    // Example: 07:30:04.250 plus 5 minutes is 07:35:04.250, which is moved on 750 ms to
    // 07:35:05.000.
    if (const int ms = due.time().msec(); ms > 0)
        due = due.addMSecs(1000 - ms);
    return due;
}

QString SnoozeDueText(const QDateTime& due)
{
    return QLocale::c().toString(due, StoredForm);
}

std::optional<QDateTime> SnoozeDueFromText(const QString& text)
{
    const QDateTime due = QLocale::c().toDateTime(text, StoredForm);
    // Written back the same, or it was not this form: a skipped local time comes back moved.
    if (!due.isValid() || SnoozeDueText(due) != text)
        return std::nullopt;
    return due;
}

SnoozeState SnoozeStateAt(const QDateTime& due, const QDateTime& now)
{
    // An invalid moment or clock reading stays Waiting, so it never comes.
    if (!due.isValid() || !now.isValid() || now < due)
        return SnoozeState::Waiting;
    const qint64 past = due.msecsTo(now);
    // Both bounds are inclusive: exactly 60 s past is OnTime and 60.001 s is Late; exactly 12
    // hours past is still Late.
    if (past <= SnoozeOnTimeSeconds * 1000)
        return SnoozeState::OnTime;
    if (past <= MissedReachSeconds * 1000)
        return SnoozeState::Late;
    return SnoozeState::Expired;
}

QString SnoozedLineText(const QDateTime& due, bool late)
{
    if (!late)
        return QCoreApplication::translate("AlarmPopup", "Snoozed");
    // Only the time of day shows, so a late snooze from the day before reads the same way.
    return QCoreApplication::translate("AlarmPopup", "Snoozed until %1").arg(due.time().toString(QStringLiteral("hh:mm")));
}

} // namespace horalume
