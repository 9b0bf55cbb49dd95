// Window titles and classes are whatever other programs put into their properties: any type, any bytes.
// The first byte chooses the property's type and format; the rest are its bytes.
#include "FuzzInput.h"

#include "platform/x11/GiveBackPlanning.h"
#include "platform/x11/KeptTitleFormat.h"
#include "platform/x11/TitleRecord.h"
#include "platform/x11/TitleText.h"

#include <cstdlib>

using namespace horalume;
using fuzz::Require;
using namespace horalume::x11;

namespace {

const TextAtoms Atoms{31, 300, 301};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::FuzzInput input(data, size);
    const quint8 kind = input.byte();
    const quint32 types[] = {Atoms.string, Atoms.utf8String, Atoms.compoundText, 4711};
    PropertyValue value{types[kind & 3], quint8((kind & 4) ? 32 : 8), input.rest()};

    DecodeCompoundText(value.bytes);
    const QString title = DecodeTitleProperty(value, Atoms);
    ClassFromWmClass(value.bytes);

    // A title as we read it is written so that it reads back the same.
    const TitleProperties written = EncodeTitle(title, Atoms);
    Require(ShownTitle(written, Atoms) == title);
    Require(FitsLatin1(title) == (written.wmName && written.wmName->type == Atoms.string));

    // A window's own properties beside a stamp of ours that it has changed since.
    TitleProperties current{value, value};
    TitleRecord record{current, written, (kind & 8) != 0, (kind & 16) != 0};
    EffectiveTitle(current, &record, Atoms);
    AfterGiveBack(current, PlanGiveBack(record));
    PlanLeftoverGiveBack(written, current, Atoms);
    PlanLeftoverGiveBack(current, written, Atoms);

    // The kept title is read back from a property of ours, which any client may overwrite.
    if (const auto kept = DecodeKeptTitle(value.bytes))
        Require(EncodeKeptTitle(*kept) == value.bytes);
    Require(DecodeKeptTitle(EncodeKeptTitle(current)) == current);
    return 0;
}
