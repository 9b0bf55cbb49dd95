/*
 * Lets the user choose what a clock shows: the local time (plus an offset for the second clock) or
 * the time of a zone picked in a ZoneChooser, with a short name and, for the second clock only,
 * which label follows the time. Every control change runs updateState, which rebuilds the choice
 * and shows ZoneFallbackNote's text when no zone or an unknown one would be followed. ChooseZone
 * runs the dialog modally and returns the choice on OK, nothing on Cancel or when the dialog is
 * destroyed while open.
 */
#include "ui/ZoneDialog.h"

#include "core/ZoneClock.h"
#include "ui/TextButton.h"
#include "ui/WindowHints.h"
#include "ui/WindowPlacement.h"
#include "ui/ZoneChooser.h"

#include <QButtonGroup>
#include <QCoreApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QRadioButton>
#include <QVBoxLayout>

namespace horalume {

QString ZoneFallbackNote(ZoneDialogKind kind, const QString& zone)
{
    const bool second = kind == ZoneDialogKind::SecondClock;
    // Only blank or whitespace counts as no zone: " " gives the same note as "".
    if (zone.trimmed().isEmpty())
        return second ? QCoreApplication::translate("ZoneDialog", "No time zone is chosen: the second clock shows the local time plus the offset.")
                      : QCoreApplication::translate("ZoneDialog", "No time zone is chosen: the clock shows the local time.");
    // A zone the database knows needs no note; the empty string hides the note label.
    if (ZoneNamed(zone))
        return {};
    return (second ? QCoreApplication::translate("ZoneDialog", "The time zone \"%1\" is not in this system's zone database: the second clock shows the "
                        "local time plus the offset.")
                   : QCoreApplication::translate("ZoneDialog", "The time zone \"%1\" is not in this system's zone database: the clock shows the local time."))
        .arg(zone);
}

ZoneDialog::ZoneDialog(ZoneDialogKind kind, const ZoneChoice& initial, const QDateTime& utcNow, QWidget* parent)
    : QDialog(parent, FixedDialogFlags)
    , kind_(kind)
    , initial_(initial)
    , off_(new QRadioButton(kind == ZoneDialogKind::SecondClock ? QCoreApplication::translate("ZoneDialog", "The local time plus the &offset")
                                                               : QCoreApplication::translate("ZoneDialog", "The &local time"),
                            this))
    , on_(new QRadioButton(QCoreApplication::translate("ZoneDialog", "The time of the time &zone:"), this))
    , chooser_(new ZoneChooser(utcNow, this))
    , shortName_(new QLineEdit(this))
    , note_(new QLabel(this))
{
    setObjectName(QStringLiteral("frmZone"));
    setWindowTitle(QCoreApplication::translate("ZoneDialog", "Horalume - Time zone"));
    off_->setObjectName(QStringLiteral("ZoneOff"));
    on_->setObjectName(QStringLiteral("ZoneOn"));
    auto* options = new QButtonGroup(this);
    options->addButton(off_);
    options->addButton(on_);
    shortName_->setObjectName(QStringLiteral("ZoneText"));
    shortName_->setMaxLength(24);
    shortName_->setText(initial.shortName);
    note_->setObjectName(QStringLiteral("ZoneNote"));
    note_->setWordWrap(true);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(off_);
    layout->addWidget(on_);
    layout->addWidget(chooser_);

    auto* nameRow = new QHBoxLayout;
    if (kind == ZoneDialogKind::SecondClock) {
        auto* caption = new QLabel(QCoreApplication::translate("ZoneDialog", "After the time:"), this);
        layout->addWidget(caption);
        labels_ = new QButtonGroup(this);
        const char* captions[] = {QT_TRANSLATE_NOOP("ZoneDialog", "nothing"),
                                  QT_TRANSLATE_NOOP("ZoneDialog", "the zone's &abbreviation (EST, CEST)"),
                                  QT_TRANSLATE_NOOP("ZoneDialog", "my &short name:")};
        for (int i = 0; i < 3; ++i) {
            auto* option = new QRadioButton(QCoreApplication::translate("ZoneDialog", captions[i]), this);
            option->setObjectName(QStringLiteral("ZoneLabel%1").arg(i));
            // The button's id is its stored label value, read back through checkedId() in
            // choice().
            labels_->addButton(option, i);
            if (i < 2)
                layout->addWidget(option);
            else
                nameRow->addWidget(option);
        }
        // A stored label outside 0 to 2 falls back to 0: for example 5 checks "nothing".
        const int label = initial.label >= 0 && initial.label <= 2 ? initial.label : 0;
        labels_->button(label)->setChecked(true);
        connect(labels_, &QButtonGroup::idToggled, this, [this] { updateState(); });
    } else {
        auto* caption = new QLabel(QCoreApplication::translate("ZoneDialog", "&Short name beside the time:"), this);
        caption->setBuddy(shortName_);
        nameRow->addWidget(caption);
    }
    nameRow->addWidget(shortName_, 1);
    layout->addLayout(nameRow);
    layout->addWidget(note_);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    auto* ok = new TextButton(QCoreApplication::translate("Preferences", "&OK"), this);
    ok->setObjectName(QStringLiteral("OKButton"));
    auto* cancel = new TextButton(QCoreApplication::translate("Preferences", "&Cancel"), this);
    cancel->setObjectName(QStringLiteral("CancelButton"));
    for (TextButton* button : {ok, cancel}) {
        button->setAutoDefault(false);
        // Both buttons get the same minimum width, the "Cancel" caption plus 40 pixels, so they
        // match whatever their translated captions.
        button->setMinimumWidth(fontMetrics().horizontalAdvance(QStringLiteral("Cancel")) + 40);
        buttons->addWidget(button);
    }
    layout->addLayout(buttons);
    // With a fixed size the dialog resizes to fit whenever the note is shown or hidden.
    layout->setSizeConstraint(QLayout::SetFixedSize);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);

