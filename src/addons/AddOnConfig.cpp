/*
 * Holds the fixed table of the three add-on configurations and finds one by its id.
 */
#include "addons/AddOnConfig.h"

#include <QCoreApplication>

namespace horalume {

const std::array<AddOnConfig, 3>& AddOnConfigurations()
{
    // The table is built once, on the first call. Entries follow the AddOnConfig field order. For
    // example, Calface reads FormDate but not the time keys, and it shows the date alone.
    static const std::array<AddOnConfig, 3> table{{
        {AddOn::Twinface, QStringLiteral("HorlumTF"), QStringLiteral("Twinface"), QStringLiteral("BigDateTime"),
         QStringLiteral("TF"), true, true, ClockContent::DateAndTime, QStringLiteral("Middle/Centered"),
         QStringLiteral(":/addon-icons/twinface")},
        {AddOn::Horaface, QStringLiteral("HorlumHF"), QStringLiteral("Horaface"), QStringLiteral("BigTime"),
         QStringLiteral("HF"), false, true, ClockContent::Time, QStringLiteral("Middle/Left"),
         QStringLiteral(":/addon-icons/horaface")},
        {AddOn::Calface, QStringLiteral("HorlumCF"), QStringLiteral("Calface"), QStringLiteral("BigDate"),
         QStringLiteral("CF"), true, false, ClockContent::Date, QStringLiteral("Middle/Right"),
         QStringLiteral(":/addon-icons/calface")},
    }};
    return table;
}

const AddOnConfig& AddOnConfiguration(AddOn id)
{
    for (const AddOnConfig& config : AddOnConfigurations()) {
        if (config.id == id)
            return config;
    }
    // An id that is not in the table falls back to the first entry, Twinface.
    return AddOnConfigurations().front();
}

QString AddOnConfig::aboutCaption() const
{
    // Translated in the "ClockMenu" context, with the title filled in for %1.
    return QCoreApplication::translate("ClockMenu", "&About %1...").arg(title);
}

} // namespace horalume
