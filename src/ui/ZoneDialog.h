#pragma once
#include <QDateTime>
#include <QDialog>
#include <QString>
#include <optional>

class QButtonGroup;
class QLabel;
class QLineEdit;
class QRadioButton;

namespace horalume {

class ZoneChooser;

// What a clock follows: a zone by its database name (empty: none, the clock's own fallback), what follows
// its time (label: 0 nothing, 1 the zone's abbreviation, 2 shortName) and the user's short name for it.
struct ZoneChoice {
    QString zone;
    qint16 label = 0;
    QString shortName;
    bool operator==(const ZoneChoice&) const = default;
};

// Which clock the dialog is for: the second clock falls back to its offset and offers the three labels;
// a desktop clock falls back to the local time and shows the short name whenever one is given.
enum class ZoneDialogKind { SecondClock, DesktopClock };

// The note under the choice when the clock cannot follow a zone; empty when it can.
QString ZoneFallbackNote(ZoneDialogKind kind, const QString& zone);

// The "Time zone" dialog (objectName `frmZone`): the clock's fallback (`ZoneOff`) or a zone (`ZoneOn`) chosen
// in a zone list, the label choices (`ZoneLabel0` ... `ZoneLabel2`, the second clock only), the short name
// (`ZoneText`), a note (`ZoneNote`) saying when the clock falls back, `OKButton` and `CancelButton`.
class ZoneDialog final : public QDialog {
    Q_OBJECT
public:
    ZoneDialog(ZoneDialogKind kind, const ZoneChoice& initial, const QDateTime& utcNow, QWidget* parent = nullptr);

    // The choice as the controls hold it. A zone option with nothing chosen in the list keeps the zone the
    // dialog was opened with, so a name this system does not know is not lost by looking at it.
    ZoneChoice choice() const;
    ZoneChooser* chooser() const { return chooser_; }

private:
    void updateState();

    const ZoneDialogKind kind_;
    const ZoneChoice initial_;
    QRadioButton* off_;
    QRadioButton* on_;
    ZoneChooser* chooser_;
    QButtonGroup* labels_ = nullptr;
    QLineEdit* shortName_;
    QLabel* note_;
};

// Shows the dialog modal over parent (centred, no taskbar button); the choice, or none when cancelled.
std::optional<ZoneChoice> ChooseZone(ZoneDialogKind kind, const ZoneChoice& initial, const QDateTime& utcNow,
                                     QWidget* parent);

} // namespace horalume
