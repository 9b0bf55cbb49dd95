// Class patterns are typed by the user; the classes they are matched against come from any program on the
// display. Both sides are fuzzed: the pattern up to the first NUL byte, the subject after it.
#include "FuzzInput.h"

#include "core/PatternMatch.h"

#include <cstdlib>

using namespace horalume;
using fuzz::Require;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::FuzzInput input(data, size);
    const QString pattern = input.text();
    const QString subject = QString::fromUtf8(input.rest());

    const bool valid = IsValidPattern(pattern);
    const bool matches = Like(subject, pattern);
    Require(valid || !matches); // a malformed pattern matches nothing
    // "*" around a pattern that matches keeps it matching; an empty pattern matches only empty text.
    if (matches)
        Require(Like(subject, QStringLiteral("*") + pattern + QStringLiteral("*")));
    Require(Like(subject, QString()) == subject.isEmpty());
    Require(Like(subject, QStringLiteral("*")));
    return 0;
}
