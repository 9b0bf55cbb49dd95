#include "alarms/ui/AlarmPopup.h"

#include "alarms/model/AlarmRecord.h"
#include "core/ClockText.h"
#include "ui/DesignGridLayout.h"
#include "core/EntryArguments.h"
#include "ui/SuiteWindowRules.h"
#include "ui/TextButton.h"
#include "ui/WindowPlacement.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QImageReader>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QTime>

namespace horalume {

namespace {

QString PopupCaption()
{
    return QCoreApplication::translate("AlarmPopup", "Horalume Alarm");
}
QString OkCaption()
{
    return QCoreApplication::translate("AlarmPopup", "&OK");
}
QString SnoozeCaption()
{
    return QCoreApplication::translate("AlarmPopup", "&Snooze");
}

// The design's 16-point time and 10-point text go with a desktop font of 9 points; on other desktops they
// keep that proportion to the desktop's font.
constexpr double DesignDesktopPoints = 9.0;
constexpr double TimePoints = 16.0;
constexpr double TextPoints = 10.0;

double ScaledPoints(double designPoints)
{
    const double desktop = QApplication::font().pointSizeF();
    return desktop > 0 ? designPoints * desktop / DesignDesktopPoints : designPoints;
}

// The frame around the alarm text, which scrolls the text where the screen has no room for all of it. It
// asks for no room of its own: the popup gives it its designed height, or what FitPopupText allows.
class TextScroller final : public QScrollArea {
public:
    using QScrollArea::QScrollArea;
    QSize minimumSizeHint() const override { return {0, 0}; }
    QSize sizeHint() const override { return {0, 0}; }
};

} // namespace

QString PopupTimeText(const QString& alarmTimeText, const QString& timeFormat, const QLocale& locale)
{
    const QTime time = QTime::fromString(alarmTimeText, QStringLiteral("H:m:s"));
    if (!time.isValid())
        return alarmTimeText;
    return FormatTimeOfDay(time, timeFormat, locale);
}

std::optional<QSize> AlarmPopup::PictureTwips(const QString& path, QImage* image, QSize room, bool noteLine)
{
    if (!EntryFileExists(path))
        return std::nullopt;
    QImageReader reader(HomeExpanded(path));
    reader.setDecideFormatFromContent(true);
    if (const QSize natural = reader.size(); room.isValid() && natural.isValid()) {
        // Read at the size it is shown at: a large photo never takes its full size in memory.
        if (const QSize fitted = FitPicture(natural, room, noteLine); fitted != natural)
            reader.setScaledSize(fitted);
    }
    QImage picture = reader.read();
    if (picture.isNull())
        return std::nullopt;
    // One picture pixel is one logical pixel, as the picture would show at 96 dots per inch.
    const QSize twips((picture.width() + 2 * PictureBorderPixels) * TwipsPerPixel,
                      (picture.height() + 2 * PictureBorderPixels) * TwipsPerPixel);
    if (image)
        *image = std::move(picture);
    return twips;
}

AlarmNotice PopupNotice(const AlarmRecord& record)
{
    const auto plain = [](QString caption) { return caption.remove(QLatin1Char('&')); };
    return {PopupCaption(), record.AlarmText, plain(OkCaption()), plain(SnoozeCaption())};
}

AlarmPopup::AlarmPopup(int alarm, const AlarmRecord* record, const QString& timeFormat, const QIcon& icon,
                       QWidget* parent, const QString& noteLine, int snoozeMinutes)
    : QDialog(parent)
    , alarm_(alarm)
{
    setObjectName(QStringLiteral("frmNerv"));
    // Fitted to the monitor it will open on; showCentred settles it once more.
    monitor_ = OpeningMonitor();
    setAttribute(Qt::WA_DeleteOnClose);
    // Closing the last popup must not end a program whose main window is hidden.
    setAttribute(Qt::WA_QuitOnClose, false);
    // A normal top-level window (so it gets a taskbar button) with a close box only, kept above the others.
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                   | Qt::WindowCloseButtonHint | Qt::WindowStaysOnTopHint);
    setWindowTitle(PopupCaption());
    setProperty(SuiteWindowRules::KeepsTaskbarButton, true);
    if (!icon.isNull())
        setWindowIcon(icon);

