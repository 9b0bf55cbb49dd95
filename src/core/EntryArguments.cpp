#include "core/EntryArguments.h"

#include <QDir>
#include <QFile>
#include <QProcess>

#include <sys/stat.h>

namespace horalume {

QStringList SplitParameters(const QString& text)
{
    return QProcess::splitCommand(text);
}

QString HomeExpanded(const QString& path)
{
    if (path == QLatin1String("~"))
        return QDir::homePath();
    if (path.startsWith(QLatin1String("~/")))
        return QDir::homePath() + path.mid(1);
    return path;
}

bool EntryFileExists(const QString& path)
{
    if (path.isEmpty())
        return false;
    // One stat() of the name as given: it follows links, expands no pattern, and a hidden name is a name.
    struct stat st {};
    return ::stat(QFile::encodeName(HomeExpanded(path)).constData(), &st) == 0 && S_ISREG(st.st_mode);
}

} // namespace horalume
