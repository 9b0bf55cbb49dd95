// The record of our writes against any title properties other programs may put on their windows: the
// record of a write, matching it with what a window holds after the connection was opened again, taking
// the application's own title from a read, and what a give-back leaves.
// Input: a byte of choices, then the window's own two properties, our title, and the two properties the
// window holds later, each as text up to a NUL byte.
#include "FuzzInput.h"

#include "platform/x11/GiveBackPlanning.h"
#include "platform/x11/TitleRecord.h"
#include "platform/x11/TitleText.h"

using namespace horalume;
using fuzz::Require;
using namespace horalume::x11;

namespace {

const TextAtoms Atoms{31, 300, 301};

// A property as any client may set it: absent, or of any of the text types (and one more), 8 or 32 bits.
std::optional<PropertyValue> Property(fuzz::FuzzInput& input, quint8 choice)
{
    const QByteArray bytes = input.bytes();
    if ((choice & 7) == 0)
        return std::nullopt;
    const quint32 types[] = {Atoms.string, Atoms.utf8String, Atoms.compoundText, 4711};
    return PropertyValue{types[choice & 3], quint8((choice & 4) ? 8 : 32), bytes};
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::FuzzInput input(data, size);
    const quint8 choices = input.byte();
    const quint8 later = input.byte();
    TitleProperties own;
    own.netWmName = Property(input, choices);
    own.wmName = Property(input, choices >> 3);
    const QString title = input.text();
    TitleProperties current;
    current.netWmName = Property(input, later);
    current.wmName = Property(input, later >> 3);
    const bool keepsOursNet = (choices & 0x40) != 0;
    const bool keepsOursWm = (choices & 0x80) != 0;
    if (keepsOursNet || keepsOursWm) {
        const TitleProperties written = EncodeTitle(title, Atoms);
        if (keepsOursNet)
            current.netWmName = written.netWmName;
        if (keepsOursWm)
            current.wmName = written.wmName;
    }

    // The first write keeps what the window had; both properties hold our write.
    const TitleProperties written = EncodeTitle(title, Atoms);
    TitleRecord record = RecordOfWrite(nullptr, own, written);
    Require(record.clients == own && record.lastWritten == written && record.netWmNameOurs && record.wmNameOurs);
    Require(EffectiveTitle(written, &record, Atoms) == title);

    // Opened again: a property is ours while it holds exactly our last write.
    TitleRecord matched = record;
    MatchLastWrite(matched, current);
    Require(matched.netWmNameOurs == (current.netWmName == written.netWmName));
    Require(matched.wmNameOurs == (current.wmName == written.wmName));

    // A read: a property the application has set since is its own title from now on.
    TakeClientsTitle(matched, current);
    if (!matched.netWmNameOurs)
        Require(matched.clients.netWmName == current.netWmName);
    else
        Require(matched.clients.netWmName == own.netWmName);
    if (!matched.wmNameOurs)
        Require(matched.clients.wmName == current.wmName);
    else
        Require(matched.clients.wmName == own.wmName);

    // The title seen past our write is the one a give-back leaves.
    const TitleProperties after = AfterGiveBack(current, PlanGiveBack(matched));
    Require(after.netWmName == matched.clients.netWmName || !matched.netWmNameOurs);
    if (!(matched.netWmNameOurs && matched.wmNameOurs))
        Require(EffectiveTitle(current, &matched, Atoms) == ShownTitle(after, Atoms));
    if (!matched.netWmNameOurs && !matched.wmNameOurs)
        Require(after == current);

    // A later write keeps the application's own title as the record holds it.
    const TitleRecord again = RecordOfWrite(&matched, current, EncodeTitle(title + QLatin1Char('x'), Atoms));
    Require(again.clients == matched.clients && again.netWmNameOurs && again.wmNameOurs);
    return 0;
}
