/*
 * Places each child of a widget at a designed pixel rectangle and widens or heightens columns and
 * rows where a child asks for more room than its rectangle gives. Each entry holds an item, its
 * design rectangle and an optional grow point. makePlan turns the entries into a Plan, which is
 * the parent's whole size plus one place per entry. The Plan is cached: sizeHint, placeOf and
 * setGeometry read it through plan(), and invalidate drops it whenever entries change. Planning
 * clips designed overlaps, cuts each axis into tracks at every designed edge, grows the widths,
 * and then grows the heights against the final widths.
 */
#include "ui/DesignGridLayout.h"

#include <QAbstractButton>
#include <QLabel>
#include <QWidget>

#include <algorithm>
#include <numeric>

namespace horalume {

namespace {

// The designed edges along one axis, as sorted unique positions.
std::vector<int> Edges(const std::vector<std::pair<int, int>>& spans, int extent)
{
    // Edges 0 and extent are always present, so the tracks cover the whole design even where no
    // widget reaches its border; spans {10,50} and {30,80} with extent 100 give edges
    // 0,10,30,50,80,100, which makes five tracks.
    std::vector<int> edges{0, extent};
    for (const auto& [first, end] : spans) {
        edges.push_back(first);
        edges.push_back(end);
    }
    std::sort(edges.begin(), edges.end());
    // Removing duplicates after sorting keeps zero-width tracks out and gives each position a
    // single index for IndexOf.
    edges.erase(std::unique(edges.begin(), edges.end()), edges.end());
    return edges;
}

int IndexOf(const std::vector<int>& edges, int position)
{
    // Edges() added every span end, so lower_bound lands on the exact index: position 30 in
    // {0,10,30,50,80,100} gives 2.
    return int(std::lower_bound(edges.begin(), edges.end(), position) - edges.begin());
}

// Grows the tracks (columns or rows) so that each span holds what it needs: shorter spans first, each
// deficit added to the span's last track. Returns the tracks' start positions, one more than tracks.
std::vector<int> Grow(std::vector<int> tracks, const std::vector<std::pair<int, int>>& spans,
                      const std::vector<int>& needs, const std::vector<int>& growing)
{
    std::vector<std::size_t> order(spans.size());
    std::iota(order.begin(), order.end(), 0);
    // Spans are ordered by how many tracks they cover, so a one-track widget sizes its track
    // before a wider widget measures what it already has; the stable sort keeps insertion order
    // among spans of equal length.
    std::stable_sort(order.begin(), order.end(), [&spans](std::size_t a, std::size_t b) {
        return spans[a].second - spans[a].first < spans[b].second - spans[b].first;
    });
    for (const std::size_t i : order) {
        const auto [first, end] = spans[i];
        // An empty span, such as an item with no design, has nothing to measure, and its growing
        // index would lie before its first track.
        if (end <= first)
            continue;
        // With tracks {10,20,50}, a span [0,2) that needs 45 has 30, so its growing track gains
        // 15.
        const int have = std::accumulate(tracks.begin() + first, tracks.begin() + end, 0);
        if (needs[i] > have)
            tracks[std::size_t(growing[i])] += needs[i] - have;
    }
    // Prefix sums: tracks {10,35,50} give starts {0,10,45,95}, and the last start is the whole
    // extent.
    std::vector<int> starts{0};
    for (const int track : tracks)
        starts.push_back(starts.back() + track);
    return starts;
}

bool Overlaps(int a0, int a1, int b0, int b1)
{
    // Half-open intervals, so [0,10) and [10,20) only touch and do not overlap.
    return a0 < b1 && b0 < a1;
}

} // namespace

DesignGridLayout* UseDesignLayout(QWidget* widget, QSize designSize)
{
    auto* layout = new DesignGridLayout(widget, designSize);
    // Only a top-level window takes a fixed size; a frame passes its need to its parent's layout
    // through sizeHint.
    if (widget->isWindow())
        layout->setSizeConstraint(QLayout::SetFixedSize);
    return layout;
}

QWidget* PlaceAsDesigned(QWidget* widget, const QRect& place, std::optional<QPoint> growAt)
{
    QWidget* parent = widget->parentWidget();
    // Without a DesignGridLayout on the parent, the widget still sits at its designed place but
    // never grows.
    if (auto* layout = parent ? qobject_cast<DesignGridLayout*>(parent->layout()) : nullptr)
        layout->addWidget(widget, place, growAt);
    else
        widget->setGeometry(place);
    return widget;
}

QSize RoomAskedFor(const QWidget* widget)
{
    QSize asked;
    const auto* label = qobject_cast<const QLabel*>(widget);
    // A word-wrapped label can fold its text, so its least size is enough here; its height for the
    // width it actually gets is added later through heightForWidth in makePlan.
    if (label && label->wordWrap())
        asked = label->minimumSizeHint();
    else if (label || qobject_cast<const QAbstractButton*>(widget))
        asked = widget->sizeHint();
    else
        asked = widget->minimumSizeHint();
    // An invalid hint of -1 becomes 0, so a need is never negative.
    return asked.expandedTo(widget->minimumSize()).expandedTo(QSize(0, 0));
}

DesignGridLayout::DesignGridLayout(QWidget* parent, QSize designSize)
    : QLayout(parent)
    , designSize_(designSize)
{
    // Places are in the parent's own coordinates, margins included, so the layout adds no margins
    // or spacing of its own.
    setContentsMargins(0, 0, 0, 0);
    setSpacing(0);
}

DesignGridLayout::~DesignGridLayout()
{
    // The layout owns the items it holds; deleting a QWidgetItem leaves its widget alive.
    for (const Entry& entry : entries_)
        delete entry.item;
}

void DesignGridLayout::addWidget(QWidget* widget, const QRect& place, std::optional<QPoint> growAt)
{
    addChildWidget(widget);
    // The widget's item is created here and owned by the layout until takeAt hands it out.
    entries_.append({new QWidgetItem(widget), place, growAt});
    invalidate();
}

void DesignGridLayout::addItem(QLayoutItem* item)
{
    // A null design rectangle gives empty spans, which Grow skips, so such an item gets an empty
    // place at the origin.
    entries_.append({item, QRect(), std::nullopt});
    invalidate();
}

QLayoutItem* DesignGridLayout::itemAt(int index) const
{
    return index >= 0 && index < entries_.size() ? entries_.at(index).item : nullptr;
}

QLayoutItem* DesignGridLayout::takeAt(int index)
{
    if (index < 0 || index >= entries_.size())
        return nullptr;
    // The item leaves the list undeleted; the caller owns it from here.
    QLayoutItem* item = entries_.takeAt(index).item;
    invalidate();
    return item;
}

int DesignGridLayout::count() const
{
    return int(entries_.size());
}

void DesignGridLayout::invalidate()
{
    // The cached plan is dropped first, so the size queries that follow QLayout's invalidation
    // build a fresh one.
    plan_.reset();
    QLayout::invalidate();
}

QRect DesignGridLayout::placeOf(const QWidget* widget) const
{
    const Plan& p = plan();
    for (qsizetype i = 0; i < entries_.size(); ++i)
        if (entries_.at(i).item->widget() == widget)
            return p.places[std::size_t(i)];
    // A widget that this layout does not hold gets a null rectangle.
    return {};
}

QSize DesignGridLayout::sizeHint() const
{
    // The parent adds its own margins (a frame's caption) to what its layout asks for.
    const QMargins margins = parentWidget() ? parentWidget()->contentsMargins() : QMargins();
    // A plan of 300 x 200 in a frame with margins 10, 20, 10 and 10 hints 280 x 170, and the frame
    // adds its margins back to 300 x 200.
    return plan().size - QSize(margins.left() + margins.right(), margins.top() + margins.bottom());
}

QSize DesignGridLayout::minimumSize() const
{
    // The minimum equals the hint, so the layout never squeezes anything below the grown design.
    return sizeHint();
}

void DesignGridLayout::setGeometry(const QRect& rect)
{
    QLayout::setGeometry(rect);
    // A copy: placing a child can invalidate this layout (a frame whose own layout grows), which drops the
    // cached plan while this loop still reads it.
    const Plan p = plan();
    // The loop stops at whichever list is shorter.
    for (qsizetype i = 0; i < entries_.size() && std::size_t(i) < p.places.size(); ++i) {
        QLayoutItem* item = entries_.at(i).item;
        QRect place = p.places[std::size_t(i)];
        // The design's size, not the size policy's: a button is as tall as designed. A widget of fixed
        // size (a picture) keeps it, at the top-left corner of its place.
        if (QWidget* widget = item->widget()) {
            place.setSize(place.size().boundedTo(widget->maximumSize()));
            widget->setGeometry(place);
        } else {
            place.setSize(place.size().boundedTo(item->maximumSize()));
            item->setGeometry(place);
        }
    }
}

const DesignGridLayout::Plan& DesignGridLayout::plan() const
{
    // The plan is built on first use and kept until invalidate.
    if (!plan_)
        plan_ = makePlan();
    return *plan_;
}

DesignGridLayout::Plan DesignGridLayout::makePlan() const
{
    const std::size_t n = std::size_t(entries_.size());
    std::vector<QRect> design(n);
    std::vector<bool> shown(n);
    for (std::size_t i = 0; i < n; ++i) {
        design[i] = entries_.at(qsizetype(i)).design;
        // A hidden item keeps its designed tracks but asks for no room and clips none of its
        // neighbours.
        shown[i] = !entries_.at(qsizetype(i)).item->isEmpty();
    }
    // Designed overlaps are cut back to where the next widget begins, across and then down.
    for (std::size_t i = 0; i < n; ++i)
        for (std::size_t j = 0; j < n; ++j)
            if (i != j && shown[j] && Overlaps(design[i].top(), design[i].bottom() + 1, design[j].top(), design[j].bottom() + 1)
                && design[j].left() > design[i].left() && design[j].left() <= design[i].right())
                design[i].setRight(design[j].left() - 1);
    // The across pass has already run, so a label at x 10 to 109 in the same rows as a list
    // starting at x 80 now ends at x 79. This pass cuts a widget whose top lies inside another's
    // rows in the same way, using the widths as the first pass narrowed them.
    for (std::size_t i = 0; i < n; ++i)
        for (std::size_t j = 0; j < n; ++j)
            if (i != j && shown[j] && Overlaps(design[i].left(), design[i].right() + 1, design[j].left(), design[j].right() + 1)
                && design[j].top() > design[i].top() && design[j].top() <= design[i].bottom())
                design[i].setBottom(design[j].top() - 1);

    std::vector<std::pair<int, int>> xSpans(n), ySpans(n);
    for (std::size_t i = 0; i < n; ++i) {
        // The ends are exclusive, left plus width, because QRect::right() is one less.
        xSpans[i] = {design[i].left(), design[i].left() + design[i].width()};
        ySpans[i] = {design[i].top(), design[i].top() + design[i].height()};
    }
    const std::vector<int> xEdges = Edges(xSpans, designSize_.width());
    const std::vector<int> yEdges = Edges(ySpans, designSize_.height());
    std::vector<std::pair<int, int>> columns(n), rows(n);
    for (std::size_t i = 0; i < n; ++i) {
        // Every span end is an edge, so these are exact track indices.
        columns[i] = {IndexOf(xEdges, xSpans[i].first), IndexOf(xEdges, xSpans[i].second)};
        rows[i] = {IndexOf(yEdges, ySpans[i].first), IndexOf(yEdges, ySpans[i].second)};
    }
    // The track that takes a widget's extra room: the one through its growAt point, else its last one.
    std::vector<int> growColumn(n), growRow(n);
    for (std::size_t i = 0; i < n; ++i) {
        // The default is the last track; for an empty span this lies before its first track, but
        // Grow never uses it.
        growColumn[i] = columns[i].second - 1;
        growRow[i] = rows[i].second - 1;
        if (const auto at = entries_.at(qsizetype(i)).growAt) {
            // upper_bound minus one finds the track holding the point: x 30 with edges 0,10,30,50
            // gives column 2, which starts at 30. The clamp keeps the growth inside the widget's
            // own columns.
            const int column = int(std::upper_bound(xEdges.begin(), xEdges.end(), at->x()) - xEdges.begin()) - 1;
            const int row = int(std::upper_bound(yEdges.begin(), yEdges.end(), at->y()) - yEdges.begin()) - 1;
            growColumn[i] = std::clamp(column, columns[i].first, columns[i].second - 1);
            growRow[i] = std::clamp(row, rows[i].first, rows[i].second - 1);
        }
    }
    std::vector<int> widths, heights;
    for (std::size_t k = 0; k + 1 < xEdges.size(); ++k)
        widths.push_back(xEdges[k + 1] - xEdges[k]);
    for (std::size_t k = 0; k + 1 < yEdges.size(); ++k)
        heights.push_back(yEdges[k + 1] - yEdges[k]);

    // A frame's caption and border: the first and last columns and rows keep at least their room.
    const QMargins margins = parentWidget() ? parentWidget()->contentsMargins() : QMargins();
    if (!widths.empty()) {
        // A top margin of 18 turns a first row of 5 into 18.
        widths.front() = std::max(widths.front(), margins.left());
        widths.back() = std::max(widths.back(), margins.right());
    }
    if (!heights.empty()) {
        heights.front() = std::max(heights.front(), margins.top());
        heights.back() = std::max(heights.back(), margins.bottom());
    }

    std::vector<QSize> asked(n);
    std::vector<int> widthNeeds(n), heightNeeds(n);
    for (std::size_t i = 0; i < n; ++i) {
        QLayoutItem* item = entries_.at(qsizetype(i)).item;
        // Hidden items ask for nothing, widgets ask through RoomAskedFor, and other items such as
        // spacers or nested layouts ask for their minimum size.
        asked[i] = !shown[i] ? QSize() : item->widget() ? RoomAskedFor(item->widget()) : item->minimumSize();
        // A need is never below the designed width, so a widget keeps its design even when its
        // hint is smaller.
        widthNeeds[i] = shown[i] ? std::max(design[i].width(), asked[i].width()) : 0;
    }
    // Widths are settled before heights, so heightForWidth below sees each widget's final width.
    const std::vector<int> xs = Grow(widths, columns, widthNeeds, growColumn);
    for (std::size_t i = 0; i < n; ++i) {
        if (!shown[i])
            continue;
        QLayoutItem* item = entries_.at(qsizetype(i)).item;
        int height = asked[i].height();
        if (item->hasHeightForWidth())
            height = std::max(height, item->heightForWidth(xs[std::size_t(columns[i].second)] - xs[std::size_t(columns[i].first)]));
        heightNeeds[i] = std::max(design[i].height(), height);
    }
    const std::vector<int> ys = Grow(heights, rows, heightNeeds, growRow);

    Plan p;
    // The last start on each axis is the total of all tracks, the parent's margins included.
    p.size = QSize(xs.back(), ys.back());
    p.places.resize(n);
    for (std::size_t i = 0; i < n; ++i) {
        const int left = xs[std::size_t(columns[i].first)];
        const int top = ys[std::size_t(rows[i].first)];
        // A place runs from its first track's start to its last track's end, so growth in any
        // track before or inside it moves or widens it.
        p.places[i] = QRect(left, top, xs[std::size_t(columns[i].second)] - left, ys[std::size_t(rows[i].second)] - top);
    }
    return p;
}

} // namespace horalume

#include "moc_DesignGridLayout.cpp"
