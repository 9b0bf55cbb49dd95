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
    // stat() rather than QFileInfo: QFileInfo counts devices and FIFOs as files, and its path cleaning
    // would accept "file/" for "file".
    struct stat st {};
    return ::stat(QFile::encodeName(path).constData(), &st) == 0 && S_ISREG(st.st_mode);
}

} // namespace horalume
