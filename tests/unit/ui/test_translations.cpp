/*
 * Checks that InstallTranslations switches the application's own texts and Qt's standard button
 * texts to the locale's language, and that the help page opened from the tray follows that
 * language. Each test installs a locale on the running application and then reads strings back
 * through QCoreApplication::translate, the tray menu, the alarm caption or the help path. Locales
 * with no translation must leave every text in English and leave TranslationLanguage empty.
 * cleanup restores the C locale after every test, so no translation carries over into the next
 * one.
 */
#include "ui/HelpPage.h"
#include "unit/tray/TrayTestDoubles.h"
#include "fakes/Fakes.h"
#include "tray/AlarmCaptions.h"
#include "ui/ProjectInfo.h"
#include "tray/TrayMenu.h"
#include "tray/TrayController.h"
#include "ui/Translations.h"

#include <QAction>
#include <QFile>
#include <QLibraryInfo>
#include <QMenu>
#include <QTemporaryDir>
#include <QtTest>

using namespace horalume;

// Each private slot is run by QtTest, and a slot ending in _data supplies the rows for the slot of
// the same name without the suffix.
class TestTranslations : public QObject {
    Q_OBJECT
private slots:
    void cleanup();
    void textsInTheLocalesLanguage_data();
    void textsInTheLocalesLanguage();
    void unknownLanguageStaysEnglish_data();
    void unknownLanguageStaysEnglish();
    void qtsOwnButtonsFollow_data();
    void qtsOwnButtonsFollow();
    void secondCallReplacesTheFirst();
    void menuAndAlarmLinesTranslated();
    void helpPageInTheTranslationsLanguage_data();
    void helpPageInTheTranslationsLanguage();
    void helpPageOnlyForALanguageCode_data();
    void helpPageOnlyForALanguageCode();
};

// Installing the C locale removes whatever translation the previous test left, because C has no
// translation and so falls back to plain English.
void TestTranslations::cleanup()
{
    InstallTranslations(*QCoreApplication::instance(), QLocale::c());
}

void TestTranslations::textsInTheLocalesLanguage_data()
{
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QString>("context");
    QTest::addColumn<QString>("source");
    QTest::addColumn<QString>("expected");
    // Each row names a translation context and an English source text, plus the text expected in
    // that locale with its ampersand mnemonic moved as the translation places it.
    QTest::newRow("de menu") << "de_DE" << "TrayMenu" << "&Preferences..." << "&Einstellungen...";
    QTest::newRow("de help") << "de_DE" << "Preferences" << "&Help" << "&Hilfe";
    QTest::newRow("de cancel") << "de_DE" << "AlarmDialog" << "&Cancel" << "&Abbrechen";
    QTest::newRow("de alarm") << "de_DE" << "TrayMenu" << "Alarm (&3) On/Off" << "Wecker (&3) ein/aus";
    // Regional variants such as de_AT, de_CH, fr_CA and fr_BE must find the base language's
    // translation.
    QTest::newRow("de Austria") << "de_AT" << "Preferences" << "Horalume - Preferences" << "Horalume - Einstellungen";
    QTest::newRow("de Switzerland") << "de_CH" << "AlarmPopup" << "&Snooze" << "&Schlummern";
    QTest::newRow("fr menu") << "fr_FR" << "TrayMenu" << "&Preferences..." << "&Préférences...";
    QTest::newRow("fr help") << "fr_FR" << "Preferences" << "&Help" << "&Aide";
    QTest::newRow("fr cancel") << "fr_FR" << "AlarmDialog" << "&Cancel" << "A&nnuler";
    QTest::newRow("fr alarm") << "fr_FR" << "AlarmDialog" << "Alarm (%1)" << "Alarme (%1)";
    QTest::newRow("fr Canada") << "fr_CA" << "TrayMenu" << "&Exit" << "&Quitter";
    QTest::newRow("fr Belgium") << "fr_BE" << "Preferences" << "&Cancel" << "A&nnuler";
}

void TestTranslations::textsInTheLocalesLanguage()
{
    QFETCH(QString, locale);
    QFETCH(QString, context);
    QFETCH(QString, source);
    QFETCH(QString, expected);
    // A true result means a translation for the locale's language was found and installed.
    QVERIFY(InstallTranslations(*QCoreApplication::instance(), QLocale(locale)));
    // translate takes C strings, so the QString columns are converted to UTF-8 first.
    QCOMPARE(QCoreApplication::translate(context.toUtf8().constData(), source.toUtf8().constData()), expected);
}

