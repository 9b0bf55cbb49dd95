#pragma once
#include <QObject>

namespace horalume {

// How a second start reaches the copy of Horlum that already runs: a name of the running copy on the user's
// session bus with one method, OpenPreferences. Only the user's own session bus carries it.
class RunningCopyService : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.horalume.Horlum")
public:
    explicit RunningCopyService(QObject* parent = nullptr);
    ~RunningCopyService() override;
    // Takes the name on the session bus; false when there is no bus or the name is taken.
    bool publish();

public slots:
    Q_SCRIPTABLE void OpenPreferences();

signals:
    void preferencesRequested();

private:
    bool published_ = false;
};

// Asks the running copy to open its preferences; true once it has accepted.
bool AskRunningCopyToOpenPreferences();

} // namespace horalume
