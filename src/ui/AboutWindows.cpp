/*
 * Builds the About box for the main program and its add-ons, and the owner picture window that
 * opens over it. An AboutConfig from MainAboutConfig or AddOnAboutConfig decides the texts and
 * whether the addresses are clickable. AboutWindow places its labels in twips through
 * PlaceAsDesigned and, for the main program only, registers itself in WindowOpenFlags. Typing M
 * while OK has focus opens OwnerWindow, which shows the drawn OwnerPicture and closes when the
 * picture is clicked. Both dialogs delete themselves when finished; ShowAbout creates, centres and
 * shows the box.
 */
#include "ui/AboutWindows.h"

#include "ui/FrameCaption.h"
#include "ui/WindowPlacement.h"
#include "ui/WindowHints.h"
#include "ui/ProjectInfo.h"
#include "ui/DialogTwips.h"
#include "ui/WindowOpenFlags.h"
#include "platform/Launcher.h"
#include "ui/DesignGridLayout.h"
#include "ui/TextButton.h"

#include <QApplication>
#include <QCoreApplication>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>

namespace horalume {

namespace {

// Blue of the clickable addresses and the add-on hint (0x00FF0000 in the program's BGR colour notation).
const QColor LinkBlue(0, 0, 255);

void MakeBlue(QLabel* label)
{
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, LinkBlue);
    label->setPalette(palette);
}

QLabel* MakeLabel(QWidget* parent, bool clickable, const char* name, const QString& text, const QRect& twips,
                  Qt::Alignment alignment)
{
    // A clickable label is made a ClickLabel so its clicked signal can be connected; plain text
    // format keeps markup-like characters literal, and vertical centring is added to the
    // horizontal alignment passed in.
    QLabel* label = clickable ? new ClickLabel(text, parent) : new QLabel(text, parent);
    label->setObjectName(QString::fromLatin1(name));
    PlaceAsDesigned(label, Twips(twips.x(), twips.y(), twips.width(), twips.height()));
    label->setAlignment(alignment | Qt::AlignVCenter);
    label->setTextFormat(Qt::PlainText);
    return label;
}

} // namespace

AboutConfig MainAboutConfig(const QIcon& icon)
{
    AboutConfig config;
    config.programName = QStringLiteral("Horalume");
    config.versionText = ProjectInfo::VersionLine(config.programName);
    config.mainProgram = true;
    config.icon = icon;
    return config;
}

AboutConfig AddOnAboutConfig(const QString& addOnName)
{
    AboutConfig config;
    config.programName = addOnName;
    config.mainProgram = false;
    config.hint = QCoreApplication::translate("About", "--- %1 is an AddOn for Horalume ---").arg(addOnName);
    // The hint line sits below the version line; Twinface gets a wider rectangle starting at 105
    // instead of 210.
    config.hintTwips = QRect(210, 735, 3480, 225);
    const bool known = addOnName == QLatin1String("Horaface") || addOnName == QLatin1String("Calface")
        || addOnName == QLatin1String("Twinface");
    // An unknown add-on name is shown bare as its version line.
    config.versionText = known ? ProjectInfo::VersionLine(addOnName) : addOnName;
    if (addOnName == QLatin1String("Twinface"))
        config.hintTwips = QRect(105, 735, 3690, 225);
    return config;
}

QString NoticeText(const QDate& today)
{
    const int year = today.year();
    // With FirstNoticeYear 2019 and today in 2024 the years read "2019-2024"; a year not after
    // FirstNoticeYear gives today's year alone.
    const QString years = year > ProjectInfo::FirstNoticeYear
        ? QStringLiteral("%1-%2").arg(ProjectInfo::FirstNoticeYear).arg(year)
        : QString::number(year);
    return QStringLiteral("Copyright \u00A9 %1 %2").arg(ProjectInfo::MakerName, years);
}

QString MakerMailText()
{
    return ProjectInfo::MakerName + QStringLiteral(" <") + ProjectInfo::MailAddress + u'>';
}

QString MakerMailTarget()
{
    return QStringLiteral("mailto:") + MakerMailText();
}