    // The zone is set before the signals are connected, so the initial selection neither checks
    // on_ nor runs updateState through them.
    chooser_->setZone(initial.zone.trimmed());
    (initial.zone.trimmed().isEmpty() ? off_ : on_)->setChecked(true);
    connect(off_, &QRadioButton::toggled, this, [this] { updateState(); });
    connect(chooser_, &ZoneChooser::zoneChanged, this, [this] {
        // Choosing a zone in the list means following it.
        if (!chooser_->zone().isEmpty())
            on_->setChecked(true);
        updateState();
    });
    connect(shortName_, &QLineEdit::textEdited, this, [this] {
        // Typing a short name in the second clock's dialog picks the "my short name" option;
        // setText raises no textEdited.
        if (labels_ && !shortName_->text().isEmpty())
            labels_->button(2)->setChecked(true);
    });
    // Run once directly so the note and the short name's enabled state match the initial values.
    updateState();
    chooser_->setFocus(Qt::OtherFocusReason);
}

ZoneChoice ZoneDialog::choice() const
{
    ZoneChoice result;
    if (on_->isChecked()) {
        result.zone = chooser_->zone();
        // With nothing chosen in the list, for example because the initial zone is not in the
        // database, the initial zone is kept rather than dropped.
        if (result.zone.isEmpty())
            result.zone = initial_.zone;
    }
    // The first clock's dialog has no label options and passes the initial label through
    // unchanged.
    result.label = labels_ ? qint16(labels_->checkedId()) : initial_.label;
    result.shortName = shortName_->text().trimmed();
    return result;
}

void ZoneDialog::updateState()
{
    const ZoneChoice now = choice();
    const QString note = ZoneFallbackNote(kind_, now.zone);
    note_->setText(note);
    note_->setVisible(!note.isEmpty());
    // The short name is editable only with option 2 checked; the first clock's dialog leaves it
    // enabled.
    if (labels_)
        shortName_->setEnabled(labels_->checkedId() == 2);
}

std::optional<ZoneChoice> ChooseZone(ZoneDialogKind kind, const ZoneChoice& initial, const QDateTime& utcNow,
                                     QWidget* parent)
{
    QPointer<ZoneDialog> dialog = new ZoneDialog(kind, initial, utcNow, parent);
    dialog->setAttribute(Qt::WA_DeleteOnClose, false);
    // Activating the layout gives the dialog its fixed size now, so it is centred by its real size
    // before it is shown.
    dialog->layout()->activate();
    CentreOnScreen(dialog);
    KeepOffTaskbar(dialog);
    const int result = dialog->exec();
    // The guarded pointer turns null if the dialog was destroyed during exec(), for example with
    // its parent; then there is no choice to read.
    if (!dialog)
        return std::nullopt;
    std::optional<ZoneChoice> chosen;
    if (result == QDialog::Accepted)
        chosen = dialog->choice();
    delete dialog.data();
    return chosen;
}

} // namespace horalume

#include "moc_ZoneDialog.cpp"
