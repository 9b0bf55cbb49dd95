#include "core/WeekdayLetters.h"

#include <QCoreApplication>

namespace horalume {

namespace {
struct Letter {
    const char* source;
    const char* comment;
};
// English gives Sunday and Saturday, Tuesday and Thursday the same letter; other languages do not, so each
// letter says which day it stands for.
constexpr Letter Letters[7] = {
    QT_TRANSLATE_NOOP3("Weekdays", "S", "Sunday"),   QT_TRANSLATE_NOOP3("Weekdays", "M", "Monday"),
    QT_TRANSLATE_NOOP3("Weekdays", "T", "Tuesday"),  QT_TRANSLATE_NOOP3("Weekdays", "W", "Wednesday"),
    QT_TRANSLATE_NOOP3("Weekdays", "T", "Thursday"), QT_TRANSLATE_NOOP3("Weekdays", "F", "Friday"),
    QT_TRANSLATE_NOOP3("Weekdays", "S", "Saturday"),
};
} // namespace

QString WeekdayLetter(int day)
{
    if (day < 1 || day > 7)
        return {};
    const Letter& letter = Letters[day - 1];
    return QCoreApplication::translate("Weekdays", letter.source, letter.comment);
}

} // namespace horalume
