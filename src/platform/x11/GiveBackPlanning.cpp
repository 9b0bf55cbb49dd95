#include "platform/x11/GiveBackPlanning.h"

namespace horalume::x11 {

GiveBackPlan PlanGiveBack(const TitleRecord& record)
{
    GiveBackPlan plan;
    if (record.netWmNameOurs)
        plan.netWmName = {true, record.clients.netWmName};
    if (record.wmNameOurs)
        plan.wmName = {true, record.clients.wmName};
    return plan;
}

TitleProperties AfterGiveBack(const TitleProperties& current, const GiveBackPlan& plan)
{
    TitleProperties after = current;
    if (plan.netWmName.restore)
        after.netWmName = plan.netWmName.value;
    if (plan.wmName.restore)
        after.wmName = plan.wmName.value;
    return after;
}

std::vector<TitleWrite> GiveBackWrites(const GiveBackPlan& plan, const TitleProperties& after,
                                       const TextAtoms& atoms, quint64 maxRequestBytes)
{
    using Property = TitleWrite::Property;
    std::vector<TitleWrite> writes;
    if (plan.wmName.restore)
        writes.push_back({Property::WmName, plan.wmName.value});
    if (plan.netWmName.restore) {
        bool plainWritten = false;
        if (!plan.netWmName.value) {
            const QByteArray plain = ShownTitle(after, atoms).toUtf8();
            plainWritten = FitsRequest(plain.size(), maxRequestBytes);
            if (plainWritten)
                writes.push_back({Property::NetWmName, PropertyValue{atoms.utf8String, 8, plain}});
        }
        writes.push_back({Property::NetWmName, plan.netWmName.value, plainWritten});
        // Some window managers (icewm) show an empty title once _NET_WM_NAME is gone and read WM_NAME again
        // only when it changes: it is written once more, with what it holds.
        if (plainWritten && after.wmName)
            writes.push_back({Property::WmName, after.wmName, true});
    }
    return writes;
}

GiveBackPlan PlanLeftoverGiveBack(const TitleProperties& kept, const TitleProperties& current,
                                  const TextAtoms& atoms)
{
    const QString keptTitle = ShownTitle(kept, atoms);
    GiveBackPlan plan;
    if (keptTitle.isEmpty())
        return plan; // nothing was ever stamped on an empty title
    // Every clock text begins with three blanks; a stamp is written as EncodeTitle writes any title.
    const QString stampStart = keptTitle + QLatin1String("   ");
    const auto showsStamp = [&](const std::optional<PropertyValue>& value, bool netWmName) {
        if (!value)
            return false;
        const QString text = DecodeTitleProperty(*value, atoms);
        if (text.size() <= stampStart.size() || !text.startsWith(stampStart))
            return false;
        const TitleProperties written = EncodeTitle(text, atoms);
        return netWmName ? value == written.netWmName : value == written.wmName;
    };
    if (showsStamp(current.netWmName, true))
        plan.netWmName = {true, kept.netWmName};
    if (showsStamp(current.wmName, false))
        plan.wmName = {true, kept.wmName};
    return plan;
}

bool FitsRequest(qsizetype bytes, quint64 maxRequestBytes)
{
    // A ChangeProperty request: 24 bytes of header, 4 more with the length of a big request, the data
    // padded to whole 32-bit units.
    constexpr quint64 kHeader = 28;
    return (quint64(bytes) + 3) / 4 * 4 + kHeader <= maxRequestBytes;
}

} // namespace horalume::x11
