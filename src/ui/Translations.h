#pragma once
#include <QLocale>
#include <QString>

class QCoreApplication;

namespace horalume {

// Where the suite's compiled translations are kept among the programs' resources ("horalume_de.qm", ...).
inline const QString TranslationsResourceFolder = QStringLiteral(":/i18n");

// Installs the suite's translation for the locale's languages (QLocale::system() follows LANGUAGE, LC_ALL,
// LC_MESSAGES and LANG) and, in the same language, Qt's own for the standard buttons and dialogs. Replaces
// what an earlier call installed. Returns false when the suite has no translation for the locale: the texts
// then stay in English, and so do Qt's, so that no window mixes two languages.
bool InstallTranslations(QCoreApplication& application, const QLocale& locale = QLocale::system());

// The language of the help page for the installed translation ("de", "fr"), empty for English.
QString TranslationLanguage();

} // namespace horalume
