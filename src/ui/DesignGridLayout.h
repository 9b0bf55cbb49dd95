#pragma once
#include <QLayout>
#include <QList>
#include <QRect>
#include <optional>
#include <vector>

namespace horalume {

// Lays a window (or a frame) out as it was designed, and lets it grow where the desktop's font or a
// translation wants more room than the design gave.
//
// Every widget comes with its designed place in pixels. The places' edges cut the window into a grid of
// columns and rows at their designed widths and heights, so at a font the design was made for everything
// sits exactly where it was designed. A widget that needs more room than its place (its size hint: the
// whole caption of a label, button, check box or radio button; the least a line edit, list or frame needs)
// widens the last column and heightens the last row it spans; every column and row after it moves along,
// and the window grows with them. Places that overlap in the design (a label reaching under the list beside
// it) are first cut back to where the next widget starts, so a growing label pushes that widget on rather
// than running under it. A frame's caption keeps the room above its first row.
//
// Set on a top-level window together with QLayout::SetFixedSize, the window takes exactly the grown size.
class DesignGridLayout final : public QLayout {
    Q_OBJECT
public:
    // designSize: the designed size of the parent, in pixels.
    DesignGridLayout(QWidget* parent, QSize designSize);
    ~DesignGridLayout() override;

    // Adds a widget at its designed place, in pixels from the parent's top-left corner. Where it needs more
    // room, the column and row through growAt (a designed point within its place) take it instead of its
    // last ones: a wide calendar over a row of buttons widens the gap inside the row, not the margin.
    void addWidget(QWidget* widget, const QRect& place, std::optional<QPoint> growAt = std::nullopt);
    // Where the widget goes now; a null rectangle for one this layout does not hold.
    QRect placeOf(const QWidget* widget) const;

    void addItem(QLayoutItem* item) override;
    QLayoutItem* itemAt(int index) const override;
    QLayoutItem* takeAt(int index) override;
    int count() const override;
    QSize sizeHint() const override;
    QSize minimumSize() const override;
    void setGeometry(const QRect& rect) override;
    void invalidate() override;
    Qt::Orientations expandingDirections() const override { return {}; }

private:
    struct Entry {
        QLayoutItem* item;
        QRect design;
        std::optional<QPoint> growAt;
    };
    struct Plan {
        QSize size; // the whole parent, margins included
        std::vector<QRect> places;
    };
    const Plan& plan() const;
    Plan makePlan() const;

    QList<Entry> entries_;
    QSize designSize_;
    mutable std::optional<Plan> plan_;
};

// Gives a window or frame a DesignGridLayout of its designed size (pixels). A window is then exactly as large
// as its layout wants (fixed size); a frame tells its parent's layout what it needs.
DesignGridLayout* UseDesignLayout(QWidget* widget, QSize designSize);
// Puts a widget at its designed place (pixels) in its parent's DesignGridLayout, or at that place itself
// where the parent has none.
QWidget* PlaceAsDesigned(QWidget* widget, const QRect& place, std::optional<QPoint> growAt = std::nullopt);
template <typename Widget>
Widget* Designed(Widget* widget, const QRect& place)
{
    PlaceAsDesigned(widget, place);
    return widget;
}

// The room a widget asks for: labels and buttons their size hint (their whole text), a word-wrapped label
// its least width, everything else its least size; never less than its own minimum size.
QSize RoomAskedFor(const QWidget* widget);

} // namespace horalume
