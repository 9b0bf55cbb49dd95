#pragma once
#include "ui/ProjectVersion.h"

#include <QCoreApplication>
#include <QString>

// Who makes Horalume and how to reach them: the one place the About boxes, the owner picture and the
// mail target take these details from.
namespace horalume::ProjectInfo {

inline const QString MakerName = QStringLiteral("Horalume");
inline const QString WebPage = QStringLiteral("https://horalume.example.org");
inline const QString MailAddress = QStringLiteral("horalume@example.org");
// The notice line runs from this year to the current one.
constexpr int FirstNoticeYear = 2026;

// The suite's version: one number for all four programs, taken from the build.
inline const QString Version = QStringLiteral(HORALUME_VERSION);

// The name and version line of a program's About box: "Horalume for Linux v1.0.0", "Twinface for Linux v1.0.0".
inline QString VersionLine(const QString& programName)
{
    return QCoreApplication::translate("About", "%1 for Linux v%2").arg(programName, Version);
}

// The help page in the program folder.
inline const QString HelpFileName = QStringLiteral("horlum.html");
// The same page in another language ("de", "fr"), beside it.
inline QString TranslatedHelpFileName(const QString& language)
{
    return QStringLiteral("horlum_%1.html").arg(language);
}

} // namespace horalume::ProjectInfo
