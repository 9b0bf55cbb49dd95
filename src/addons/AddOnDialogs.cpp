#include "AddOnDialogs.h"

#include <QColorDialog>
#include <QFontDialog>

namespace horalume {

std::optional<LabelFont> QtAddOnDialogs::chooseFont(const LabelFont& initial)
{
    QFont font(initial.name);
    font.setPointSizeF(initial.pointSize);
    font.setBold(initial.bold);
    font.setItalic(initial.italic);
    bool ok = false;
    const QFont chosen = QFontDialog::getFont(&ok, font, nullptr);
    if (!ok)
        return std::nullopt;
    const double size = chosen.pointSizeF() > 0 ? chosen.pointSizeF() : initial.pointSize;
    return LabelFont{chosen.family(), size, chosen.bold(), chosen.italic()};
}

std::optional<QColor> QtAddOnDialogs::chooseColour(const QColor& initial)
{
    const QColor chosen = QColorDialog::getColor(initial, nullptr);
    if (!chosen.isValid())
        return std::nullopt;
    return chosen;
}

} // namespace horalume
