#pragma once
#include <QString>
#include <QStringList>

namespace horalume {

// Splits the parameter text of an alarm's Execute entry into program arguments the way a user writes
// them on a command line: blanks separate, double quotes group words (and are removed), three double
// quotes in a row stand for one literal quote. Nothing else is special: no variables, no globbing, no
// backslash escapes, so a Windows-style path survives as typed. Empty or blank text gives no arguments.
QStringList SplitParameters(const QString& text);

// "~" and "~/..." name the user's home folder, as in every Linux file dialog; any other name (also
// "~user") stays as it is.
QString HomeExpanded(const QString& path);

// Whether `path` names an existing regular file (a symbolic link counts by what it points to). Hidden
// files count; directories, devices and sockets do not. Apart from a leading "~" (HomeExpanded) the name
// is taken literally: "*" and "?" are ordinary characters, never a pattern searched for.
bool EntryFileExists(const QString& path);

} // namespace horalume
