/*
 * Builds and runs the dialog that edits one alarm. Its controls sit at design positions given in
 * twips; they are filled from the alarm's record, read back into AlarmDialogValues, and saved
 * through AlarmService on OK. Two check boxes enable or disable their groups of fields. The
 * Execute entry is checked against the exit-command rule whenever it changes. Test runs the entry
 * and tracks at most one test sound, which done() stops; file choosing goes through an injected
 * service or a QFileDialog with a ProgramsOnlyFilter proxy.
 */
#include "alarms/ui/AlarmDialog.h"

#include "ui/FrameCaption.h"

#include "alarms/run/AlarmService.h"
#include "ui/WindowPlacement.h"
#include "alarms/ui/PopupGeometry.h"
#include "core/FieldText.h"
#include "core/SettingsSchema.h"
#include "core/SettingsStore.h"
#include "core/WeekdayLetters.h"
#include "platform/SessionControl.h"
#include "ui/DesignGridLayout.h"
#include "ui/WindowHints.h"
#include "ui/TextButton.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QFocusEvent>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSortFilterProxyModel>
#include <QTimer>

#include <algorithm>
#include <utility>

namespace horalume {

namespace {

// The dialog as designed, in twips; controls inside the frame are placed relative to it.
constexpr int DialogWidth = 4005;
constexpr int DialogHeight = 3675;
// The frame's rectangle inside the dialog; its size also serves as the frame's own design layout
// size.
const QRect FrameTwips(105, 105, 3795, 3060);


// Shorthand that turns a twips rectangle into pixels, used for the controls placed inside the
// frame.
QRect At(int left, int top, int width, int height)
{
    return TwipsToPixels(QRect(left, top, width, height));
}

// Gives the widget its object name and places it at a pixel rectangle. It returns the widget with
// its own type, so callers can keep the typed pointer.
template <typename Widget>
Widget* Place(Widget* widget, const char* name, const QRect& pixels)
{
    widget->setObjectName(QString::fromLatin1(name));
    PlaceAsDesigned(widget, pixels);
    return widget;
}

// Unlike the other makers, this one takes twips and converts them itself.
QLabel* MakeLabel(QWidget* parent, const char* name, const QString& text, const QRect& twips)
{
    auto* label = Place(new QLabel(text, parent), name, TwipsToPixels(twips));
    label->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    return label;
}

QPushButton* MakeButton(QWidget* parent, const char* name, const QString& text, const QRect& pixels)
{
    auto* button = Place(new TextButton(text, parent), name, pixels);
    // No default button: Enter in a field presses nothing.
    button->setAutoDefault(false);
    button->setDefault(false);
    return button;
}

// The picture of the seconds: always 00.
QLabel* MakeSecondsPicture(QWidget* parent, const QRect& pixels)
{
    auto* picture = Place(new QLabel(QStringLiteral("00"), parent), "Picture1", pixels);
    picture->setAlignment(Qt::AlignCenter);
    // The background is filled because autoFillBackground is on, so the white Window colour set
    // below is actually painted under the black digits.
    picture->setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
    picture->setAutoFillBackground(true);
    QPalette palette = picture->palette();
    palette.setColor(QPalette::Window, Qt::white);
    palette.setColor(QPalette::WindowText, Qt::black);
    picture->setPalette(palette);
    return picture;
}

QFrame* MakeRule(QWidget* parent, const char* name, int top)
{
    // Every rule runs from 105 to 3675 twips across and is 30 twips high; only its top varies.
    auto* rule = Place(new QFrame(parent), name, At(105, top, 3675 - 105, 30));
    rule->setFrameStyle(QFrame::HLine | QFrame::Sunken); // grey over white, as the style draws it
    return rule;
}

// Maps the three check states to the stored values 0, 1 and 2. The last return covers any state
// outside the switch.
int CheckValueOfBox(const QCheckBox* box)
{
    switch (box->checkState()) {
    case Qt::Unchecked: return 0;
    case Qt::Checked: return 1;
    case Qt::PartiallyChecked: return 2;
    }
    return 0;
}

// A grey box (a stored 2) keeps its value until the user clicks it; from then on it is a plain box.
void SetCheckValue(QCheckBox* box, int value)
{
    // Only a stored 2 makes the box tristate. A box loaded as 0 or 1 therefore never shows grey,
    // and any value other than 1 or 2 shows as unchecked.
    box->setTristate(value == 2);
    box->setCheckState(value == 1 ? Qt::Checked : value == 2 ? Qt::PartiallyChecked : Qt::Unchecked);
}

void SelectEntry(QComboBox* list, const QString& entry)
{
    // An empty entry clears the selection. An entry not found in the list also gives -1 through
    // findText, so both read back as empty in values().
    list->setCurrentIndex(entry.isEmpty() ? -1 : list->findText(entry));
}

} // namespace

AlarmDialog::AlarmDialog(AlarmService& alarms, int alarm, AlarmDialogServices services, QWidget* parent)
    : QDialog(parent, FixedDialogFlags)
    , alarms_(alarms)
    , alarm_(alarm)
    , services_(std::move(services))
{
    setObjectName(QStringLiteral("frmAlarm"));
    setWindowTitle(QCoreApplication::translate("AlarmDialog", "Horalume - Set Alarm"));
    // The dialog deletes itself once closed, and closing it never ends the application, even when
    // it is the last window.
    setAttribute(Qt::WA_DeleteOnClose);
    setAttribute(Qt::WA_QuitOnClose, false);
    UseDesignLayout(this, QSize(TwipsToPixels(DialogWidth), TwipsToPixels(DialogHeight)));
    // The controls must exist before load() fills them, so buildControls() runs first.
    buildControls();
    load();
    // Sized and placed now, so that its size is known before it is shown.
    layout()->activate();
}

void AlarmDialog::buildControls()
{
    frame_ = Place(new QGroupBox(QCoreApplication::translate("AlarmDialog", "Alarm"), this), "Frame", TwipsToPixels(FrameTwips));
    // The frame gets its own design layout, so the twips given to the controls inside it count
    // from the frame's corner, not the dialog's.
    UseDesignLayout(frame_, TwipsToPixels(FrameTwips.size()));
    QWidget* f = frame_;

    MakeLabel(f, "Label1", QCoreApplication::translate("AlarmDialog", "Alarm time:"), {105, 355, 855, 225});
    clockComboH_ = Place(new QComboBox(f), "ClockComboH", At(945, 315, 645, 315));
    MakeLabel(f, "Label2", QStringLiteral("[h]"), {1680, 355, 225, 225});
    clockComboM_ = Place(new QComboBox(f), "ClockComboM", At(1995, 315, 645, 315));
    MakeLabel(f, "Label3", QStringLiteral("[m]"), {2730, 355, 225, 225});
    MakeSecondsPicture(f, At(3045, 315, 330, 315));
    MakeLabel(f, "Label4", QStringLiteral("[s]"), {3465, 355, 225, 225});

    for (int d = 1; d <= 7; ++d) {
        const QByteArray name = "Check" + QByteArray::number(d);
        // The boxes start at 105 twips and are 525 twips apart; for example, d = 3 sits at 105 +
        // 1050 = 1155.
        auto* box = Place(new QCheckBox(WeekdayLetter(d), f), name.constData(), At(105 + 525 * (d - 1), 735, 495, 285));
        // clicked arrives after the state has changed, so the box leaves tristate only once it
        // shows checked or unchecked.
        connect(box, &QCheckBox::clicked, box, [box] {
            if (box->checkState() != Qt::PartiallyChecked)
                box->setTristate(false);
        });
        days_[std::size_t(d - 1)] = box;
    }
    MakeRule(f, "Line1", 1155);

    MakeLabel(f, "Label6", QCoreApplication::translate("AlarmDialog", "Alarm text:"), {105, 1290, 855, 225});
    // Texts such as "Text" and "FileText" stay only when load() has no valid alarm to fill in.
    textText_ = Place(new QLineEdit(QStringLiteral("Text"), f), "TextText", At(945, 1260, 2430, 285));
    textChecked_ = Place(new QCheckBox(f), "TextChecked", At(3465, 1260, 225, 285));
    MakeLabel(f, "Label7", QCoreApplication::translate("AlarmDialog", "Picture:"), {105, 1710, 855, 225});
    pictureText_ = Place(new QLineEdit(QStringLiteral("Picture"), f), "PictureText", At(945, 1680, 2325, 285));
    pictureButton_ = MakeButton(f, "PictureButton", QStringLiteral("..."), At(3360, 1680, 300, 285));
    MakeRule(f, "Line2", 2100);

    MakeLabel(f, "Label8", QCoreApplication::translate("AlarmDialog", "Execute:"), {105, 2245, 855, 225});
    fileText_ = Place(new QComboBox(f), "FileText", At(945, 2205, 2010, 315));
    fileText_->setEditable(true);
    // Enter must not add the typed text to the list.
    fileText_->setInsertPolicy(QComboBox::NoInsert);
    // Nor may typing "@" fill in a whole exit command behind the user's back.
    fileText_->setCompleter(nullptr);
    fileText_->addItems({QStringLiteral("@ShutDown"), QStringLiteral("@ReBoot"), QStringLiteral("@LogOff")});
    // No list item is selected, so the edit field shows its own text rather than an exit command.
    fileText_->setCurrentIndex(-1);
    fileText_->setEditText(QStringLiteral("FileText"));
    fileButton_ = MakeButton(f, "FileButton", QStringLiteral("..."), At(3045, 2205, 330, 315));
    fileChecked_ = Place(new QCheckBox(f), "FileChecked", At(3465, 2205, 225, 315));
    MakeLabel(f, "Label9", QCoreApplication::translate("AlarmDialog", "Parameter:"), {105, 2655, 855, 225});
    parameterText_ = Place(new QLineEdit(QStringLiteral("Parameter"), f), "ParameterText", At(945, 2625, 2010, 285));
    testButton_ = MakeButton(f, "TestButton", QCoreApplication::translate("AlarmDialog", "Test"), At(3045, 2625, 615, 285));

    // Help, OK and Cancel sit on the dialog below the frame, so the frame's check boxes never
    // disable them.
    helpButton_ = MakeButton(this, "HelpButton", QCoreApplication::translate("AlarmDialog", "&Help"), At(105, 3255, 540, 330));
    okButton_ = MakeButton(this, "OKButton", QCoreApplication::translate("AlarmDialog", "&OK"), At(2100, 3255, 855, 330));
    cancelButton_ = MakeButton(this, "CancelButton", QCoreApplication::translate("AlarmDialog", "&Cancel"), At(3045, 3255, 855, 330));

    ColourFrameCaption(frame_);

    // The Execute field's line edit passes its focus on to the combo box, so the combo box is watched.
    for (QWidget* field : {static_cast<QWidget*>(textText_), static_cast<QWidget*>(pictureText_),
                           static_cast<QWidget*>(fileText_), static_cast<QWidget*>(parameterText_)})
        field->installEventFilter(this);

    // Connected before the tristate handler below, so the group is applied with the state the
    // click just produced.
    connect(textChecked_, &QCheckBox::clicked, this, [this] { applyGroup(textChecked_); });
    connect(fileChecked_, &QCheckBox::clicked, this, [this] { applyGroup(fileChecked_); });
    for (QCheckBox* box : {textChecked_, fileChecked_})
        connect(box, &QCheckBox::clicked, box, [box] {
            if (box->checkState() != Qt::PartiallyChecked)
                box->setTristate(false);
        });
    // textEdited fires only on typing, not on setEditText, so the programmatic changes in load()
    // and chooseExecuteFile() run the rule themselves.
    connect(fileText_->lineEdit(), &QLineEdit::textEdited, this, [this] { applyFileTextRule(EntrySource::TextChange); });
    // After the list has finished putting its choice into the field.
    connect(fileText_, &QComboBox::textActivated, this, [this] {
        QTimer::singleShot(0, this, [this] { applyFileTextRule(EntrySource::ListChoice); });
    });
    connect(pictureButton_, &QPushButton::clicked, this, &AlarmDialog::choosePicture);
    connect(fileButton_, &QPushButton::clicked, this, &AlarmDialog::chooseExecuteFile);
    connect(testButton_, &QPushButton::clicked, this, &AlarmDialog::test);
    connect(helpButton_, &QPushButton::clicked, this, &AlarmDialog::help);
    connect(okButton_, &QPushButton::clicked, this, &AlarmDialog::ok);
    // Cancel goes through reject(), and therefore through done(), which stops the test sound.
    connect(cancelButton_, &QPushButton::clicked, this, &QDialog::reject);
}

void AlarmDialog::load()
{
    clockComboH_->addItems(HourItems());
    clockComboM_->addItems(MinuteItems());
    // Both lists start with nothing selected; values() reads that as an empty hour or minute,
    // which ok() refuses.
    clockComboH_->setCurrentIndex(-1);
    clockComboM_->setCurrentIndex(-1);
    // For a number outside the table, no record is loaded and the frame title stays plain "Alarm".
    if (AlarmTable::IsAlarmNumber(alarm_)) {
        frame_->setTitle(QCoreApplication::translate("AlarmDialog", "Alarm (%1)").arg(alarm_));
        setValues(ValuesOfRecord(alarms_.record(alarm_)));
        // Setting the entry runs its rule, as typing it would.
        applyFileTextRule(EntrySource::TextChange);
    }
    // Both groups are applied in every case, so their enabled state matches whatever the boxes
    // hold after loading.
    applyGroup(textChecked_);
    applyGroup(fileChecked_);
}

void AlarmDialog::setValues(const AlarmDialogValues& v)
{
    SelectEntry(clockComboH_, v.hour);
    SelectEntry(clockComboM_, v.minute);
    for (std::size_t d = 0; d < 7; ++d)
        SetCheckValue(days_[d], v.days[d]);
    textText_->setText(v.text);
    // The text as loaded is kept. values() passes it to TextToStore together with the field's
    // maxLength to decide what is stored.
    filledText_ = v.text;
    SetCheckValue(textChecked_, v.textChecked);
    pictureText_->setText(v.picture);
    fileText_->setEditText(v.file);
    SetCheckValue(fileChecked_, v.fileChecked);
    parameterText_->setText(v.parameter);
}

AlarmDialogValues AlarmDialog::values() const
{
    AlarmDialogValues v;
    v.hour = clockComboH_->currentIndex() < 0 ? QString() : clockComboH_->currentText();
    v.minute = clockComboM_->currentIndex() < 0 ? QString() : clockComboM_->currentText();
    for (std::size_t d = 0; d < 7; ++d)
        v.days[d] = CheckValueOfBox(days_[d]);
    v.text = TextToStore(textText_->text(), filledText_, textText_->maxLength());
    v.textChecked = CheckValueOfBox(textChecked_);
    v.picture = pictureText_->text();
    // For the editable list, currentText is the edit field's text, whether it was typed or chosen
    // from the list.
    v.file = fileText_->currentText();
    v.fileChecked = CheckValueOfBox(fileChecked_);
    v.parameter = parameterText_->text();
    return v;
}

void AlarmDialog::applyGroup(QCheckBox* box)
{
    // A nullopt leaves the group's enabled state untouched, as happens with a grey box.
    const std::optional<bool> enabled = GroupEnabledBy(CheckValueOfBox(box));
    if (!enabled)
        return;
    // Any box other than textChecked_ is taken to be fileChecked_ and selects the Execute group.
    const QList<QWidget*> group = box == textChecked_
        ? QList<QWidget*>{textText_, pictureText_, pictureButton_}
        : QList<QWidget*>{fileText_, fileButton_, parameterText_, testButton_};
    for (QWidget* w : group)
        w->setEnabled(*enabled);
}

bool AlarmDialog::applyFileTextRule(EntrySource source)
{
    const QString refusal =
        ExitEntryRefusal(fileText_->currentText(), source, services_.actions.sessionExit.available());
    // An empty refusal means the entry is allowed, and nothing is changed.
    if (refusal.isEmpty())
        return true;
    // During load() in the constructor the dialog is not yet visible, so the refusal is kept in
    // pendingMessage_ and shown later from showEvent.
    if (isVisible())
        message(QMessageBox::Information, refusal);
    else
        pendingMessage_ = refusal;
    // A refused entry is cleared completely: no list item is selected and the edit text is empty.
    fileText_->setCurrentIndex(-1);
    fileText_->setEditText(QString());
    return false;
}

void AlarmDialog::showCentred()
{
    KeepOffTaskbar(this);
    ShowCentred(this);
}

void AlarmDialog::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    if (!pendingMessage_.isEmpty()) {
        // The message waits until the dialog is on screen. std::exchange empties pendingMessage_
        // first, so a later show does not repeat it.
        QTimer::singleShot(0, this, [this] {
            const QString text = std::exchange(pendingMessage_, QString());
            if (!text.isEmpty())
                message(QMessageBox::Information, text);
        });
    }
}