    labelTime_ = new QLabel(QStringLiteral("00:00:00 AM"), this);
    labelTime_->setObjectName(QStringLiteral("LabelTime"));
    labelTime_->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    labelTime_->setLineWidth(1);
    labelTime_->setAlignment(Qt::AlignCenter);
    QFont timeFont(QStringLiteral("Verdana"));
    timeFont.setPointSizeF(ScaledPoints(TimePoints));
    timeFont.setBold(true);
    labelTime_->setFont(timeFont);
    QPalette timePalette = labelTime_->palette();
    timePalette.setColor(QPalette::WindowText, QColor(255, 0, 0));
    labelTime_->setPalette(timePalette);

    // The text: centred across, from the top down, every line shown (scrolled where the screen is too small).
    textArea_ = new TextScroller(this);
    textArea_->setObjectName(QStringLiteral("LabelTextFrame"));
    textArea_->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    textArea_->setLineWidth(1);
    textArea_->setWidgetResizable(true);
    textArea_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    textArea_->setFocusPolicy(Qt::NoFocus);
    labelText_ = new QLabel(QStringLiteral("AlarmText"));
    labelText_->setObjectName(QStringLiteral("LabelText"));
    labelText_->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    labelText_->setWordWrap(true);
    labelText_->setTextFormat(Qt::PlainText);
    QFont textFont = font();
    textFont.setPointSizeF(ScaledPoints(TextPoints));
    textFont.setBold(true);
    labelText_->setFont(textFont);
    textArea_->setWidget(labelText_);

    checkAlarm_ = new QCheckBox(QCoreApplication::translate("AlarmPopup", "Alarm enabled"), this);
    checkAlarm_->setObjectName(QStringLiteral("CheckAlarm"));

    okButton_ = new TextButton(OkCaption(), this);
    okButton_->setObjectName(QStringLiteral("OKButton"));
    okButton_->setDefault(true);
    okButton_->setAutoDefault(true);
    connect(okButton_, &QPushButton::clicked, this, &AlarmPopup::confirm);

    imageAlarm_ = new QLabel(this);
    imageAlarm_->setObjectName(QStringLiteral("ImageAlarm"));
    imageAlarm_->setFrameStyle(QFrame::Box | QFrame::Plain);
    imageAlarm_->setLineWidth(PictureBorderPixels);
    imageAlarm_->setAlignment(Qt::AlignCenter);

    labelNote_ = new QLabel(noteLine, this);
    labelNote_->setObjectName(QStringLiteral("LabelNote"));
    labelNote_->setTextFormat(Qt::PlainText);
    QFont noteFont = font();
    noteFont.setBold(true);
    labelNote_->setFont(noteFont);

    snoozeButton_ = new TextButton(SnoozeCaption(), this);
    snoozeButton_->setObjectName(QStringLiteral("SnoozeButton"));
    // Enter presses OK wherever the focus is.
    snoozeButton_->setAutoDefault(false);
    connect(snoozeButton_, &QPushButton::clicked, this, &AlarmPopup::snooze);
    snoozeCombo_ = new QComboBox(this);
    snoozeCombo_->setObjectName(QStringLiteral("SnoozeCombo"));
    for (const int minutes : SnoozeMinuteChoices)
        snoozeCombo_->addItem(QCoreApplication::translate("AlarmPopup", "%1 min").arg(minutes), minutes);
    snoozeCombo_->setCurrentIndex(std::max(0, snoozeCombo_->findData(snoozeMinutes)));

    std::optional<QSize> pictureTwips;
    if (record && AlarmTable::IsAlarmNumber(alarm)) {
        labelTime_->setText(PopupTimeText(record->AlarmTimeText, timeFormat, QLocale()));
        labelText_->setText(record->AlarmText);
        QImage picture;
        pictureTwips = PictureTwips(record->AlarmPicture, &picture, monitor_.workArea.size(), !noteLine.isEmpty());
        if (pictureTwips)
            imageAlarm_->setPixmap(QPixmap::fromImage(picture));
    }

