#include "ShellEntries.h"

#include <QFile>
#include <QProcess>

#include <sys/stat.h>

namespace horalume {

QStringList SplitParameters(const QString& text)
{
    return QProcess::splitCommand(text);
}

bool EntryFileExists(const QString& path)
{
    if (path.isEmpty())
        return false;
    // One stat() of the name as given: it follows links, expands nothing, and a hidden name is a name.
    struct stat st {};
    return ::stat(QFile::encodeName(path).constData(), &st) == 0 && S_ISREG(st.st_mode);
}

} // namespace horalume
