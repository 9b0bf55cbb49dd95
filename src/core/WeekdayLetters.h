#pragma once
#include <QString>

namespace horalume {

// The one-letter name of a weekday (1 = Sunday ... 7 = Saturday) in the user's language, as the alarm dialog's
// day boxes and the tray menu's alarm lines show it. Empty outside 1..7.
QString WeekdayLetter(int day);

} // namespace horalume
