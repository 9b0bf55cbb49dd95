#pragma once
#include "addons/AddOnConfig.h"

#include <QDate>
#include <QDateTime>
#include <QLocale>
#include <QString>
#include <optional>

namespace horalume {

// The main program's date and time formats as an add-on reads them once at start-up.
struct ClockFormats {
    qint16 formDate = 1;  // 1 short date, 2 long date; any other value shows nothing
    QString timeFormat;   // built like the main program's, but without remapping older FormTime values
};

// Reads the "Settings" keys the configuration uses, in the order "FormDate", "FormTime",
// "FormTimeAddSec", "FormTimeAddDes". A value that is not a number reads as the key's default.
ClockFormats ReadClockFormats(const AddOnConfig& config);

// The label's text at instant now; none when the date style is unknown (the label is then left as it is).
std::optional<QString> AddOnClockText(const AddOnConfig& config, const ClockFormats& formats, const QDateTime& now,
                                      const QLocale& locale);

// A clock text with the user's short name for the clock's zone after it, one blank between; the text alone
// when there is no short name.
QString WithShortName(const QString& text, const QString& shortName);

// The text the window is sized for: today's date as the clock shows it, and 22:59:00 in the time format,
// one of the widest times of day.
std::optional<QString> SizingSample(const AddOnConfig& config, const ClockFormats& formats, const QDate& today,
                                    const QLocale& locale);

// Milliseconds from a moment msecInSecond into the current second to just after the next whole second,
// so each tick reads a time well inside its second and no second is shown twice or skipped.
constexpr int TickSlackMs = 5;
int MsUntilNextTick(int msecInSecond);

} // namespace horalume
