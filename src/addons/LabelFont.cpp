/*
 * Turns the clock label's four stored font texts into a LabelFont and back. ReadFontKeys fetches
 * the texts from the add-on's keys, and ApplyFontKeys checks each one through the Accept functions
 * and overwrites a field of the given font only when its text is accepted. FontKeyTextsOf formats
 * a font for WriteFontKeys. ApplyChosenFont does the same merge for a font dialog's result, with
 * the same name and size checks.
 */
#include "addons/LabelFont.h"

#include <cmath>

namespace horalume {

namespace {
constexpr double LargestFontSize = 2160; // the biggest size a label takes

std::optional<double> acceptSize(double value)
{
    // isfinite is needed because NaN compares false both ways and would pass the two range tests.
    // The accepted range is above 0 and up to 2160: 0 and 2160.5 are refused, 2160 is kept.
    if (!std::isfinite(value) || value <= 0 || value > LargestFontSize)
        return std::nullopt;
    return value;
}
} // namespace

std::optional<QString> AcceptFontName(const QString& text)
{
    // A whitespace-only name is refused, but an accepted name is returned untrimmed, spaces and
    // all.
    if (text.trimmed().isEmpty())
        return std::nullopt;
    return text;
}

std::optional<double> AcceptFontSize(const QString& text, const QLocale& locale)
{
    const QString trimmed = text.trimmed();
    bool ok = false;
    // The user's number format is tried first. A text it refuses is parsed again in the C locale,
    // so a point-decimal text still reads.
    double value = locale.toDouble(trimmed, &ok);
    if (!ok)
        value = QLocale::c().toDouble(trimmed, &ok);
    if (!ok)
        return std::nullopt;
    return acceptSize(value);
}

std::optional<bool> AcceptFontFlag(const QString& text)
{
    return ToBoolean(text);
}

LabelFont ApplyFontKeys(LabelFont font, const FontKeyTexts& texts, const QLocale& locale)
{
    if (const auto name = AcceptFontName(texts.name))
        font.name = *name;
    if (const auto size = AcceptFontSize(texts.size, locale))
        font.pointSize = *size;
    if (const auto bold = AcceptFontFlag(texts.bold))
        font.bold = *bold;
    if (const auto italic = AcceptFontFlag(texts.italic))
        font.italic = *italic;
    return font;
}

LabelFont ApplyChosenFont(LabelFont font, const LabelFont& chosen)
{
    if (const auto name = AcceptFontName(chosen.name))
        font.name = *name;
    if (const auto size = acceptSize(chosen.pointSize))
        font.pointSize = *size;
    // The flags are copied as they are, since a bool has no value to refuse.
    font.bold = chosen.bold;
    font.italic = chosen.italic;
    return font;
}

QString FontSizeText(double pointSize, const QLocale& locale)
{
    QLocale numbers = locale;
    // Without the group separator a size is written as one plain number, never split into digit
    // groups.
    numbers.setNumberOptions(QLocale::OmitGroupSeparator);
    // Single precision: seven significant digits, no trailing zeros.
    return numbers.toString(double(float(pointSize)), 'g', 7);
}

FontKeyTexts FontKeyTextsOf(const LabelFont& font, const QLocale& locale)
{
    // Name and flags go out as stored. The size passes through FontSizeText, so a double like 10.1
    // is written as its single-precision form, "10.1".
    return {font.name, FontSizeText(font.pointSize, locale), BooleanText(font.bold), BooleanText(font.italic)};
}

FontKeyTexts ReadFontKeys(const AddOnConfig& config)
{
    using F = AddOnKeys::Field;
    // Each key is read on its own, so one missing or bad key only makes ApplyFontKeys skip that
    // field.
    return {ReadText(config.key(F::FontName)), ReadText(config.key(F::FontSize)), ReadText(config.key(F::FontBold)),
            ReadText(config.key(F::FontItalic))};
}

void WriteFontKeys(const AddOnConfig& config, const FontKeyTexts& texts)
{
    using F = AddOnKeys::Field;
    WriteText(config.key(F::FontName), texts.name);
    WriteText(config.key(F::FontSize), texts.size);
    WriteText(config.key(F::FontBold), texts.bold);
    WriteText(config.key(F::FontItalic), texts.italic);
}

} // namespace horalume
