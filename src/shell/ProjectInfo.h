#pragma once
#include <QString>

// Who makes Horalume and how to reach them: the one place the About boxes, the owner picture and the
// mail target take these details from.
namespace horalume::ProjectInfo {

inline const QString MakerName = QStringLiteral("Horalume");
inline const QString WebPage = QStringLiteral("https://horalume.example.org");
inline const QString MailAddress = QStringLiteral("horalume@example.org");
// The notice line runs from this year to the current one.
constexpr int FirstNoticeYear = 2026;

// Name and version lines of the four programs' About boxes.
inline const QString MainVersionText = QStringLiteral("Horalume for Windows v2.07");
inline const QString HorafaceVersionText = QStringLiteral("Horaface for Windows v1.34");
inline const QString CalfaceVersionText = QStringLiteral("Calface for Windows v1.24");
inline const QString TwinfaceVersionText = QStringLiteral("Twinface for Windows v1.14");

// The help page in the program folder.
inline const QString HelpFileName = QStringLiteral("horlum.html");

} // namespace horalume::ProjectInfo
