#pragma once
#include <QString>
#include <QVariantList>

namespace horalume {

// One call from a command line to the running copy's control interface (RunningCopyService).
struct ControlAnswer {
    enum class Status {
        Done,       // values hold the reply's arguments
        NotRunning, // no session bus, or no copy of Horlum on it
        Refused,    // the running copy answered with an error: errorName, errorMessage
    };
    Status status = Status::NotRunning;
    QVariantList values;
    QString errorName;
    QString errorMessage;
};

ControlAnswer CallRunningCopy(const QString& method, const QVariantList& arguments = {});

} // namespace horalume
