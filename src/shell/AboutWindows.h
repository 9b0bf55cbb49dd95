#pragma once
#include <QDate>
#include <QDialog>
#include <QIcon>
#include <QImage>
#include <QLabel>
#include <QPointer>
#include <QRect>
#include <QString>

class QPushButton;

namespace horalume {

class Shell;
class WindowOpenFlags;

// What differs between the About boxes of the four programs. The main program's box has clickable
// addresses and keeps the window-open flags; an add-on's box names the suite it belongs to instead.
struct AboutConfig {
    QString programName;   // "Horalume", "Twinface", ...: captions "About <name>" and the owner window's
    QString versionText;   // `LabelName`
    bool mainProgram = true;
    QString hint;          // `LabelHint`, add-ons only
    QRect hintTwips;       // where `LabelHint` sits, in twips
    QIcon icon;            // the program icon; null takes the application's window icon
};

AboutConfig MainAboutConfig();
// "Horaface", "Calface" or "Twinface"; any other name gives a box with that name and no version number.
AboutConfig AddOnAboutConfig(const QString& addOnName);

// The notice line: the maker and the years from the first one up to the year of today.
QString NoticeText(const QDate& today);
// The mail target of `LabelMail`: "mailto:", the maker's name, one blank, the address in angle brackets.
QString MakerMailTarget();
QString MakerMailText();

// The maker's picture: a 99 x 64 monochrome image drawn here.
QImage OwnerPicture();

// A label that reports clicks (the clickable addresses and the owner picture).
class ClickLabel : public QLabel {
    Q_OBJECT
public:
    using QLabel::QLabel;
signals:
    void clicked();
protected:
    void mouseReleaseEvent(QMouseEvent* event) override;
};

// The owner picture window, `frmOwner`. Opened modal from the About box; clicking the picture closes it.
class frmOwner : public QDialog {
    Q_OBJECT
public:
    frmOwner(const AboutConfig& config, WindowOpenFlags* flags, QWidget* parent);

private:
    QPointer<WindowOpenFlags> m_flags;
};

// The About box, `frmAbout`. Shown modeless; deleted when it closes. The date is handed
// in so that the notice line's year is the caller's "today". shell is used for the clickable addresses of
// the main program and may be null in the add-ons; flags is null in the add-ons.
class frmAbout : public QDialog {
    Q_OBJECT
public:
    frmAbout(const AboutConfig& config, const QDate& today, Shell* shell, WindowOpenFlags* flags,
             QWidget* parent = nullptr);

    // The owner window while it is open.
    frmOwner* owner() const { return m_owner; }
    void showOwner();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    AboutConfig m_config;
    Shell* m_shell;
    QPointer<WindowOpenFlags> m_flags;
    QPushButton* m_ok = nullptr;
    QPointer<frmOwner> m_owner;
};

// Creates, centres and shows an About box; it deletes itself when closed.
frmAbout* ShowAbout(const AboutConfig& config, const QDate& today, Shell* shell, WindowOpenFlags* flags,
                    QWidget* parent = nullptr);

} // namespace horalume