void TestTranslations::unknownLanguageStaysEnglish_data()
{
    QTest::addColumn<QString>("locale");
    QTest::newRow("English") << "en_US";
    QTest::newRow("British") << "en_GB";
    QTest::newRow("Japanese") << "ja_JP";
    QTest::newRow("Swahili") << "sw_KE";
    // C is included as well, since cleanup relies on it leaving the texts untranslated.
    QTest::newRow("C") << "C";
}

void TestTranslations::unknownLanguageStaysEnglish()
{
    QFETCH(QString, locale);
    // A German translation left over from before must not linger either.
    QVERIFY(InstallTranslations(*QCoreApplication::instance(), QLocale(QStringLiteral("de_DE"))));
    // With no translation for the language the call returns false, and it must still remove the
    // German one installed just before.
    QVERIFY(!InstallTranslations(*QCoreApplication::instance(), QLocale(locale)));
    QCOMPARE(QCoreApplication::translate("TrayMenu", "&Preferences..."), QStringLiteral("&Preferences..."));
    QCOMPARE(QCoreApplication::translate("Preferences", "&Cancel"), QStringLiteral("&Cancel"));
    // The QPlatformTheme context holds Qt's own standard button texts, so those must revert to
    // English too.
    QCOMPARE(QCoreApplication::translate("QPlatformTheme", "Cancel"), QStringLiteral("Cancel"));
    QCOMPARE(TranslationLanguage(), QString());
}

void TestTranslations::qtsOwnButtonsFollow_data()
{
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QString>("cancel");
    QTest::newRow("de") << "de_DE" << "Abbrechen";
    QTest::newRow("fr") << "fr_FR" << "Annuler";
}

void TestTranslations::qtsOwnButtonsFollow()
{
    QFETCH(QString, locale);
    QFETCH(QString, cancel);
    const QString folder = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
    // This test needs Qt's qtbase catalogue for the language, found by the first two letters of
    // the locale, for example qtbase_de.qm for de_DE.
    QVERIFY2(QFile::exists(folder + "/qtbase_" + locale.left(2) + ".qm"),
             qPrintable("Qt's translations (qt6-translations-l10n) are missing in " + folder));
    QVERIFY(InstallTranslations(*QCoreApplication::instance(), QLocale(locale)));
    // The standard buttons of message boxes and dialogs.
    QCOMPARE(QCoreApplication::translate("QPlatformTheme", "Cancel"), cancel);
}

void TestTranslations::secondCallReplacesTheFirst()
{
    QVERIFY(InstallTranslations(*QCoreApplication::instance(), QLocale(QStringLiteral("de_DE"))));
    // The French install must replace the German one, so no German text or German Qt button may
    // still answer.
    QVERIFY(InstallTranslations(*QCoreApplication::instance(), QLocale(QStringLiteral("fr_FR"))));
    QCOMPARE(QCoreApplication::translate("TrayMenu", "&Preferences..."), QStringLiteral("&Préférences..."));
    QCOMPARE(QCoreApplication::translate("QPlatformTheme", "Cancel"), QStringLiteral("Annuler"));
    QCOMPARE(TranslationLanguage(), QStringLiteral("fr"));
}

void TestTranslations::menuAndAlarmLinesTranslated()
{
    QVERIFY(InstallTranslations(*QCoreApplication::instance(), QLocale(QStringLiteral("de_DE"))));
    TrayMenu menu;
    QStringList captions;
    // Separators carry no caption, so only real entries are collected, and the joined list is
    // printed if the check fails.
    for (QAction* action : menu.menu()->actions())
        if (!action->isSeparator())
            captions.append(action->text());
    QVERIFY2(captions.contains("&Hilfethemen") && captions.contains("&Einstellungen...")
                 && captions.contains("&Sitzung beenden") && captions.contains("&Beenden"),
             qPrintable(captions.join(" | ")));
    // The stored keys stay English whatever the menu shows.
    QCOMPARE(TrayMenuItems().front().caption, QStringLiteral("&Help Topics"));
    // Only the five set days show a letter in the caption, and under German those letters are the
    // German weekday initials.
    const std::array<qint16, 7> weekdays{0, 1, 1, 1, 1, 1, 0};
    QCOMPARE(AlarmCaption("07", "30", weekdays), QStringLiteral("07:30:00       M D M D F    "));
}