    layout_ = PopupGeometry(pictureTwips, !noteLine.isEmpty());
    // The designed places; a larger desktop font or a longer text grows the popup from there.
    grid_ = UseDesignLayout(this, QSize(TwipsToPixels(layout_.windowWidth), TwipsToPixels(layout_.windowHeight)));
    PlaceAsDesigned(labelTime_, TwipsToPixels(layout_.labelTime));
    PlaceAsDesigned(textArea_, TwipsToPixels(layout_.labelText));
    PlaceAsDesigned(checkAlarm_, TwipsToPixels(layout_.checkAlarm));
    PlaceAsDesigned(okButton_, TwipsToPixels(layout_.okButton));
    if (layout_.imageVisible && pictureTwips) {
        // The control is exactly the picture plus its border, whatever rounding the twips went through.
        const QRect at = TwipsToPixels(layout_.imageAlarm);
        const QSize size(pictureTwips->width() / TwipsPerPixel, pictureTwips->height() / TwipsPerPixel);
        imageAlarm_->setFixedSize(size);
        PlaceAsDesigned(imageAlarm_, QRect(at.topLeft(), size));
        imageAlarm_->show();
    } else {
        imageAlarm_->hide();
    }
    labelNote_->setVisible(!noteLine.isEmpty());
    if (!noteLine.isEmpty())
        PlaceAsDesigned(labelNote_, TwipsToPixels(layout_.labelNote));
    PlaceAsDesigned(snoozeButton_, TwipsToPixels(layout_.snoozeButton));
    PlaceAsDesigned(snoozeCombo_, TwipsToPixels(layout_.snoozeCombo));
    fitText();
    // Sized and placed now, so that its size is known before it is shown.
    layout()->activate();

    checkAlarm_->setChecked(true);
    // Snoozing an alarm that is being switched off would drop the snooze with the switch: not offered.
    connect(checkAlarm_, &QCheckBox::toggled, snoozeButton_, &QWidget::setEnabled);
    okButton_->setFocus();
}

void AlarmPopup::fitText()
{
    const QRect place = grid_->placeOf(textArea_);
    const int frame = 2 * textArea_->frameWidth();
    const int available = monitor_.workArea.isValid() ? monitor_.workArea.height() : QWIDGETSIZE_MAX;
    const int designHeight = TwipsToPixels(layout_.labelText).height();
    const int outerRest = grid_->sizeHint().height() - place.height() + FrameAllowance.height();
    PopupTextRoom room = FitPopupText(labelText_->heightForWidth(place.width() - frame) + frame, designHeight,
                                      outerRest, available);
    if (room.scrolls) {
        // The scroll bar takes part of the width, so the text wraps into more lines.
        const int bar = textArea_->verticalScrollBar()->sizeHint().width();
        room = FitPopupText(labelText_->heightForWidth(place.width() - frame - bar) + frame, designHeight,
                            outerRest, available);
    }
    if (textArea_->minimumHeight() != room.height) {
        textArea_->setMinimumHeight(room.height);
        grid_->invalidate();
    }
}

bool AlarmPopup::event(QEvent* event)
{
    const bool handled = QDialog::event(event);
    // A text or font that changed since (a translation loaded late) is fitted again.
    if (event->type() == QEvent::LayoutRequest && grid_)
        fitText();
    return handled;
}

AlarmPopup::~AlarmPopup() = default;

void AlarmPopup::pressOk()
{
    okButton_->click();
}

void AlarmPopup::pressSnooze()
{
    snoozeButton_->click();
}

QPoint AlarmPopup::placeFor(QSize outer) const
{
    if (cascadeFrom_ && cascadeFrom_->isVisible())
        return CascadePosition(outer, cascadeFrom_->pos(), monitor_.workArea);
    return PopupPosition(outer, monitor_.geometry, monitor_.workArea);
}

void AlarmPopup::showCentred(AlarmPopup* cascadeFrom)
{
    if (cascadeFrom != this)
        cascadeFrom_ = cascadeFrom;
    // A cascade stays on the monitor of the popup it starts from, wherever the pointer is now.
    const Monitor opening = monitor_;
    if (cascadeFrom_ && cascadeFrom_->isVisible()) {
        if (const auto holding = MonitorOfRect(CurrentMonitors(), cascadeFrom_->frameGeometry()))
            monitor_ = *holding;
    } else {
        monitor_ = OpeningMonitor();
    }
    if (monitor_.workArea != opening.workArea && grid_)
        fitText();
    ShowPlaced(this, [this](QSize outer) { return placeFor(outer); });
}

void AlarmPopup::keyPressEvent(QKeyEvent* event)
{
    // Esc confirms like OK (the box is honoured); only the close box leaves the box unread.
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        okButton_->click();
        return;
    }
    QDialog::keyPressEvent(event);
}

void AlarmPopup::applyEnabledBox()
{
    if (!checkAlarm_->isChecked() && AlarmTable::IsAlarmNumber(alarm_))
        emit switchOffRequested(alarm_);
}

void AlarmPopup::confirm()
{
    applyEnabledBox();
    close();
}

void AlarmPopup::snooze()
{
    applyEnabledBox();
    if (AlarmTable::IsAlarmNumber(alarm_))
        emit snoozeRequested(alarm_, snoozeCombo_->currentData().toInt());
    close();
}

} // namespace horalume

#include "moc_AlarmPopup.cpp"
