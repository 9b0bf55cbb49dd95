#pragma once
#include <QLocale>
#include <QString>

namespace horalume {

// What the clock text needs of a locale, taken from it once and kept while the same locale is asked
// again: building a locale's formats is far dearer than a tick's own work.
struct LocaleConventions {
    QString timeSeparator;
    QString timeSeparatorTrimmed;
    QString amText;
    QString pmText;
    QString decimalPoint;
    Qt::DayOfWeek firstDayOfWeek = Qt::Monday;
};

// The conventions of locale. The reference stays valid until the calling thread asks for another locale.
const LocaleConventions& ConventionsOf(const QLocale& locale);

} // namespace horalume
