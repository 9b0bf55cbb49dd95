/*
 * Picks the region settings program to start, works out which environment variable sets the time
 * locale, and writes the help text shown when no program is found. Executable lookup and
 * environment reading come in as functions, so the results depend only on the arguments. The tool
 * table's order is also the fallback order for tools of other desktops.
 */
#include "dialogs/RegionSettings.h"

#include <vector>

#include <QCoreApplication>

namespace horalume {

namespace {

struct KnownRegionTool {
    const char* program;
    QStringList arguments;
    const char* desktop; // as XDG_CURRENT_DESKTOP names it
};

const std::vector<KnownRegionTool>& KnownRegionTools()
{
    static const std::vector<KnownRegionTool> tools{
        {"gnome-control-center", {QStringLiteral("region")}, "GNOME"},
        {"budgie-control-center", {QStringLiteral("region")}, "Budgie"},
        {"kcmshell6", {QStringLiteral("kcm_regionandlang")}, "KDE"},
        {"kcmshell5", {QStringLiteral("kcm_regionandlang")}, "KDE"},
        {"systemsettings", {QStringLiteral("kcm_regionandlang")}, "KDE"},
        {"lxqt-config-locale", {}, "LXQt"},
    };
    return tools;
}

} // namespace

std::optional<RegionSettingsTool> FindRegionSettingsTool(
    const QString& currentDesktop, const std::function<QString(const QString&)>& findExecutable)
{
    // Empty parts are dropped and matching ignores case, so "ubuntu:GNOME" or "gnome" both match
    // the GNOME entry.
    const QStringList desktops = currentDesktop.split(QLatin1Char(':'), Qt::SkipEmptyParts);
    // Two passes over the same table keep table order within each half: under "KDE" the order is
    // kcmshell6, kcmshell5, systemsettings, then the GNOME, Budgie and LXQt tools; an empty
    // desktop gives plain table order.
    std::vector<const KnownRegionTool*> order;
    for (const KnownRegionTool& tool : KnownRegionTools())
        if (desktops.contains(QLatin1String(tool.desktop), Qt::CaseInsensitive))
            order.push_back(&tool);
    for (const KnownRegionTool& tool : KnownRegionTools())
        if (!desktops.contains(QLatin1String(tool.desktop), Qt::CaseInsensitive))
            order.push_back(&tool);
    for (const KnownRegionTool* tool : order) {
        // An empty path means not installed; the first tool with a path wins, returned with that
        // absolute path.
        const QString path = findExecutable(QString::fromLatin1(tool->program));
        if (!path.isEmpty())
            return RegionSettingsTool{path, tool->arguments};
    }
    return std::nullopt;
}

TimeLocale TimeLocaleInUse(const std::function<QString(const char*)>& environment)
{
    // A variable set to an empty string counts as unset, and the search falls through to the next
    // one.
    for (const char* variable : {"LC_ALL", "LC_TIME", "LANG"}) {
        const QString value = environment(variable);
        if (!value.isEmpty())
            return {value, QString::fromLatin1(variable)};
    }
    // The empty variable marks the built-in "C" fallback, which the help text words differently.
    return {QStringLiteral("C"), QString()};
}

QString RegionSettingsHelpText(const TimeLocale& locale)
{
    const QString source = locale.variable.isEmpty()
        ? QCoreApplication::translate("RegionSettings", "no locale is set, so the built-in one is used")
        : QCoreApplication::translate("RegionSettings", "from %1").arg(locale.variable);
    QString text = QCoreApplication::translate("RegionSettings", "No region settings tool of a desktop was found.\n\n"
                                  "Horalume shows dates and times in the formats of the locale \"%1\" (%2).\n\n"
                                  "To use other formats, set LC_TIME to another installed locale, for example "
                                  "LC_TIME=en_GB.UTF-8, in your session's environment (in ~/.profile, or for "
                                  "the whole system with \"localectl set-locale\"), then log in again.")
                       .arg(locale.name, source);
    // Only when LC_ALL supplied the locale does the extra sentence follow, because then setting
    // LC_TIME alone changes nothing.
    if (locale.variable == QLatin1String("LC_ALL"))
        text += QCoreApplication::translate("RegionSettings", " LC_ALL is set and overrides LC_TIME: change or remove it as well.");
    return text;
}

} // namespace horalume
