#include "platform/xdg/XdgLauncher.h"

#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QUrl>

namespace horalume {

namespace {

// Qt hands a URL to xdg-open and calls it done once the opener has started; xdg-open only finds out after
// that whether any browser is installed, and says so by its exit status. Run it here to hear that status.
// Without xdg-open, Qt's own search for a browser answers at once.
bool OpenWatched(const QUrl& url, std::function<void()> failed)
{
    const QString opener = QStandardPaths::findExecutable(QStringLiteral("xdg-open"));
    if (opener.isEmpty())
        return QDesktopServices::openUrl(url);
    // Not parented: the opener, and the browser it may wait for, outlive the program that asked.
    auto* process = new QProcess;
    process->setProgram(opener);
    process->setArguments({url.toString(QUrl::FullyEncoded)});
    process->setWorkingDirectory(QDir::homePath());
    process->setStandardInputFile(QProcess::nullDevice());
    process->setStandardOutputFile(QProcess::nullDevice());
    process->setProcessChannelMode(QProcess::ForwardedErrorChannel);
    QObject::connect(process, &QProcess::finished, process,
                     [process, failed = std::move(failed)](int exitCode, QProcess::ExitStatus status) {
                         if ((status != QProcess::NormalExit || exitCode != 0) && failed)
                             failed();
                         process->deleteLater();
                     });
    process->start();
    if (!process->waitForStarted()) {
        delete process;
        return false;
    }
    return true;
}

class XdgLauncher final : public Launcher {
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

    bool openAddressWatched(const QString& address, std::function<void()> failed) override
    {
        const QUrl url(address);
        if (!url.isValid() || url.scheme().isEmpty())
            return false;
        return OpenWatched(url, std::move(failed));
    }

    bool openDocumentWatched(const QString& path, std::function<void()> failed) override
    {
        if (path.isEmpty())
            return false;
        return OpenWatched(QUrl::fromLocalFile(QFileInfo(path).absoluteFilePath()), std::move(failed));
    }
};

} // namespace

std::unique_ptr<Launcher> CreateXdgLauncher()
{
    return std::make_unique<XdgLauncher>();
}

} // namespace horalume
