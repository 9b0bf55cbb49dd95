/*
 * Turns the command line into start switches and, with the stored status, decides whether the
 * program starts stopped. It also finds a file by name regardless of letter case, tells from a
 * stored path whether Pairview is present and which window class goes with that, and keeps the
 * fixed list of add-on clocks with their setting keys and fields.
 */
#include "core/Startup.h"

#include "core/PatternMatch.h"

#include <QDir>
#include <QFileInfo>

namespace horalume {

StartSwitches EvaluateCommandLine(const QString& commandLine)
{
    StartSwitches switches;
    switches.noTrayIcon = Like(commandLine, u"*/h*");
    // "/h" overrides "/s": the command line "/h /s" gives noTrayIcon true and stopIfStoredDisabled
    // false.
    switches.stopIfStoredDisabled = !switches.noTrayIcon && Like(commandLine, u"*/s*");
    switches.openPreferences = Like(commandLine, u"*/p*");
    return switches;
}

bool StartsStopped(const StartSwitches& switches, const QString& storedStatus)
{
    return switches.stopIfStoredDisabled && storedStatus == StatusDisabled;
}

QString CommandLineText(const QStringList& arguments)
{
    // Drops the program name: {"prog", "/s", "/p"} gives "/s /p".
    return arguments.mid(1).join(QLatin1Char(' '));
}

QString FindFileIgnoringCase(const QString& folder, const QString& fileName)
{
    const QDir dir(folder);
    const QFileInfoList entries = dir.entryInfoList(QDir::Files | QDir::Hidden | QDir::System);
    for (const QFileInfo& entry : entries)
        if (entry.fileName().compare(fileName, Qt::CaseInsensitive) == 0)
            return entry.absoluteFilePath();
    return QString();
}

bool PairviewFound(const QString& storedExePath)
{
    if (storedExePath.isEmpty())
        return false;
    const QFileInfo file(storedExePath);
    const QString name = file.fileName().toLower();
    return file.isFile() && (name == QLatin1String("pairvw") || name == QLatin1String("pairvw.exe"));
}

QString PairviewClassFor(bool pairviewFound)
{
    return pairviewFound ? QStringLiteral("CabinetWClass") : QString();
}

const std::array<AddOnProgram, 3>& AddOnPrograms()
{
    // Built once, on the first call; the order here is the order callers get.
    static const std::array<AddOnProgram, 3> programs{{
        {QStringLiteral("HorlumHF"), &Keys::AddOn_Horaface, &ClockSettings::AddOn_Horaface},
        {QStringLiteral("HorlumCF"), &Keys::AddOn_Calface, &ClockSettings::AddOn_Calface},
        {QStringLiteral("HorlumTF"), &Keys::AddOn_Twinface, &ClockSettings::AddOn_Twinface},
    }};
    return programs;
}

} // namespace horalume
