#pragma once
#include <QColor>
#include <QPalette>
#include <QtGlobal>
#include <optional>

namespace horalume {

// Stored colours are 32-bit values: 0x00BBGGRR names an explicit colour, a value with the top bit set names
// a system colour by its index in the low byte (0x8000000D is the highlight colour, 0x80000001 the desktop).
// These stored indexes (0 to 30) are mapped once, here, onto the roles of the desktop's palette.

// Well-known indexes the programs refer to by name.
namespace SystemColourIndex {
constexpr int Desktop = 1;
constexpr int Highlight = 13;
}

struct SystemColourRole {
    QPalette::ColorGroup group;
    QPalette::ColorRole role;
};

// The palette role that stands for a stored system colour index; none for an index without a colour.
std::optional<SystemColourRole> SystemColourRoleOf(int index);

// The colour of a system colour index in palette; black for an index that names no colour.
QColor SystemColour(int index, const QPalette& palette);

constexpr qint32 SystemColourFlag = qint32(0x80000000u);

constexpr bool IsSystemColourValue(qint32 value) { return (quint32(value) & 0x80000000u) != 0; }
constexpr qint32 SystemColourValue(int index) { return qint32(0x80000000u | (quint32(index) & 0xFFu)); }

// A stored colour value as the colour to paint: a system colour through palette, an explicit one from its
// low three bytes.
QColor ColourFromValue(qint32 value, const QPalette& palette);
// An explicit colour as its 0x00BBGGRR value (alpha is dropped; the value has no room for it).
qint32 ValueFromColour(const QColor& colour);

} // namespace horalume
