#include "ui/Translations.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>

namespace horalume {

namespace {

// Marks the translators this code installed, so a second call replaces them instead of stacking more.
const char* const OwnTranslatorName = "horalume-translator";

void RemoveOwnTranslators(QCoreApplication& application)
{
    for (QTranslator* translator : application.findChildren<QTranslator*>(QString::fromLatin1(OwnTranslatorName),
                                                                          Qt::FindDirectChildrenOnly)) {
        QCoreApplication::removeTranslator(translator);
        delete translator;
    }
}

QTranslator* LoadTranslator(QCoreApplication& application, const QLocale& locale, const QString& name,
                            const QString& folder)
{
    auto* translator = new QTranslator(&application);
    translator->setObjectName(QString::fromLatin1(OwnTranslatorName));
    if (!translator->load(locale, name, QStringLiteral("_"), folder) || translator->isEmpty()) {
        delete translator;
        return nullptr;
    }
    QCoreApplication::installTranslator(translator);
    return translator;
}

} // namespace

bool InstallTranslations(QCoreApplication& application, const QLocale& locale)
{
    RemoveOwnTranslators(application);
    const QTranslator* own = LoadTranslator(application, locale, QStringLiteral("horalume"), TranslationsResourceFolder);
    if (!own)
        return false;
    // Qt's standard buttons in the language the suite's texts came in, not another one of the locale's list.
    LoadTranslator(application, QLocale(own->language()), QStringLiteral("qtbase"),
                   QLibraryInfo::path(QLibraryInfo::TranslationsPath));
    return true;
}

QString TranslationLanguage()
{
    const QString name = QCoreApplication::translate("Translations", "en",
                                                     "Language code of this translation: de, fr, ...");
    return name == QLatin1String("en") ? QString() : name;
}

} // namespace horalume
