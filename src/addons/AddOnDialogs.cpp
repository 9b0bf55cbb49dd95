/*
 * Builds the font and colour dialogs for the clock's popup menu and runs them modally. Each answer
 * becomes a value, or none when the user cancels. The zone choice goes to the suite's shared zone
 * dialog.
 */
#include "addons/AddOnDialogs.h"

#include <QColorDialog>
#include <QFontDialog>

namespace horalume {

std::unique_ptr<QFontDialog> ClockFontDialog(const LabelFont& initial)
{
    QFont font(initial.name);
    font.setPointSizeF(initial.pointSize);
    font.setBold(initial.bold);
    font.setItalic(initial.italic);
    auto dialog = std::make_unique<QFontDialog>(font);
    dialog->setObjectName(QStringLiteral("FontDialog"));
    return dialog;
}

std::unique_ptr<QColorDialog> ClockColourDialog(const QColor& initial)
{
    auto dialog = std::make_unique<QColorDialog>(initial);
    dialog->setObjectName(QStringLiteral("ColorDialog"));
    return dialog;
}

std::optional<LabelFont> QtAddOnDialogs::chooseFont(const LabelFont& initial)
{
    const std::unique_ptr<QFontDialog> dialog = ClockFontDialog(initial);
    if (dialog->exec() != QDialog::Accepted)
        return std::nullopt;
    const QFont chosen = dialog->selectedFont();
    // A chosen font with no point size keeps the initial size. This happens when its size was set
    // in pixels, because pointSizeF is then -1.
    const double size = chosen.pointSizeF() > 0 ? chosen.pointSizeF() : initial.pointSize;
    return LabelFont{chosen.family(), size, chosen.bold(), chosen.italic()};
}

std::optional<QColor> QtAddOnDialogs::chooseColour(const QColor& initial)
{
    const std::unique_ptr<QColorDialog> dialog = ClockColourDialog(initial);
    if (dialog->exec() != QDialog::Accepted)
        return std::nullopt;
    const QColor chosen = dialog->selectedColor();
    // An accepted dialog can still return an invalid colour, and that is treated like a cancel.
    if (!chosen.isValid())
        return std::nullopt;
    return chosen;
}

std::optional<ZoneChoice> QtAddOnDialogs::chooseZone(const ZoneChoice& initial, const QDateTime& utcNow)
{
    // The dialog opens with no parent widget.
    return ChooseZone(ZoneDialogKind::DesktopClock, initial, utcNow, nullptr);
}

} // namespace horalume
