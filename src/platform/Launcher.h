#pragma once
#include <QString>
#include <QStringList>
#include <functional>

namespace horalume {

// Opening things the way the desktop does, and starting programs. Nothing goes through a command shell.
class Launcher {
public:
    virtual ~Launcher() = default;
    // An "http:" or "mailto:" address, opened by the desktop's browser or mail program.
    virtual bool openAddress(const QString& address) = 0;
    // A document, opened by the program the desktop associates with it.
    virtual bool openDocument(const QString& path) = 0;
    // Starts an executable file with the given arguments in workingDirectory and does not wait for it.
    virtual bool startProgram(const QString& path, const QStringList& arguments,
                              const QString& workingDirectory) = 0;

    // As openAddress and openDocument, for a page the user asked to read (the help): `failed` runs later, on
    // this thread, when the desktop's opener started but then found no program to show it with (no web
    // browser installed), which the plain calls cannot tell.
    virtual bool openAddressWatched(const QString& address, std::function<void()> failed)
    {
        (void)failed;
        return openAddress(address);
    }
    virtual bool openDocumentWatched(const QString& path, std::function<void()> failed)
    {
        (void)failed;
        return openDocument(path);
    }
};

} // namespace horalume
