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

class Launcher;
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

// The main program's box, with its icon.
AboutConfig MainAboutConfig(const QIcon& icon);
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

// The owner picture window, `OwnerWindow`. Opened modal from the About box; clicking the picture closes it.
class OwnerWindow : public QDialog {
    Q_OBJECT
public:
    OwnerWindow(const AboutConfig& config, WindowOpenFlags* flags, QWidget* parent);

private:
    QPointer<WindowOpenFlags> flags_;
};

// The About box, `AboutWindow`. Shown modeless; deleted when it closes. The date is handed
// in so that the notice line's year is the caller's "today". shell is used for the clickable addresses of
// the main program and may be null in the add-ons; flags is null in the add-ons.
class AboutWindow : public QDialog {
    Q_OBJECT
public:
    AboutWindow(const AboutConfig& config, const QDate& today, Launcher* launcher, WindowOpenFlags* flags,
             QWidget* parent = nullptr);

    // The owner window while it is open.
    OwnerWindow* owner() const { return owner_; }
    void showOwner();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    AboutConfig config_;
    Launcher* launcher_;
    QPointer<WindowOpenFlags> flags_;
    QPushButton* ok_ = nullptr;
    QPointer<OwnerWindow> owner_;
};

// Creates, centres and shows an About box; it deletes itself when closed.
AboutWindow* ShowAbout(const AboutConfig& config, const QDate& today, Launcher* launcher, WindowOpenFlags* flags,
                    QWidget* parent = nullptr);

} // namespace horalume
