/*
 * Finds the program's help page and opens it through a Launcher. The translated page is used only
 * when the language is shaped like a plain code and its file exists; otherwise the English page is
 * used. A topic becomes the fragment of a file address. Failure comes back in two ways: a message
 * returned at once, or the same message passed later to a callback when the launcher learns of it
 * afterwards.
 */
#include "ui/HelpPage.h"

#include "platform/Launcher.h"
#include "ui/ProjectInfo.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QUrl>

namespace horalume {

namespace {

// "de", "fra", "pt_BR": only such a name becomes part of a help page's file name. Checked by hand rather
// than by a regular expression, which would keep a few hundred KiB of the regular-expression library in the
// tray program's memory for good.
bool IsLanguageCode(QStringView language)
{
    // Callers pass only indexes below the size; in the last check the size comparison runs before
    // both reads.
    const auto inRange = [&](qsizetype i, char16_t first, char16_t last) {
        return language[i] >= first && language[i] <= last;
    };
    const qsizetype underscore = language.indexOf(u'_');
    // "pt_BR" has its underscore at 2, giving 2 letters, and "fra" has 3; an empty string has 0
    // and is refused.
    const qsizetype letters = underscore < 0 ? language.size() : underscore;
    if (letters < 2 || letters > 3)
        return false;
    for (qsizetype i = 0; i < letters; ++i)
        if (!inRange(i, u'a', u'z'))
            return false;
    if (underscore < 0)
        return true;
    // Exactly two capitals must follow the underscore: "pt_BR" passes, while "pt_br" and "pt_BRA"
    // do not.
    return language.size() == letters + 3 && inRange(letters + 1, u'A', u'Z') && inRange(letters + 2, u'A', u'Z');
}

} // namespace

QString HelpFilePath(const QString& programFolder, const QString& language)
{
    if (IsLanguageCode(language)) {
        const QString translated = programFolder + u'/' + ProjectInfo::TranslatedHelpFileName(language);
        // A missing translated file falls back to the English page.
        if (QFileInfo::exists(translated))
            return translated;
    }
    return programFolder + u'/' + ProjectInfo::HelpFileName;
}

QString HelpTopicAddress(const QString& programFolder, const QString& topic)
{
    // The language parameter's default applies here, so a topic address also points into the
    // translated page.
    QUrl url = QUrl::fromLocalFile(HelpFilePath(programFolder));
    url.setFragment(topic);
    // Fully encoded, so characters such as spaces in the folder path reach the browser
    // percent-encoded.
    return url.toString(QUrl::FullyEncoded);
}

QString OpenHelpPage(Launcher& launcher, const QString& programFolder, const QString& topic,
                     std::function<void(const QString&)> lateReport)
{
    const QString path = HelpFilePath(programFolder);
    // Checked before launching, so a missing file gets its own message rather than a launcher
    // failure.
    if (!QFileInfo::exists(path))
        return QCoreApplication::translate("Help", "The help page %1 is missing.").arg(QDir::toNativeSeparators(path));
    const QString unopened =
        QCoreApplication::translate("Help", "The help page %1 could not be opened: no program to show it was found.")
            .arg(QDir::toNativeSeparators(path));
    // The lambda owns the callback and the message, and it does nothing when no callback was
    // given.
    auto failed = [report = std::move(lateReport), unopened] {
        if (report)
            report(unopened);
    };
    // A topic needs a fragment, which only an address carries; without one, the plain file is
    // opened as a document.
    const bool opened = topic.isEmpty() ? launcher.openDocumentWatched(path, failed)
                                        : launcher.openAddressWatched(HelpTopicAddress(programFolder, topic), failed);
    return opened ? QString() : unopened;
}

} // namespace horalume