bool AlarmDialog::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::FocusIn) {
        // After the click that brought the focus has placed the cursor.
        QLineEdit* edit = watched == fileText_ ? fileText_->lineEdit() : qobject_cast<QLineEdit*>(watched);
        if (edit)
            QTimer::singleShot(0, edit, &QLineEdit::selectAll);
    }
    // The filter only observes: every event is passed on, none is consumed.
    return QDialog::eventFilter(watched, event);
}

void AlarmDialog::message(QMessageBox::Icon icon, const QString& text)
{
    // An injected showMessage replaces the modal box entirely, and no box is opened.
    if (services_.showMessage) {
        services_.showMessage(icon, text);
        return;
    }
    // A modal box with the dialog as its parent; exec() blocks until the user closes it.
    QMessageBox box(icon, QStringLiteral("Horalume"), text, QMessageBox::Ok, this);
    box.exec();
}

QString AlarmDialog::chooseFile(AlarmFileKind kind, const QString& current)
{
    if (services_.chooseFile)
        return services_.chooseFile(kind, current);
    // Without an injected chooser, the Execute kind offers the sound service's extensions among
    // its filters.
    return OpenAlarmFileDialog(this, kind, current, services_.actions.sound.fileExtensions());
}

void AlarmDialog::choosePicture()
{
    const QString chosen = chooseFile(AlarmFileKind::Picture, pictureText_->text());
    // An empty result means the choice was cancelled, and the old path stays.
    if (!chosen.isEmpty())
        pictureText_->setText(chosen);
}

