/*
 * Sizes the desktop clock window around a measured sample text and places it on the screen, in
 * twips. The nine named positions come from ClockPositions. Rules is kept in the same order and
 * gives each position its row and column. ruleFor maps a name to its index, and apply turns the
 * rule into coordinates.
 */
#include "addons/ClockGeometry.h"

#include <cmath>

#include <QCoreApplication>

namespace horalume {

namespace {
// LabelMargin and LabelExtraWidth size the window; the other three margins place it.
constexpr double LabelMargin = 105;
constexpr double LabelExtraWidth = 100;
constexpr double SideMargin = 100;
constexpr double TopMargin = 350;
constexpr double BottomMargin = 450; // room for a taskbar at the bottom edge

enum class Row { Top, Middle, Bottom };
enum class Column { Left, Centered, Right };

struct Rule {
    Row row;
    Column column;
};

// Rules in the order of ClockPositions().
constexpr std::array<Rule, 9> Rules{{
    {Row::Top, Column::Left}, {Row::Top, Column::Centered}, {Row::Top, Column::Right},
    {Row::Middle, Column::Left}, {Row::Middle, Column::Centered}, {Row::Middle, Column::Right},
    {Row::Bottom, Column::Left}, {Row::Bottom, Column::Centered}, {Row::Bottom, Column::Right},
}};

std::optional<Rule> ruleFor(const QString& name)
{
    // Index i pairs positions[i] with Rules[i], so reordering either array on its own sends
    // windows to the wrong place.
    const auto& positions = ClockPositions();
    for (std::size_t i = 0; i < positions.size(); ++i) {
        if (positions[i].name == name)
            return Rules[i];
    }
    return std::nullopt;
}

TwipPoint apply(Rule rule, TwipSize screen, TwipSize window)
{
    TwipPoint point;
    switch (rule.row) {
    case Row::Top: point.top = TopMargin; break;
    // Middle splits the leftover height: a screen height of 9000 and a window height of 1500 give
    // 4500 - 750 = 3750.
    case Row::Middle: point.top = screen.height / 2 - window.height / 2; break;
    // Example: 9000 - 1500 - 450 = 7050. Top, by contrast, stays at 350 whatever the screen size.
    case Row::Bottom: point.top = screen.height - window.height - BottomMargin; break;
    }
    switch (rule.column) {
    case Column::Left: point.left = SideMargin; break;
    case Column::Centered: point.left = screen.width / 2 - window.width / 2; break;
    // Example: a screen width of 14400 and a window width of 3000 give 14400 - 3000 - 100 = 11300.
    case Column::Right: point.left = screen.width - window.width - SideMargin; break;
    }
    return point;
}
} // namespace

ClockWindowLayout SizeClockWindow(TwipSize sample)
{
    ClockWindowLayout layout;
    // Example: a 2000 x 400 sample gives a 2100 x 400 label at (105, 105) inside a 2310 x 610
    // window.
    layout.labelWidth = sample.width + LabelExtraWidth;
    layout.labelHeight = sample.height;
    layout.windowWidth = layout.labelWidth + 2 * LabelMargin;
    layout.windowHeight = layout.labelHeight + 2 * LabelMargin;
    layout.labelLeft = LabelMargin;
    layout.labelTop = LabelMargin;
    return layout;
}

const std::array<ClockPosition, 9>& ClockPositions()
{
    // Menu indices step by two from 2 to 18. QT_TRANSLATE_NOOP only marks the names for
    // translation, so the stored names stay untranslated.
    static const std::array<ClockPosition, 9> positions{{
        {2, QStringLiteral(QT_TRANSLATE_NOOP("ClockMenu", "Top/Left"))},
        {4, QStringLiteral(QT_TRANSLATE_NOOP("ClockMenu", "Top/Centered"))},
        {6, QStringLiteral(QT_TRANSLATE_NOOP("ClockMenu", "Top/Right"))},
        {8, QStringLiteral(QT_TRANSLATE_NOOP("ClockMenu", "Middle/Left"))},
        {10, QStringLiteral(QT_TRANSLATE_NOOP("ClockMenu", "Middle/Centered"))},
        {12, QStringLiteral(QT_TRANSLATE_NOOP("ClockMenu", "Middle/Right"))},
        {14, QStringLiteral(QT_TRANSLATE_NOOP("ClockMenu", "Bottom/Left"))},
        {16, QStringLiteral(QT_TRANSLATE_NOOP("ClockMenu", "Bottom/Centered"))},
        {18, QStringLiteral(QT_TRANSLATE_NOOP("ClockMenu", "Bottom/Right"))},
    }};
    return positions;
}

std::optional<int> PositionMenuIndex(const QString& name)
{
    // Linear search: the first match wins, and an unknown name gives none.
    for (const ClockPosition& position : ClockPositions()) {
        if (position.name == name)
            return position.menuIndex;
    }
    return std::nullopt;
}

std::optional<QString> PositionName(int menuIndex)
{
    for (const ClockPosition& position : ClockPositions()) {
        if (position.menuIndex == menuIndex)
            return position.name;
    }
    return std::nullopt;
}

TwipPoint PlaceClockWindow(const QString& position, const QString& defaultPosition, TwipSize screen,
                           TwipSize window)
{
    // Matching is exact, so "middle/left" counts as unknown and falls through to the default.
    const auto rule = ruleFor(position);
    if (rule)
        return apply(*rule, screen, window);
    // The configurations' defaults are all among the nine; centring is the last resort.
    return apply(ruleFor(defaultPosition).value_or(Rule{Row::Middle, Column::Centered}), screen, window);
}

} // namespace horalume