void TestTranslations::helpPageInTheTranslationsLanguage_data()
{
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QStringList>("pages");
    QTest::addColumn<QString>("opened");
    // All three pages exist, so the locale alone decides which one opens.
    const QStringList all{"horlum.html", "horlum_de.html", "horlum_fr.html"};
    QTest::newRow("German") << "de_DE" << all << "horlum_de.html";
    QTest::newRow("French") << "fr_FR" << all << "horlum_fr.html";
    QTest::newRow("English") << "en_US" << all << "horlum.html";
    // When the page for the translation's language is absent, the English page horlum.html opens
    // instead.
    QTest::newRow("German page missing") << "de_DE" << QStringList{"horlum.html", "horlum_fr.html"} << "horlum.html";
}

void TestTranslations::helpPageInTheTranslationsLanguage()
{
    QFETCH(QString, locale);
    QFETCH(QStringList, pages);
    QFETCH(QString, opened);
    QTemporaryDir folder;
    for (const QString& name : pages)
        QVERIFY(WriteHelpPage(folder.path(), name));
    // The result is ignored because en_US has no translation and returns false, which is an
    // expected case here.
    InstallTranslations(*QCoreApplication::instance(), QLocale(locale));
    FakeTrayHost host;
    FakeLauncher launcher;
    FakeSystemInfo system;
    system.folder = folder.path();
    RecordingTrayScreen screen;
    // The fakes record what the controller opens, and system.folder points it at the temporary
    // folder that holds the pages.
    TrayController tray(host, launcher, system, &screen);
    tray.trayMenuItemChosen(TrayItem::HelpTopics);
    QCOMPARE(launcher.documents, QStringList{folder.path() + '/' + opened});
    // The anchor is added to a file URL, so help on a section is opened as an address and not as a
    // plain document.
    tray.openHelp(QStringLiteral("AlarmSettings"));
    QCOMPARE(launcher.addresses,
             QStringList{QUrl::fromLocalFile(folder.path() + '/' + opened).toString() + "#AlarmSettings"});
    // An empty screen log shows that no error reached the screen while the page was opened.
    QVERIFY(screen.log.isEmpty());
    // Nothing outside the folder is opened, whatever the translation names as its language.
    QCOMPARE(HelpFilePath(folder.path(), QStringLiteral("../../etc/passwd")), folder.path() + "/horlum.html");
}

void TestTranslations::helpPageOnlyForALanguageCode_data()
{
    QTest::addColumn<QString>("language");
    QTest::addColumn<bool>("translated");
    for (const char* code : {"de", "fra", "pt_BR", "zh_CN"})
        QTest::newRow(code) << QString::fromLatin1(code) << true;
    // The accepted codes above are two or three lowercase letters, optionally followed by an
    // underscore and two uppercase letters. Every name here breaks that form through length, case,
    // separator, a digit or path characters.
    for (const char* other : {"", "d", "deut", "DE", "dE", "de_br", "de_B", "de_BRA", "de_", "_BR", "de-BR",
                              "de_BR_x", "d3", ".."})
        QTest::newRow(other) << QString::fromUtf8(other) << false;
    // A non-ASCII letter is also rejected even though the code is otherwise two lowercase letters
    // long.
    QTest::newRow("accented letter") << QStringLiteral("d\u00e9") << false;
}

void TestTranslations::helpPageOnlyForALanguageCode()
{
    QFETCH(QString, language);
    QFETCH(bool, translated);
    QTemporaryDir folder;
    // The English page is written first so that every rejected name has a page to fall back to.
    QVERIFY(WriteHelpPage(folder.path()));
    // A page for every name there, so only the name's form decides.
    QVERIFY(WriteHelpPage(folder.path(), ProjectInfo::TranslatedHelpFileName(language)));
    // Only names of the accepted form open their own page, and all other names fall back to
    // horlum.html in the same folder.
    const QString expected = folder.path() + u'/'
        + (translated ? ProjectInfo::TranslatedHelpFileName(language) : QStringLiteral("horlum.html"));
    QCOMPARE(HelpFilePath(folder.path(), language), expected);
}

// QTEST_MAIN creates the application object that QCoreApplication::instance returns in every test
// above.
QTEST_MAIN(TestTranslations)
#include "test_translations.moc"
