#pragma once
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

namespace horalume {

// The desktop's own tool for the region formats (dates, times, numbers), started as a program with its
// arguments, never through a command shell.
struct RegionSettingsTool {
    QString program;   // absolute path of the executable
    QStringList arguments;
};

// The first region tool that is installed. Tools of the running desktop (XDG_CURRENT_DESKTOP, a
// colon-separated list such as "ubuntu:GNOME") come first, the others follow in a fixed order.
// findExecutable maps a program name to its absolute path on $PATH, empty when it is not installed.
std::optional<RegionSettingsTool> FindRegionSettingsTool(
    const QString& currentDesktop, const std::function<QString(const QString&)>& findExecutable);

// The locale whose formats the clock shows, as the C library chooses it for dates and times: LC_ALL,
// else LC_TIME, else LANG, else "C". variable names where it came from (empty for the built-in "C").
struct TimeLocale {
    QString name;
    QString variable;
};
TimeLocale TimeLocaleInUse(const std::function<QString(const char*)>& environment);

// What the user reads when no region tool is installed: the locale in use and how to change it.
QString RegionSettingsHelpText(const TimeLocale& locale);

} // namespace horalume
