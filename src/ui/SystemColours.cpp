#include "ui/SystemColours.h"

#include <array>

namespace horalume {

namespace {

struct Entry {
    int index;
    QPalette::ColorGroup group;
    QPalette::ColorRole role;
};

// The stored system colour indexes on the palette's roles. The desktop has no palette role of its own:
// the dark shade is the closest the palette offers to a background that sits behind every window.
constexpr std::array<Entry, 30> Table{{
    {0, QPalette::Active, QPalette::Mid},                // scroll bar
    {1, QPalette::Active, QPalette::Dark},               // desktop background
    {2, QPalette::Active, QPalette::Highlight},          // active caption
    {3, QPalette::Inactive, QPalette::Mid},              // inactive caption
    {4, QPalette::Active, QPalette::Window},             // menu
    {5, QPalette::Active, QPalette::Base},               // window
    {6, QPalette::Active, QPalette::Shadow},             // window frame
    {7, QPalette::Active, QPalette::WindowText},         // menu text
    {8, QPalette::Active, QPalette::Text},               // window text
    {9, QPalette::Active, QPalette::HighlightedText},    // caption text
    {10, QPalette::Active, QPalette::Window},            // active border
    {11, QPalette::Inactive, QPalette::Window},          // inactive border
    {12, QPalette::Active, QPalette::Mid},               // application workspace
    {13, QPalette::Active, QPalette::Highlight},         // highlight
    {14, QPalette::Active, QPalette::HighlightedText},   // highlighted text
    {15, QPalette::Active, QPalette::Button},            // button face
    {16, QPalette::Active, QPalette::Dark},              // button shadow
    {17, QPalette::Disabled, QPalette::Text},            // grey text
    {18, QPalette::Active, QPalette::ButtonText},        // button text
    {19, QPalette::Inactive, QPalette::WindowText},      // inactive caption text
    {20, QPalette::Active, QPalette::Light},             // button highlight
    {21, QPalette::Active, QPalette::Shadow},            // 3D dark shadow
    {22, QPalette::Active, QPalette::Midlight},          // 3D light
    {23, QPalette::Active, QPalette::ToolTipText},       // tooltip text
    {24, QPalette::Active, QPalette::ToolTipBase},       // tooltip background
    {26, QPalette::Active, QPalette::Link},              // hot-tracked item
    {27, QPalette::Active, QPalette::Highlight},         // active caption gradient
    {28, QPalette::Inactive, QPalette::Mid},             // inactive caption gradient
    {29, QPalette::Active, QPalette::Highlight},         // menu highlight
    {30, QPalette::Active, QPalette::Window},            // menu bar
}};

} // namespace

std::optional<SystemColourRole> SystemColourRoleOf(int index)
{
    for (const Entry& entry : Table) {
        if (entry.index == index)
            return SystemColourRole{entry.group, entry.role};
    }
    return std::nullopt;
}

QColor SystemColour(int index, const QPalette& palette)
{
    if (const auto role = SystemColourRoleOf(index))
        return palette.color(role->group, role->role);
    return QColor(0, 0, 0);
}

QColor ColourFromValue(qint32 value, const QPalette& palette)
{
    const quint32 bits = quint32(value);
    if (IsSystemColourValue(value))
        return SystemColour(int(bits & 0xFFu), palette);
    return QColor(int(bits & 0xFFu), int((bits >> 8) & 0xFFu), int((bits >> 16) & 0xFFu));
}

qint32 ValueFromColour(const QColor& colour)
{
    const QColor rgb = colour.toRgb();
    return qint32(quint32(rgb.red()) | (quint32(rgb.green()) << 8) | (quint32(rgb.blue()) << 16));
}

} // namespace horalume
