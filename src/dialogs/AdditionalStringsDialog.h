#pragma once
#include <QDialog>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <array>
#include <functional>

class QLineEdit;
class QPushButton;

namespace horalume {

class WindowOpenFlags;

// The additional-strings dialog, `AdditionalStringsDialog`: ten boxes `TxtString(1)` ... `TxtString(10)`, "Clear &All",
// "&OK" and "&Cancel". It loads the boxes from the strings file when it is made; a file that cannot be
// read is reported once the dialog shows, and OK replaces it only after the user confirms. OK saves the boxes to the
// file (or deletes the file when all are empty), stores the longest length as "PersStrgLength", runs
// `saved` and closes; a save that fails says why and keeps the dialog open with the user's edits.
// While it exists it keeps the flag frmPersOpen (flags may be null).
class AdditionalStringsDialog : public QDialog {
    Q_OBJECT
public:
    AdditionalStringsDialog(const QString& stringsFilePath, WindowOpenFlags* flags, std::function<void()> saved,
            QWidget* parent = nullptr);

    // Box 1 to 10.
    QLineEdit* TxtString(int index) const;
    QStringList texts() const;

public slots:
    void clearAllClicked();
    void okClicked();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Asks before the strings file is changed although it is read-only or unreadable: Yes and No, No the
    // default; true on Yes.
    bool confirmChange(const QString& text);

    QString path_;
    QPointer<WindowOpenFlags> flags_;
    std::function<void()> saved_;
    std::array<QLineEdit*, 10> boxes_{};
    QPushButton* ok_ = nullptr;
};

// The one way in, for the preferences dialog's "&Add/Edit additional strings": shows AdditionalStringsDialog centred on
// the screen, without a taskbar button, modal over parent (over the whole program when parent is null),
// and returns when it closes: true when OK saved. `saved` is called after a save, before the dialog
// closes; the tray program passes its ReadPersonalStrings there.
bool EditAdditionalStrings(QWidget* parent, const QString& stringsFilePath, WindowOpenFlags* flags,
                           const std::function<void()>& saved);

} // namespace horalume