void AlarmDialog::chooseExecuteFile()
{
    const QString chosen = chooseFile(AlarmFileKind::Execute, fileText_->currentText());
    if (!chosen.isEmpty()) {
        fileText_->setEditText(chosen);
        // setEditText does not emit textEdited, so the exit-command rule is run by hand here.
        applyFileTextRule(EntrySource::TextChange);
    }
}

void AlarmDialog::help()
{
    if (services_.openHelp)
        services_.openHelp();
}

void AlarmDialog::test()
{
    const QString entry = fileText_->currentText().trimmed();
    const QString parameters = parameterText_->text().trimmed();
    // The trimmed texts are written back, so the fields show exactly what is being tested.
    fileText_->setEditText(entry);
    parameterText_->setText(parameters);
    const TestDecision decision = DecideTest(entry, services_.actions.sessionExit.available());
    switch (decision.step) {
    case TestStep::Nothing:
        return;
    case TestStep::Refused:
        // The rule both shows the refusal and clears the entry.
        applyFileTextRule(EntrySource::TextChange);
        return;
    case TestStep::ExitCommand: {
        // The dialog goes first, its edits discarded; the command then ends the program.
        const auto exitCommand = services_.exitCommand;
        // reject() goes through done(), so any test sound has already stopped before the exit
        // command runs.
        reject();
        if (exitCommand)
            exitCommand(decision.command);
        return;
    }
    case TestStep::MissingFile:
        // Then focus returns to the Execute field, so the user can correct the path.
        message(QMessageBox::Warning, NonExistingFileMessage(entry));
        fileText_->setFocus();
        return;
    case TestStep::Execute: {
        // One test sound at a time; it plays while the dialog goes on, until it ends or the dialog closes.
        stopTestSound();
        EntryActions actions = services_.actions;
        // soundStarted records the new sound's id in testSound_, so done() or the next Test can
        // stop it.
        actions.soundStarted = [this](SoundId id) { testSound_ = id; };
        ExecuteEntry(entry, parameters, actions);
        return;
    }
    }
}

