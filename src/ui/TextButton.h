#pragma once
#include <QPushButton>

namespace horalume {

// A push button that asks for the room its caption needs and no more: the caption with a little air, inside
// the button's frame. The style's own size hint gives
// every captioned button at least 80 pixels, which would blow the design's small buttons ("...", "<<",
// "&OK" beside a picture) up to several times their size although their captions fit.
class TextButton final : public QPushButton {
    Q_OBJECT
public:
    explicit TextButton(const QString& text, QWidget* parent = nullptr);
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
};

} // namespace horalume
