#include "addons/ClockLabel.h"

#include <QEvent>
#include <QFontMetricsF>
#include <QPainter>
#include <QTextLine>

#include <algorithm>
#include <cmath>

namespace horalume {

namespace {
constexpr int SlackPixels = 1;
constexpr qreal UnlimitedWidth = 1e6;

// How far the glyphs of text reach beyond their advances, to the left and to the right.
std::pair<qreal, qreal> overhangs(const QFontMetricsF& metrics, QStringView text)
{
    qreal left = 0;
    qreal right = 0;
    for (const QChar c : text) {
        left = std::max(left, -metrics.leftBearing(c));
        right = std::max(right, -metrics.rightBearing(c));
    }
    return {left, right};
}
} // namespace

qsizetype SharedFront(const QString& before, const QString& after)
{
    const qsizetype shorter = std::min(before.size(), after.size());
    qsizetype n = 0;
    while (n < shorter && before[n] == after[n])
        ++n;
    auto markAt = [](const QString& text, qsizetype i) { return i < text.size() && text[i].isMark(); };
    while (n > 0 && (before[n - 1].isHighSurrogate() || markAt(before, n) || markAt(after, n)))
        --n;
    return n;
}

bool MayReorder(const QString& text)
{
    return std::any_of(text.begin(), text.end(), [](QChar c) {
        switch (c.direction()) {
        case QChar::DirR:
        case QChar::DirAL:
        case QChar::DirAN:
        case QChar::DirRLE:
        case QChar::DirRLO:
        case QChar::DirRLI:
            return true;
        default:
            return false;
        }
    });
}

TextColumns ChangedColumns(qreal start, qreal end, qreal leftOverhang, qreal rightOverhang)
{
    const int left = int(std::floor(start - std::max<qreal>(0, leftOverhang))) - SlackPixels;
    const int right = int(std::ceil(end + std::max<qreal>(0, rightOverhang))) + SlackPixels;
    return {std::max(0, left), std::max(0, right)};
}

ClockLabel::ClockLabel(QWidget* parent)
    : QWidget(parent)
{
    // Keeps the shaped glyphs after the layout, for the paints and the measures that follow.
    layout_.setCacheEnabled(true);
    layOut();
}

void ClockLabel::setText(const QString& text)
{
    if (text == text_)
        return;
    const qsizetype shared = SharedFront(text_, text);
    const bool whole = shared == 0 || MayReorder(text_) || MayReorder(text);
    const qreal oldStart = xOf(shared);
    const qreal oldEnd = textWidth();
    // The glyphs that go and the ones that come may reach beyond their cells.
    const QFontMetricsF metrics(font());
    const auto [oldLeft, oldRight] = overhangs(metrics, QStringView(text_).mid(shared));
    const auto [newLeft, newRight] = overhangs(metrics, QStringView(text).mid(shared));
    text_ = text;
    // A screen reader reads the clock as it is shown (it sends nothing while no reader listens).
    setAccessibleName(text_);
    layOut();
    if (whole) {
        update();
        return;
    }
    const TextColumns columns = ChangedColumns(std::min(oldStart, xOf(shared)), std::max(oldEnd, textWidth()),
                                               std::max(oldLeft, newLeft), std::max(oldRight, newRight));
    // Painted at once rather than on a posted request: the tick is the only thing to do this second, and
    // a request would wake the event loop once more for it.
    repaint(columns.left, 0, columns.right - columns.left, height());
}

QSize ClockLabel::sizeHint() const
{
    // What a QLabel without frame, margin or indent answers for one line of plain text.
    return fontMetrics().boundingRect(0, 0, 2000, 2000, Qt::AlignLeft, text_).size();
}

void ClockLabel::layOut()
{
    QTextOption option(Qt::AlignLeft);
    option.setWrapMode(QTextOption::NoWrap);
    option.setTextDirection(layoutDirection());
    layout_.setFont(font());
    layout_.setTextOption(option);
    layout_.setText(text_);
    layout_.beginLayout();
    QTextLine line = layout_.createLine();
    if (line.isValid())
        line.setLineWidth(UnlimitedWidth);
    layout_.endLayout();
}

qreal ClockLabel::xOf(qsizetype position) const
{
    const QTextLine line = layout_.lineAt(0);
    return line.isValid() ? line.cursorToX(int(position)) : 0;
}

qreal ClockLabel::textWidth() const
{
    const QTextLine line = layout_.lineAt(0);
    return line.isValid() ? line.naturalTextWidth() : 0;
}

void ClockLabel::paintEvent(QPaintEvent*)
{
    const QTextLine line = layout_.lineAt(0);
    if (!line.isValid())
        return;
    QPainter painter(this);
    painter.setPen(palette().color(QPalette::WindowText));
    // Centred in the height as a label centres its line.
    layout_.draw(&painter, QPointF(0, (height() - line.height()) / 2));
}

void ClockLabel::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::FontChange || event->type() == QEvent::LayoutDirectionChange)
        layOut();
    QWidget::changeEvent(event);
}

} // namespace horalume

#include "moc_ClockLabel.cpp"