QImage OwnerPicture()
{
    // The image is drawn in RGB and converted at the end; the frame's far edges at 98 and 63 are
    // the last pixel column and row of the 99 x 64 canvas.
    QImage canvas(99, 64, QImage::Format_RGB32);
    canvas.fill(Qt::white);
    {
        QPainter painter(&canvas);
        painter.setPen(QPen(Qt::black, 1));
        painter.drawRect(0, 0, 98, 63);
        // A small clock face showing ten past ten.
        const QPointF centre(22.5, 31.5);
        painter.setRenderHint(QPainter::Antialiasing, false);
        painter.drawEllipse(centre, 16, 16);
        for (int hour = 0; hour < 12; ++hour) {
            painter.save();
            painter.translate(centre);
            // Each tick is drawn straight up and turned 30 degrees per hour. Ticks where hour % 3
            // == 0 (12, 3, 6, 9) run from radius 14 in to 11, and the others only to 13.
            painter.rotate(hour * 30.0);
            painter.drawLine(QPointF(0, -14), QPointF(0, hour % 3 == 0 ? -11 : -13));
            painter.restore();
        }
        painter.setPen(QPen(Qt::black, 2));
        // The two-pixel hand points up-left towards the ten, and the one-pixel hand up-right
        // towards the two.
        painter.drawLine(centre, centre + QPointF(-8, -5));
        painter.setPen(QPen(Qt::black, 1));
        painter.drawLine(centre, centre + QPointF(9, -9));
        // The maker's details.
        // Drawn without smoothing: the picture has two colours only, and grey edges would break the letters.
        QFont font = QApplication::font();
        font.setStyleStrategy(QFont::NoAntialias);
        font.setPixelSize(11);
        font.setBold(true);
        painter.setFont(font);
        // Shrinks the name one pixel at a time, from 11 but never below 7, until it is at most 54
        // pixels wide; a name still wider at 7 is drawn at 7 anyway.
        while (font.pixelSize() > 7 && QFontMetrics(font).horizontalAdvance(ProjectInfo::MakerName) > 54)
            font.setPixelSize(font.pixelSize() - 1);
        painter.setFont(font);
        painter.drawText(QRect(42, 8, 55, 14), Qt::AlignLeft | Qt::AlignVCenter, ProjectInfo::MakerName);
        font.setBold(false);
        font.setPixelSize(9);
        painter.setFont(font);
        painter.drawText(QRect(42, 23, 55, 11), Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("desktop"));
        painter.drawText(QRect(42, 34, 55, 11), Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("time suite"));
        painter.drawText(QRect(42, 46, 55, 11), Qt::AlignLeft | Qt::AlignVCenter,
                         QString::number(ProjectInfo::FirstNoticeYear));
    }
    // Threshold conversion makes each pixel pure black or white with no dither pattern.
    return canvas.convertToFormat(QImage::Format_Mono, Qt::MonoOnly | Qt::ThresholdDither);
}

void ClickLabel::mouseReleaseEvent(QMouseEvent* event)
{
    QLabel::mouseReleaseEvent(event);
    // The left button must be released inside the label, so pressing and then dragging off the
    // label does not count as a click.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        emit clicked();
}

OwnerWindow::OwnerWindow(const AboutConfig& config, WindowOpenFlags* flags, QWidget* parent)
    : QDialog(parent, FixedDialogFlags), flags_(flags)
{
    setObjectName(QStringLiteral("frmOwner"));
    setWindowTitle(config.programName);
    UseDesignLayout(this, Twips(1695, 1170));
    auto* picture = new ClickLabel(this);
    picture->setObjectName(QStringLiteral("Image1"));
    PlaceAsDesigned(picture, Twips(105, 105, 1485, 960));
    picture->setPixmap(QPixmap::fromImage(OwnerPicture()));
    picture->setAlignment(Qt::AlignCenter);
    connect(picture, &ClickLabel::clicked, this, &QDialog::reject);
    // Sized and placed now, so that its size is known before it is shown.
    layout()->activate();
    connect(this, &QDialog::finished, this, &QObject::deleteLater);
    // Registering frmOwnerOpen lets the tray's pull-back find this window; add-on boxes pass null
    // here and skip it.
    if (flags_)
        flags_->holdWhileOpen(WindowOpenFlags::frmOwnerOpen, this);
}

