#pragma once
#include <QString>
#include <QStringList>

namespace horalume {

// Opening things the way the desktop does, and starting programs. Nothing goes through a command shell.
class Shell {
public:
    virtual ~Shell() = default;
    // An "http:" or "mailto:" address, opened by the desktop's browser or mail program.
    virtual bool openAddress(const QString& address) = 0;
    // A document, opened by the program the desktop associates with it.
    virtual bool openDocument(const QString& path) = 0;
    // Starts an executable file with the given arguments in workingDirectory and does not wait for it.
    virtual bool startProgram(const QString& path, const QStringList& arguments,
                              const QString& workingDirectory) = 0;
};

} // namespace horalume