void AlarmDialog::done(int result)
{
    // OK, Cancel, Esc and the close box all end here.
    stopTestSound();
    QDialog::done(result);
}

void AlarmDialog::stopTestSound()
{
    // 0 means no test sound is playing; the id is reset in both cases.
    if (testSound_ != 0)
        services_.actions.sound.stop(testSound_);
    testSound_ = 0;
}

void AlarmDialog::ok()
{
    // The trimmed picture, entry and parameters are written back before any check, so the fields
    // show what is checked and saved.
    AlarmDialogValues v = TrimmedForOk(values());
    pictureText_->setText(v.picture);
    fileText_->setEditText(v.file);
    parameterText_->setText(v.parameter);

    if (const auto problem = CheckAlarmPaths(v.picture, v.file)) {
        message(QMessageBox::Warning, problem->message);
        QWidget* field = problem->field == PathProblem::Field::Picture ? static_cast<QWidget*>(pictureText_)
                                                                        : static_cast<QWidget*>(fileText_);
        // A field in a disabled group cannot take focus, so focus is set only when the field is
        // enabled.
        if (field->isEnabled())
            field->setFocus();
        return;
    }
    // With no valid alarm, OK closes the dialog without checking the time or saving anything.
    if (!AlarmTable::IsAlarmNumber(alarm_)) {
        accept();
        return;
    }
    // When both are missing, focus goes to the hour first.
    if (v.hour.isEmpty() || v.minute.isEmpty()) {
        message(QMessageBox::Information, QCoreApplication::translate("AlarmDialog", "Please choose the hour and the minute of the alarm."));
        (v.hour.isEmpty() ? clockComboH_ : clockComboM_)->setFocus();
        return;
    }
    // If saving fails, the dialog stays open with the user's edits, and the alarm keeps its stored
    // record.
    if (!alarms_.applyEditedAlarm(alarm_, RecordOfValues(v))) {
        message(QMessageBox::Warning,
                QCoreApplication::translate("AlarmDialog", "Alarm (%1) could not be saved: the settings file %2 cannot be written (the file "
                               "or its folder is read-only, or the disk is full). The alarm keeps its previous "
                               "settings.")
                    .arg(alarm_)
                    .arg(QDir::toNativeSeparators(SettingsFilePath(ApplicationName))));
        return;
    }
    accept();
}