AboutWindow::AboutWindow(const AboutConfig& config, const QDate& today, Launcher* launcher, WindowOpenFlags* flags,
                   QWidget* parent)
    : QDialog(parent, FixedDialogFlags), config_(config), launcher_(launcher), flags_(config.mainProgram ? flags : nullptr)
{
    setObjectName(QStringLiteral("frmAbout"));
    setWindowTitle(QCoreApplication::translate("About", "About %1").arg(config.programName));

    const bool main = config.mainProgram;
    // An add-on box is 1680 twips high instead of 1470, and OK, the notice and the mail line move
    // down by the same 210.
    const int shift = main ? 0 : 210; // the add-on boxes make room for the hint line
    UseDesignLayout(this, Twips(3900, 1470 + shift));

    ok_ = new TextButton(QCoreApplication::translate("About", "&OK"), this);
    ok_->setObjectName(QStringLiteral("OK"));
    PlaceAsDesigned(ok_, Twips(3150, 840 + shift, 540, 435));
    ok_->setDefault(true);
    // The filter watches OK's key presses for the owner shortcut, which is why OK gets focus at
    // the end.
    ok_->installEventFilter(this);
    connect(ok_, &QPushButton::clicked, this, &QDialog::accept);

    auto* icon = new QLabel(this);
    icon->setObjectName(QStringLiteral("Icon"));
    // The program's 32 x 32 icon, whatever the font.
    icon->setFixedSize(Twips(480, 480));
    PlaceAsDesigned(icon, Twips(210, 210, 480, 480));
    const QIcon programIcon = config.icon.isNull() ? QApplication::windowIcon() : config.icon;
    icon->setPixmap(programIcon.pixmap(icon->size()));

    MakeLabel(this, false, "LabelName", config.versionText, {840, 210, 2850, 225}, Qt::AlignRight);
    QLabel* link = MakeLabel(this, main, "LabelLink", ProjectInfo::WebPage, {840, 450, 2850, 225}, Qt::AlignRight);
    MakeLabel(this, false, "LabelCopyright", NoticeText(today), {210, 840 + shift, 2850, 225}, Qt::AlignLeft);
    QLabel* mail = MakeLabel(this, main, "LabelMail", MakerMailText(), {210, 1080 + shift, 2910, 225}, Qt::AlignLeft);

    if (main) {
        // Only the main box creates these two as ClickLabel, so the static_casts below match what
        // MakeLabel made.
        for (QLabel* label : {link, mail}) {
            MakeBlue(label);
            label->setCursor(Qt::PointingHandCursor);
        }
        connect(static_cast<ClickLabel*>(link), &ClickLabel::clicked, this, [this] {
            // With no launcher, clicks on the addresses do nothing.
            if (launcher_)
                launcher_->openAddress(ProjectInfo::WebPage);
        });
        connect(static_cast<ClickLabel*>(mail), &ClickLabel::clicked, this, [this] {
            if (launcher_)
                launcher_->openAddress(MakerMailTarget());
        });
    } else {
        const QRect& at = config.hintTwips;
        QLabel* hint = MakeLabel(this, false, "LabelHint", config.hint, at, Qt::AlignHCenter);
        MakeBlue(hint);
    }

    // Sized and placed now, so that its size is known before it is shown.
    layout()->activate();
    connect(this, &QDialog::finished, this, &QObject::deleteLater);
    if (flags_)
        flags_->holdWhileOpen(WindowOpenFlags::frmAboutOpen, this);
    ok_->setFocus();
}

void AboutWindow::showOwner()
{
    // owner_ is a QPointer, so it reads null once the owner window has deleted itself and a new
    // one is made; while it is open, a repeat only brings it forward.
    if (!owner_) {
        owner_ = new OwnerWindow(config_, flags_, this);
        owner_->setWindowModality(Qt::ApplicationModal);
        CentreOnScreen(owner_);
        ShowOffTaskbar(owner_);
    }
    owner_->raise();
    owner_->activateWindow();
}

bool AboutWindow::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == ok_ && event->type() == QEvent::KeyPress) {
        // A capital M, and only that, shows the owner picture.
        if (static_cast<QKeyEvent*>(event)->text() == QLatin1String("M")) {
            showOwner();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

AboutWindow* ShowAbout(const AboutConfig& config, const QDate& today, Launcher* launcher, WindowOpenFlags* flags,
                    QWidget* parent)
{
    auto* about = new AboutWindow(config, today, launcher, flags, parent);
    CentreOnScreen(about);
    ShowOffTaskbar(about);
    return about;
}

} // namespace horalume

#include "moc_AboutWindows.cpp"
