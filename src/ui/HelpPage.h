#pragma once

#include "ui/Translations.h"

#include <QString>

#include <functional>

namespace horalume {

class Launcher;

// The help page in the program folder, and the address of one of its topics ("Preferences",
// "AlarmSettings") for the browser: the page in the language of the installed translation when the folder
// holds one, else the English page.
QString HelpFilePath(const QString& programFolder, const QString& language = TranslationLanguage());
QString HelpTopicAddress(const QString& programFolder, const QString& topic);
// Opens the help page, at the topic when one is named. Empty when it was handed to the desktop, else what
// went wrong, for the user; when the desktop finds no program to show it only afterwards, lateReport gets
// that text then.
QString OpenHelpPage(Launcher& launcher, const QString& programFolder, const QString& topic = QString(),
                     std::function<void(const QString&)> lateReport = {});

} // namespace horalume
