#include "ui/TextButton.h"


namespace horalume {

TextButton::TextButton(const QString& text, QWidget* parent)
    : QPushButton(text, parent)
{
}

QSize TextButton::sizeHint() const
{
    QSize hint = QPushButton::sizeHint();
    // The caption with six pixels on each side for the button's frame and some air.
    const int caption = fontMetrics().horizontalAdvance(QString(text()).remove(QLatin1Char('&')));
    const int iconWidth = icon().isNull() ? 0 : iconSize().width() + 4;
    hint.setWidth(caption + 12 + iconWidth);
    return hint;
}

QSize TextButton::minimumSizeHint() const
{
    return sizeHint();
}

} // namespace horalume

#include "moc_TextButton.cpp"
