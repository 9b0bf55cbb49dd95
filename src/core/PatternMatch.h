#pragma once
#include <QStringView>

namespace horalume {

// The one pattern test of the suite, used for class names, switches, file names, addresses and beat texts.
// "*" any run of characters, "?" one character, "#" one digit, "[list]" one character of the list (ranges
// such as a-z allowed, "-" first or last stands for itself), "[!list]" one character not in it; everything
// else matches itself, case-sensitively. An empty pattern matches only empty text.
//
// A malformed pattern (an unclosed "[", a range running backwards such as "[z-a]") matches nothing: a
// pattern typed wrongly into an exclusion list then excludes nothing instead of excluding by surprise.
bool Like(QStringView text, QStringView pattern);

// Whether the pattern is well formed; the preferences can use it to warn about a typing error.
bool IsValidPattern(QStringView pattern);

} // namespace horalume
