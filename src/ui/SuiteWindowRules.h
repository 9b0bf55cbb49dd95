#pragma once
#include <QObject>

class QApplication;
class QIcon;

namespace horalume {

// What every top-level window of a program of the suite shares, whoever made it (our dialogs, message
// boxes, the desktop's file, font and colour dialogs): the program's icon in its title bar, and no button
// of its own in the taskbar, the pager or the window switcher. A window that is to have a taskbar button
// (the alarm popup) says so with the property KeepsTaskbarButton set to true.
class SuiteWindowRules final : public QObject {
    Q_OBJECT
public:
    static constexpr const char* KeepsTaskbarButton = "horalumeKeepsTaskbarButton";

    explicit SuiteWindowRules(QObject* parent = nullptr);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};

// Sets the program's icon for all its windows and keeps them off the taskbar from now on.
void InstallSuiteWindowRules(QApplication& app, const QIcon& icon);

} // namespace horalume
