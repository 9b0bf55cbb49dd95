#pragma once
#include <QLocale>
#include <QString>

namespace horalume {

// What the clock text needs of a locale, taken from it once and kept while the same locale is asked
// again: building a locale's formats is far dearer than a tick's own work.
struct LocaleConventions {
    QString timeSeparator;
    QString amText;
    QString pmText;
    // The designators and the separator with every kind of blank (no-break spaces in Spanish "p. m.")
    // turned into a plain space, for reading texts back whichever blank they were typed with.
    QString amTextLoose;
    QString pmTextLoose;
    QString timeSeparatorLoose;
    QString decimalPoint;
    Qt::DayOfWeek firstDayOfWeek = Qt::Monday;
};

// The conventions of locale. The reference stays valid until the calling thread asks for another locale.
const LocaleConventions& ConventionsOf(const QLocale& locale);

// text with every blank character made a plain space.
QString WithPlainBlanks(QStringView text);

} // namespace horalume
