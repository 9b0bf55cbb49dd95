#pragma once
#include "addons/AddOnConfig.h"

#include <QLocale>
#include <QString>
#include <optional>

namespace horalume {

// The clock label's font as the add-on keeps it: face name, size in points, bold and italic.
struct LabelFont {
    QString name = QStringLiteral("Verdana");
    double pointSize = 36;
    bool bold = true;
    bool italic = false;

    friend bool operator==(const LabelFont&, const LabelFont&) = default;
};

// The four stored font texts, as read from or written to the add-on's keys.
struct FontKeyTexts {
    QString name;
    QString size;
    QString bold;
    QString italic;
};

// What the label accepts of a stored text; none for a text it refuses. Sizes are numbers in the user's
// number format (or with a point), above 0 and up to 2160 points; truth values "True"/"False" in any case
// or numbers.
std::optional<QString> AcceptFontName(const QString& text);
std::optional<double> AcceptFontSize(const QString& text, const QLocale& locale);
std::optional<bool> AcceptFontFlag(const QString& text);

// The font chosen in the font dialog, taken over field by field; a value the label refuses is skipped.
LabelFont ApplyChosenFont(LabelFont font, const LabelFont& chosen);

// Each text is tried on its own: a refused one is skipped and font keeps its value for it.
LabelFont ApplyFontKeys(LabelFont font, const FontKeyTexts& texts, const QLocale& locale);

// The texts written for font: the size as a single-precision number in the user's number format
// ("36", "10.5" / "10,5"), the flags as "True"/"False".
FontKeyTexts FontKeyTextsOf(const LabelFont& font, const QLocale& locale);
QString FontSizeText(double pointSize, const QLocale& locale);

// The add-on's font keys in the store.
FontKeyTexts ReadFontKeys(const AddOnConfig& config);
void WriteFontKeys(const AddOnConfig& config, const FontKeyTexts& texts);

} // namespace horalume
