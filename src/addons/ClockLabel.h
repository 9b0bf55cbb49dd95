#pragma once
#include <QString>
#include <QTextLayout>
#include <QWidget>

namespace horalume {

// Characters at the front of before and after that the two texts share and that look the same in both:
// never ending inside a surrogate pair or in front of a combining mark that changes the character before
// it.
qsizetype SharedFront(const QString& before, const QString& after);

// True when the text holds characters written right to left, so that the characters after a point are
// not all to the right of it.
bool MayReorder(const QString& text);

// The pixel columns [left, right) to repaint when a one-line text changes from position start (the first
// character that differs) to end (the end of the longer text), widened by how far glyphs reach beyond
// their advance (overhang to the left of a glyph, to the right of it) and by a pixel of rounding.
struct TextColumns {
    int left = 0;
    int right = 0;
};
TextColumns ChangedColumns(qreal start, qreal end, qreal leftOverhang, qreal rightOverhang);

// The clock's label: one line of text, left-aligned and centred in its height, drawn on the window's own
// background. It is sized once, for a sample, by its owner. The text is shaped once when it is set, not at
// every paint; a new text repaints only the columns from the first character that changed, and asks for
// no new layout, so a tick that turns one digit costs the painting of about one digit.
class ClockLabel final : public QWidget {
    Q_OBJECT
public:
    explicit ClockLabel(QWidget* parent = nullptr);

    const QString& text() const { return text_; }
    void setText(const QString& text);

    // The text's box in the current font, measured as a label measures it.
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void layOut();
    qreal xOf(qsizetype position) const;
    qreal textWidth() const;

    QString text_;
    QTextLayout layout_;
};

} // namespace horalume
