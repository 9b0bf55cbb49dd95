#include "DesktopShell.h"

#include <QDesktopServices>
#include <QFileInfo>
#include <QProcess>
#include <QUrl>

namespace horalume {

namespace {

class DesktopShell final : public Shell {
public:
    bool openAddress(const QString& address) override
    {
        const QUrl url(address);
        if (!url.isValid() || url.scheme().isEmpty())
            return false;
        return QDesktopServices::openUrl(url);
    }

    bool openDocument(const QString& path) override
    {
        if (path.isEmpty())
            return false;
        return QDesktopServices::openUrl(QUrl::fromLocalFile(QFileInfo(path).absoluteFilePath()));
    }

    bool startProgram(const QString& path, const QStringList& arguments, const QString& workingDirectory) override
    {
        if (path.isEmpty())
            return false;
        // A bare name such as "backup" would make QProcess search $PATH and start some other program than
        // the file the user picked; the absolute path names exactly that file.
        return QProcess::startDetached(QFileInfo(path).absoluteFilePath(), arguments, workingDirectory);
    }
};

} // namespace

std::unique_ptr<Shell> CreateDesktopShell()
{
    return std::make_unique<DesktopShell>();
}

} // namespace horalume
