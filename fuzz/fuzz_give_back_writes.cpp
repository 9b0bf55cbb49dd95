// The requests of a give-back against any title properties: carried out in order they leave the window
// with what the plan says, the readers of titles see the plain title before a delete that waits for them,
// and nothing sent is larger than the server takes.
// Input: a byte of choices, the largest request in units of 4 bytes (two bytes), then the application's
// own two properties and the two the window holds, each as text up to a NUL byte.
#include "FuzzInput.h"

#include "platform/x11/GiveBackPlanning.h"
#include "platform/x11/TitleRecord.h"
#include "platform/x11/TitleText.h"

using namespace horalume;
using fuzz::Require;
using namespace horalume::x11;

namespace {

const TextAtoms Atoms{31, 300, 301};

std::optional<PropertyValue> Property(fuzz::FuzzInput& input, quint8 choice)
{
    const QByteArray bytes = input.bytes();
    if ((choice & 3) == 0)
        return std::nullopt;
    const quint32 types[] = {Atoms.string, Atoms.utf8String, Atoms.compoundText, 4711};
    return PropertyValue{types[choice & 3], 8, bytes};
}

std::optional<PropertyValue>& Slot(TitleProperties& properties, TitleWrite::Property property)
{
    return property == TitleWrite::Property::NetWmName ? properties.netWmName : properties.wmName;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::FuzzInput input(data, size);
    const quint8 choices = input.byte();
    const quint64 maxRequestBytes = quint64(quint16(input.int16())) * 4;
    TitleRecord record;
    record.clients.netWmName = Property(input, choices);
    record.clients.wmName = Property(input, choices >> 2);
    TitleProperties current;
    current.netWmName = Property(input, choices >> 4);
    current.wmName = Property(input, choices >> 6);
    const quint8 ours = input.byte();
    record.netWmNameOurs = (ours & 1) != 0;
    record.wmNameOurs = (ours & 2) != 0;

    const bool leftover = (ours & 4) != 0;
    const GiveBackPlan plan = leftover ? PlanLeftoverGiveBack(record.clients, current, Atoms) : PlanGiveBack(record);
    const TitleProperties after = AfterGiveBack(current, plan);
    const std::vector<TitleWrite> writes = GiveBackWrites(plan, after, Atoms, maxRequestBytes);

    TitleProperties window = current;
    bool readersWait = false;
    for (size_t i = 0; i < writes.size(); ++i) {
        const TitleWrite& write = writes[i];
        if (write.afterReaders && !readersWait) {
            // What readers find before the first request that waits for them: the plain title it shows after.
            readersWait = true;
            Require(i > 0);
            Require(window.netWmName && window.netWmName->type == Atoms.utf8String);
            Require(QString::fromUtf8(window.netWmName->bytes) == ShownTitle(after, Atoms));
        }
        // Only a request after the readers' moment may wait for them: never one before it.
        Require(write.afterReaders == readersWait);
        if (write.value) {
            Require(write.value->format == 8);
            if (write.property == TitleWrite::Property::NetWmName && !write.afterReaders && plan.netWmName.restore
                && !plan.netWmName.value)
                Require(FitsRequest(write.value->bytes.size(), maxRequestBytes));
        }
        Slot(window, write.property) = write.value;
    }
    Require(window == after);
    // A property the plan leaves alone is not touched at all.
    for (const TitleWrite& write : writes) {
        const bool net = write.property == TitleWrite::Property::NetWmName;
        Require(net ? plan.netWmName.restore : (plan.wmName.restore || write.afterReaders));
    }
    return 0;
}