ProgramsOnlyFilter::ProgramsOnlyFilter(QObject* parent)
    : QSortFilterProxyModel(parent)
{
}

void ProgramsOnlyFilter::setActive(bool active)
{
    // Setting the same value again skips invalidateFilter, and with it a needless refiltering of
    // the list.
    if (active_ == active)
        return;
    active_ = active;
    invalidateFilter();
}

bool ProgramsOnlyFilter::filterAcceptsRow(int row, const QModelIndex& parent) const
{
    // When the filter is inactive, or the source is not a QFileSystemModel, every row is shown.
    if (!active_)
        return true;
    const auto* files = qobject_cast<const QFileSystemModel*>(sourceModel());
    if (!files)
        return true;
    const QFileInfo info = files->fileInfo(files->index(row, 0, parent));
    // Folders always stay visible so the user can still move through the tree while only programs
    // are listed.
    return info.isDir() || info.isExecutable();
}

void SetUpAlarmFileDialog(QFileDialog& dialog, AlarmFileKind kind, const QString& current,
                          const QStringList& soundExtensions)
{
    const bool picture = kind == AlarmFileKind::Picture;
    // Picture filters for pictures; for Execute, filters that also take the sound extensions.
    const QList<FileFilter> filters = picture ? PictureFileFilters() : ExecuteFileFilters(soundExtensions);
    dialog.setWindowTitle(picture ? QCoreApplication::translate("AlarmDialog", "Horalume - Choose a Picture")
                                  : QCoreApplication::translate("AlarmDialog", "Horalume - Choose the File to Execute"));
    dialog.setObjectName(QStringLiteral("OpenFileDialog"));
    // The program's own dialog on every desktop: it honours the programs-only filter and the
    // case-insensitive patterns alike.
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    // With the details hidden, the filter list shows only the filter names.
    dialog.setOption(QFileDialog::HideNameFilterDetails);
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    QStringList names;
    for (const FileFilter& filter : filters)
        names.append(filter.name + QStringLiteral(" (") + filter.patterns.join(QLatin1Char(' ')) + QLatin1Char(')'));
    dialog.setNameFilters(names);
    // A name pattern cannot say "executable": a filter that wants programs only hides the other files.
    auto* programs = new ProgramsOnlyFilter(&dialog);
    dialog.setProxyModel(programs);
    // The dialog names a filter as its list shows it: without its patterns.
    auto applyFilter = [programs, filters](const QString& chosen) {
        programs->setActive(std::any_of(filters.begin(), filters.end(), [&chosen](const FileFilter& f) {
            return f.programsOnly && f.name == chosen;
        }));
    };
    QObject::connect(&dialog, &QFileDialog::filterSelected, &dialog, applyFilter);
    // The first filter is the one shown at the start, so its programs-only flag is applied by hand
    // rather than waiting for filterSelected.
    applyFilter(filters.constFirst().name);
    const QFileInfo info(current);
    // The dialog opens in the folder of the current path when that folder exists; otherwise it
    // opens in the home folder. A relative path is resolved by absoluteDir.
    if (!current.isEmpty() && info.absoluteDir().exists())
        dialog.setDirectory(info.absoluteDir());
    else
        dialog.setDirectory(QDir::home());
}

QString OpenAlarmFileDialog(QWidget* parent, AlarmFileKind kind, const QString& current,
                            const QStringList& soundExtensions)
{
    QFileDialog dialog(parent);
    SetUpAlarmFileDialog(dialog, kind, current, soundExtensions);
    // Cancel gives an empty string, which the callers treat as no choice.
    if (dialog.exec() != QDialog::Accepted)
        return {};
    const QStringList chosen = dialog.selectedFiles();
    // The file mode is ExistingFile, so at most the first selected file is returned.
    return chosen.isEmpty() ? QString() : chosen.constFirst();
}

} // namespace horalume

#include "moc_AlarmDialog.cpp"
