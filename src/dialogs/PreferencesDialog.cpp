/*
 * Builds, fills and commits the preferences dialog. buildControls creates every control at its
 * twip position and wires the option groups, check boxes and buttons; load then fills them from
 * the run's settings. Option clicks write straight into pending_, a copy of the settings. Check
 * boxes, lists and class boxes keep their own state until collect() merges them into that copy.
 * okClicked checks the class patterns, writes everything in one call, and only on success replaces
 * the shared settings and starts the add-ons. The finished handler closes an open class picker,
 * emits closed() and deletes the dialog.
 */
#include "dialogs/PreferencesDialog.h"

#include "dialogs/ClassPicker.h"
#include "ui/FrameCaption.h"
#include "ui/WindowPlacement.h"
#include "ui/WindowHints.h"
#include "dialogs/PreferencesRules.h"
#include "dialogs/RegionSettings.h"
#include "ui/DialogTwips.h"
#include "ui/HelpPage.h"
#include "ui/WindowOpenFlags.h"
#include "core/FieldText.h"
#include "core/PatternMatch.h"
#include "core/SettingsStore.h"
#include "core/Startup.h"
#include "platform/Launcher.h"
#include "platform/SystemInfo.h"
#include "ui/DesignGridLayout.h"
#include "ui/TextButton.h"
#include "ui/ZoneDialog.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QStandardPaths>
#include <QTimer>
#include <algorithm>

namespace horalume {

namespace {

// Every control has its designed place, in twips from the top-left corner of its frame (or of the dialog);
// the frames and the dialog grow from there where a text needs more room.
QGroupBox* Frame(QWidget* parent, const char* name, const QString& caption, const QRect& twips)
{
    auto* frame = new QGroupBox(caption, parent);
    frame->setObjectName(QString::fromLatin1(name));
    // The frame is placed in its parent and also gets its own design layout of the same size, so
    // its children's twips count from the frame's corner.
    PlaceAsDesigned(frame, Twips(twips.x(), twips.y(), twips.width(), twips.height()));
    UseDesignLayout(frame, Twips(twips.width(), twips.height()));
    return frame;
}

template <typename Control>
Control* Place(Control* control, const QString& name, const QRect& twips)
{
    control->setObjectName(name);
    PlaceAsDesigned(control, Twips(twips.x(), twips.y(), twips.width(), twips.height()));
    return control;
}

void Option(QWidget* frame, const char* name, const QString& caption, const QRect& twips)
{
    Place(new QRadioButton(caption, frame), QString::fromLatin1(name), twips);
}

void CheckBox(QWidget* frame, const char* name, const QString& caption, const QRect& twips)
{
    Place(new QCheckBox(caption, frame), QString::fromLatin1(name), twips);
}

void Caption(QWidget* frame, const QString& text, const QRect& twips)
{
    auto* label = new QLabel(text, frame);
    PlaceAsDesigned(label, Twips(twips.x(), twips.y(), twips.width(), twips.height()));
    label->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
}

QComboBox* List(QWidget* frame, const char* name, const QStringList& items, const QRect& twips)
{
    auto* list = Place(new QComboBox(frame), QString::fromLatin1(name), twips);
    list->addItems(items);
    // The list starts with no selection; load picks an item, and a stored value it cannot find
    // leaves the list blank.
    list->setCurrentIndex(-1);
    return list;
}

QPushButton* Button(QWidget* parent, const char* name, const QString& caption, const QRect& twips)
{
    auto* button = Place(new TextButton(caption, parent), QString::fromLatin1(name), twips);
    // No button is the default button; Enter presses only the button that has the focus (keyPressEvent).
    button->setAutoDefault(false);
    button->setDefault(false);
    return button;
}

// Zero-padded from 0 to `last`: TwoDigitNumbers(23) gives the 24 items "00" to "23".
QStringList TwoDigitNumbers(int last)
{
    QStringList numbers;
    for (int n = 0; n <= last; ++n)
        numbers.append(QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0')));
    return numbers;
}

// The shared height, in twips, of every option and check box row.
constexpr int OptionHeight = 255;
constexpr int ButtonHeight = 360;

} // namespace

PreferencesDialog::PreferencesDialog(PreferencesServices services, QWidget* parent)
    : QDialog(parent, FixedDialogFlags), services_(std::move(services)), pending_(services_.settings)
{
    setObjectName(QStringLiteral("frmPrefs"));
    setWindowTitle(QCoreApplication::translate("Preferences", "Horalume - Preferences"));
    UseDesignLayout(this, Twips(7260, 7005));
    buildControls();
    // load finds controls by object name, so it must run after buildControls has created them.
    load();
    // Sized and placed now, so that its size is known before it is shown.
    layout()->activate();

    // Closing the picker first lets its own finished handler stop its timer and delete it before
    // closed() is emitted.
    connect(this, &QDialog::finished, this, [this] {
        if (classPicker_)
            classPicker_->close();
        emit closed();
        deleteLater();
    });
    if (services_.flags)
        services_.flags->holdWhileOpen(WindowOpenFlags::frmPrefsOpen, this);
}

void PreferencesDialog::buildControls()
{
    constexpr int H = OptionHeight;

    QGroupBox* timeDate = Frame(this, "FrameTimeDate", QCoreApplication::translate("Preferences", "Time and Date"), {90, 60, 3480, 3270});
    QGroupBox* show = Frame(timeDate, "FrameDateTime", QCoreApplication::translate("Preferences", "What to display"), {90, 270, 3300, 930});
    Option(show, "DateTime1", QCoreApplication::translate("Preferences", "date"), {120, 270, 1560, H});
    Option(show, "DateTime2", QCoreApplication::translate("Preferences", "time"), {1710, 270, 1560, H});
    Option(show, "DateTime3", QCoreApplication::translate("Preferences", "date and time"), {120, 570, 1560, H});
    Option(show, "DateTime4", QCoreApplication::translate("Preferences", "time and date"), {1710, 570, 1560, H});
    QGroupBox* dateFormat = Frame(timeDate, "FrameFormDate", QCoreApplication::translate("Preferences", "Date format"), {90, 1260, 3300, 945});
    Option(dateFormat, "FormDate1", QCoreApplication::translate("Preferences", "short date"), {120, 270, 1560, H});
    Option(dateFormat, "FormDate2", QCoreApplication::translate("Preferences", "long date"), {1710, 270, 1560, H});
    auto* regional = Button(dateFormat, "RegSettingsButton", QCoreApplication::translate("Preferences", "&Regional Settings"),
                            {120, 540, 1800, 330});
    QGroupBox* timeFormat = Frame(timeDate, "FrameFormTime", QCoreApplication::translate("Preferences", "Time format"), {90, 2250, 3300, 930});
    Option(timeFormat, "FormTime1", QStringLiteral("h:mm"), {120, 270, 1560, H});
    Option(timeFormat, "FormTime2", QStringLiteral("hh:mm"), {1710, 270, 1560, H});
    CheckBox(timeFormat, "SecChecked", QCoreApplication::translate("Preferences", "seconds"), {120, 570, 1560, H});
    CheckBox(timeFormat, "DesChecked", QCoreApplication::translate("Preferences", "am/pm"), {1710, 570, 1560, H});

    QGroupBox* sound = Frame(this, "FrameSound", QCoreApplication::translate("Preferences", "Sound"), {90, 3390, 3480, 930});
    CheckBox(sound, "SoundChecked", QCoreApplication::translate("Preferences", "Play files each"), {120, 270, 3000, H});
    Option(sound, "SoundTime00", QCoreApplication::translate("Preferences", "full"), {360, 570, 750, H});
    Option(sound, "SoundTime30", QCoreApplication::translate("Preferences", "half"), {1140, 570, 750, H});
    Option(sound, "SoundTime15", QCoreApplication::translate("Preferences", "quarter"), {1920, 570, 1020, H});
    Caption(sound, QCoreApplication::translate("Preferences", "hour."), {2970, 570, 450, H});

    QGroupBox* extra = Frame(this, "FrameAdditional", QCoreApplication::translate("Preferences", "Additional"), {3660, 60, 3510, 4335});
    CheckBox(extra, "SecClockChecked", QCoreApplication::translate("Preferences", "Second clock"), {120, 270, 3000, H});
    List(extra, "SecClockCombo_", {QStringLiteral("+"), QStringLiteral("-")}, {390, 540, 600, 315});
    List(extra, "SecClockComboH", {}, {1050, 540, 720, 315});
    Caption(extra, QStringLiteral("[h]"), {1800, 570, 300, H});
    List(extra, "SecClockComboM", {}, {2130, 540, 720, 315});
    Caption(extra, QStringLiteral("[m]"), {2880, 570, 360, H});
    auto* zoneButton = Button(extra, "SecClockZoneButton", QCoreApplication::translate("Preferences", "Time &zone..."),
                              {390, 915, 1290, 330});
    // A box, not a label: a long zone name does not widen the frame, and a screen reader reads it.
    zoneState_ = Place(new QLineEdit(extra), QStringLiteral("SecClockZoneState"), {1740, 930, 1680, 300});
    zoneState_->setReadOnly(true);
    zoneState_->setFocusPolicy(Qt::NoFocus);
    CheckBox(extra, "GMTChecked", QCoreApplication::translate("Preferences", "GMT/UTC time"), {120, 1320, 3000, H});
    Option(extra, "GMTSuf1", QStringLiteral("... GMT"), {390, 1590, 1380, H});
    Option(extra, "GMTSuf2", QStringLiteral("... UTC"), {1800, 1590, 1380, H});
    CheckBox(extra, "SITChecked", QCoreApplication::translate("Preferences", "Swatch Internet time"), {120, 1920, 3000, H});
    Option(extra, "FormSIT1", QStringLiteral("@760"), {390, 2190, 1380, H});
    Option(extra, "FormSIT2", QStringLiteral("@760,4"), {1800, 2190, 1380, H});
    CheckBox(extra, "WeekChecked", QCoreApplication::translate("Preferences", "Week number"), {120, 2520, 3000, H});
    Option(extra, "WeekPre1", QStringLiteral("KW ..."), {390, 2790, 1380, H});
    Option(extra, "WeekPre2", QStringLiteral("Week ..."), {1800, 2790, 1380, H});
    QGroupBox* firstWeek = Frame(extra, "FrameWeekIso", QCoreApplication::translate("Preferences", "1st week is the"), {180, 3090, 3240, 1155});
    Option(firstWeek, "WeekIso1", QCoreApplication::translate("Preferences", "week of January 1"), {90, 270, 3090, H});
    Option(firstWeek, "WeekIso2", QCoreApplication::translate("Preferences", "first week with at least 4 days"), {90, 540, 3090, H});
    Option(firstWeek, "WeekIso3", QCoreApplication::translate("Preferences", "first full week"), {90, 810, 3090, H});

    QGroupBox* addOns = Frame(this, "FrameAddOns", QCoreApplication::translate("Preferences", "AddOns (started with Horalume)"),
                              {3660, 4470, 3510, 660});
    // Add-on boxes sit left to right with 15-twip gaps: the second starts at 90 + 1155 + 15 =
    // 1260, the third at 1260 + 1050 + 15 = 2325. widths has three entries, so AddOnPrograms()
    // must yield at most three.
    int left = 90;
    const int widths[] = {1155, 1050, 1155};
    int index = 0;
    for (const AddOnProgram& addOn : AddOnPrograms()) {
        const QString name = AddOnCheckBoxName(addOn);
        Place(new QCheckBox(AddOnCaption(addOn), addOns), name, {left, 270, widths[index], H});
        left += widths[index++] + 15;
    }

    QGroupBox* classes = Frame(this, "FrameDisWin", QCoreApplication::translate("Preferences", "Disabled Window Classes"), {90, 5220, 7080, 1020});
    auto* classButton = Button(classes, "ClassCheckButton", QCoreApplication::translate("Preferences", "Get Class Name"), {120, 270, 1560, 330});
    // Class boxes fill rows of five. Box 7 has column 1 and row 1, giving x = 1725 + 1050 = 2775
    // and y = 270 + 360 = 630.
    for (int n = 1; n <= Keys::DisabledClassCount; ++n) {
        const int column = (n - 1) % 5;
        const int row = (n - 1) / 5;
        auto* box = Place(new QLineEdit(classes), ClassBoxName(n), {1725 + column * 1050, 270 + row * 360, 1020, 300});
        // The filter selects a box's text on focus and turns Enter into a move to the next box.
        box->installEventFilter(this);
        classBoxes_.push_back(box);
    }

    persStrings_ = Button(this, "PersStringsButton", QCoreApplication::translate("Preferences", "&Add/Edit additional strings"),
                           {90, 6450, 2700, ButtonHeight});
    // Stays disabled until setAdditionalStringsEditor supplies an editor.
    persStrings_->setEnabled(false);
    auto* help = Button(this, "HelpButton", QCoreApplication::translate("Preferences", "&Help"), {3660, 6450, 1050, ButtonHeight});
    ok_ = Button(this, "OKButton", QCoreApplication::translate("Preferences", "&OK"), {4860, 6450, 1080, ButtonHeight});
    auto* cancel = Button(this, "CancelButton", QCoreApplication::translate("Preferences", "&Cancel"), {6090, 6450, 1080, ButtonHeight});

    for (QGroupBox* frame : {timeDate, sound, extra, addOns, classes})
        ColourFrameCaption(frame, FrameCaptionBlue);

    // Option groups: each click sets its group's pending value; "What to display" also decides the format
    // controls. An option button group keeps the options of one group exclusive wherever they sit.
    for (const OptionGroupControls& group : PreferenceOptionGroups()) {
        auto* exclusive = new QButtonGroup(this);
        for (std::size_t i = 0; i < group.options.size(); ++i) {
            auto* option = findChild<QRadioButton*>(group.options[i]);
            exclusive->addButton(option, int(i) + 1);
            // `field` points at a ClockSettings member, and option i stores i + 1, so the third
            // option of a group sets its member to 3.
            const auto field = group.pending;
            const qint16 number = qint16(i + 1);
            connect(option, &QRadioButton::clicked, this, [this, field, number] {
                pending_.*field = number;
                // Only the "What to display" group also switches the date and time format
                // controls.
                if (field == &ClockSettings::DateTime)
                    applyFormatControls(number);
            });
        }
    }
    for (const CheckBoxControls& box : PreferenceCheckBoxes()) {
        // A check box with no dependants needs no handler; collect reads its state directly.
        if (box.dependants.empty())
            continue;
        auto* check = findChild<QCheckBox*>(box.checkBox);
        const QString name = box.checkBox;
        // load calls applyDependants itself as well, because toggled does not fire when setChecked
        // leaves a box in the state it already had.
        connect(check, &QCheckBox::toggled, this, [this, name](bool ticked) { applyDependants(name, ticked); });
    }
    connect(zoneButton, &QPushButton::clicked, this, &PreferencesDialog::zoneClicked);
    connect(regional, &QPushButton::clicked, this, &PreferencesDialog::regionSettingsClicked);
    connect(classButton, &QPushButton::clicked, this, &PreferencesDialog::classCheckClicked);
    connect(persStrings_, &QPushButton::clicked, this, &PreferencesDialog::additionalStringsClicked);
    connect(help, &QPushButton::clicked, this, &PreferencesDialog::helpClicked);
    connect(ok_, &QPushButton::clicked, this, &PreferencesDialog::okClicked);
    // Cancel rejects, which emits finished, so it closes the same way as OK and the close box but
    // stores nothing.
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
}

void PreferencesDialog::load()
{
    const ClockSettings& s = services_.settings;
    // The hour and minute lists are filled here, before the selection loop below looks their items
    // up.
    findChild<QComboBox*>(QStringLiteral("SecClockComboH"))->addItems(TwoDigitNumbers(23));
    findChild<QComboBox*>(QStringLiteral("SecClockComboM"))->addItems(TwoDigitNumbers(59));

    for (const OptionGroupControls& group : PreferenceOptionGroups()) {
        const int value = s.*group.pending;
        // A stored value outside 1..count checks no option, and pending_ keeps that value
        // unchanged unless an option is clicked.
        if (value >= 1 && value <= int(group.options.size()))
            findChild<QRadioButton*>(group.options[std::size_t(value) - 1])->setChecked(true);
    }
    // FormatControlsFor may give no state for an unknown value, and then the enabled states are
    // left as built.
    applyFormatControls(s.DateTime);

    for (const CheckBoxControls& box : PreferenceCheckBoxes()) {
        auto* check = findChild<QCheckBox*>(box.checkBox);
        // Only a stored 1 ticks the box; 0, 2 or any other number leave it unticked, and collect
        // then writes 0.
        check->setChecked(s.*box.value == 1);
        applyDependants(box.checkBox, check->isChecked());
    }
    const std::pair<const char*, QString> lists[] = {
        {"SecClockCombo_", s.SecClockDiff_}, {"SecClockComboH", s.SecClockDiffH}, {"SecClockComboM", s.SecClockDiffM}};
    for (const auto& [name, text] : lists) {
        auto* list = findChild<QComboBox*>(QString::fromLatin1(name));
        // findText gives -1 when the text is not an item (for example "7" against "07"). The list
        // is then left blank, and collect stores its empty current text.
        list->setCurrentIndex(list->findText(text, Qt::MatchExactly | Qt::MatchCaseSensitive));
    }
    showZoneState();
    // classBoxes_ holds the boxes in the order of DisabledClasses, so index i maps box i + 1 to
    // stored class i.
    for (int i = 0; i < Keys::DisabledClassCount; ++i)
        classBoxes_[std::size_t(i)]->setText(s.DisabledClasses[std::size_t(i)]);

    // An add-on that is not installed beside the program cannot be switched on.
    const QString folder = services_.system.programFolder();
    for (const AddOnProgram& addOn : AddOnPrograms()) {
        auto* check = findChild<QCheckBox*>(AddOnCheckBoxName(addOn));
        // This runs after the settings loop above, so a missing program overrides whatever the
        // settings ticked.
        if (FindFileIgnoringCase(folder, addOn.program).isEmpty()) {
            check->setChecked(false);
            check->setEnabled(false);
        }
    }
}

void PreferencesDialog::setControlsEnabled(const std::vector<QString>& names, bool enabled)
{
    for (const QString& name : names)
        if (auto* control = findChild<QWidget*>(name))
            control->setEnabled(enabled);
}

void PreferencesDialog::applyFormatControls(int dateTime)
{
    if (const auto state = FormatControlsFor(dateTime)) {
        setControlsEnabled(DateFormatControls(), state->date);
        setControlsEnabled(TimeFormatControls(), state->time);
    }
}

void PreferencesDialog::applyDependants(const QString& checkBox, bool ticked)
{
    // Every entry with that check box name applies its dependants.
    for (const CheckBoxControls& box : PreferenceCheckBoxes())
        if (box.checkBox == checkBox)
            setControlsEnabled(box.dependants, ticked);
}

ClockSettings PreferencesDialog::collect() const
{
    // Starting from pending_ carries over the option-group values and the zone choice; check boxes
    // then become 0 or 1.
    ClockSettings values = pending_;
    for (const CheckBoxControls& box : PreferenceCheckBoxes())
        values.*box.value = findChild<QCheckBox*>(box.checkBox)->isChecked() ? 1 : 0;
    values.SecClockDiff_ = findChild<QComboBox*>(QStringLiteral("SecClockCombo_"))->currentText();
    values.SecClockDiffH = findChild<QComboBox*>(QStringLiteral("SecClockComboH"))->currentText();
    values.SecClockDiffM = findChild<QComboBox*>(QStringLiteral("SecClockComboM"))->currentText();
    for (int i = 0; i < Keys::DisabledClassCount; ++i)
        values.DisabledClasses[std::size_t(i)] = TextToStore(
            classBoxes_[std::size_t(i)]->text(), pending_.DisabledClasses[std::size_t(i)],
            classBoxes_[std::size_t(i)]->maxLength());
    return values;
}

void PreferencesDialog::okClicked()
{
    // A pattern typed wrongly would silently exclude nothing: say which box holds it and let it be mended.
    for (int i = 0; i < Keys::DisabledClassCount; ++i) {
        QLineEdit* box = classBoxes_[std::size_t(i)];
        // The first invalid box wins: it gets the focus, the message is shown, and nothing is
        // stored.
        if (IsValidPattern(box->text()))
            continue;
        box->setFocus(Qt::OtherFocusReason);
        showMessage(QCoreApplication::translate("Preferences", "Class box %1 holds a pattern that cannot match any window class:\n\"%2\"\n\n"
                                   "A \"[\" needs its \"]\", and a range runs upwards, as in [a-z].")
                        .arg(i + 1)
                        .arg(box->text()),
                    true);
        return;
    }
    // The adjusted result is both what is written and what becomes the run's settings.
    const ClockSettings accepted = AcceptedPreferences(collect());
    // On failure services_.settings is untouched and the dialog stays open with the user's edits.
    if (!WriteTextsTogether(PreferenceTexts(accepted))) {
        showMessage(QCoreApplication::translate("Preferences", "The preferences could not be saved in %1.\n\n"
                                   "The file or its folder may be read-only, or the disk may be full. Nothing "
                                   "was changed; your changes are still here, so you can try OK again or "
                                   "press Cancel.")
                        .arg(QDir::toNativeSeparators(SettingsFilePath(ApplicationName))),
                    true);
        return;
    }
    // Replaced only after the write succeeded; add-ons start afterwards, so they run under the new
    // settings.
    services_.settings = accepted;
    if (services_.startAddOns)
        services_.startAddOns();
    accept();
}

void PreferencesDialog::zoneClicked()
{
    // Starts from pending_, so a zone picked earlier in this session but not yet confirmed with OK
    // is what the zone dialog opens with.
    const ZoneChoice initial{pending_.SecClockZone, pending_.SecClockZoneLabel, pending_.SecClockZoneText};
    const QPointer<PreferencesDialog> self(this);
    const auto chosen = ChooseZone(ZoneDialogKind::SecondClock, initial, services_.system.currentUtcDateTime(), this);
    // If this dialog was destroyed while ChooseZone ran, self is null and nothing is touched; a
    // cancelled choice also changes nothing.
    if (!self || !chosen)
        return;
    pending_.SecClockZone = chosen->zone;
    pending_.SecClockZoneLabel = chosen->label;
    pending_.SecClockZoneText = chosen->shortName;
    showZoneState();
}

void PreferencesDialog::showZoneState()
{
    zoneState_->setText(SecondClockZoneSummary(pending_));
    // Puts the cursor back at the start, so a long summary shows its beginning.
    zoneState_->setCursorPosition(0);
    const QString note = ZoneFallbackNote(ZoneDialogKind::SecondClock, pending_.SecClockZone);
    // With no fallback note, the tooltip repeats the summary, which may be too long for the box.
    zoneState_->setToolTip(note.isEmpty() ? zoneState_->text() : note);
    zoneState_->setAccessibleDescription(note);
}

void PreferencesDialog::classCheckClicked()
{
    // Only one picker at a time: a second click brings the open one forward.
    if (classPicker_) {
        classPicker_->activateWindow();
        return;
    }
    classPicker_ = ShowClassPicker(services_.windows, services_.flags, this);
}

void PreferencesDialog::regionSettingsClicked()
{
    // The tool is chosen from XDG_CURRENT_DESKTOP and looked up on the PATH. With none found, the
    // user gets help text based on the time locale in use, as information rather than a warning.
    const auto tool = FindRegionSettingsTool(qEnvironmentVariable("XDG_CURRENT_DESKTOP"),
                                             [](const QString& name) { return QStandardPaths::findExecutable(name); });
    if (!tool) {
        showMessage(RegionSettingsHelpText(TimeLocaleInUse([](const char* name) { return qEnvironmentVariable(name); })),
                    false);
        return;
    }
    // The tool starts in the home folder; a failed start is reported as a warning.
    if (!services_.launcher.startProgram(tool->program, tool->arguments, QDir::homePath()))
        showMessage(QCoreApplication::translate("Preferences", "The region settings tool %1 could not be started.").arg(tool->program), true);
}

void PreferencesDialog::helpClicked()
{
    // A failure returned at once is shown below. The callback checks self, so a message that
    // arrives after this dialog is gone is dropped.
    const QString failure = OpenHelpPage(services_.launcher, services_.system.programFolder(),
                                         QStringLiteral("Preferences"),
                                         [self = QPointer<PreferencesDialog>(this)](const QString& text) {
                                             if (self)
                                                 self->showMessage(text, false);
                                         });
    if (!failure.isEmpty())
        showMessage(failure, false);
}

void PreferencesDialog::setAdditionalStringsEditor(std::function<void(QWidget* over)> open)
{
    openStrings_ = std::move(open);
    // Passing an empty function disables the button again.
    persStrings_->setEnabled(bool(openStrings_));
}

void PreferencesDialog::additionalStringsClicked()
{
    if (openStrings_)
        openStrings_(this);
}

void PreferencesDialog::showMessage(const QString& text, bool warning)
{
    // open() returns at once, so the caller returns while the window-modal box is shown, and
    // WA_DeleteOnClose frees the box when it is dismissed.
    auto* box = new QMessageBox(warning ? QMessageBox::Warning : QMessageBox::Information, QStringLiteral("Horalume"),
                                text, QMessageBox::Ok, this);
    box->setObjectName(QStringLiteral("PreferencesMessage"));
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->setWindowModality(Qt::WindowModal);
    box->open();
}

bool PreferencesDialog::eventFilter(QObject* watched, QEvent* event)
{
    auto* box = qobject_cast<QLineEdit*>(watched);
    // The select-all is deferred to run after the focus has arrived, as the existing comment
    // explains.
    if (box && event->type() == QEvent::FocusIn) {
        // After the focus has arrived: a mouse click that gave it would otherwise undo the selection.
        QTimer::singleShot(0, box, &QLineEdit::selectAll);
    } else if (box && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            const auto it = std::find(classBoxes_.begin(), classBoxes_.end(), box);
            // Enter in box 3 focuses box 4. Enter in the last box moves the focus to OK without
            // pressing it. Returning true keeps Enter away from keyPressEvent.
            if (it != classBoxes_.end() && std::next(it) != classBoxes_.end())
                (*std::next(it))->setFocus(Qt::TabFocusReason);
            else
                ok_->setFocus(Qt::TabFocusReason);
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void PreferencesDialog::keyPressEvent(QKeyEvent* event)
{
    const int key = event->key();
    // Enter clicks only an enabled, focused push button. Other keys go to QDialog, which rejects
    // on Esc.
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
        // No default button: Enter presses the button that has the focus, and nothing anywhere else.
        if (auto* button = qobject_cast<QPushButton*>(focusWidget()); button && button->isEnabled())
            button->click();
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

PreferencesDialog* ShowPreferences(PreferencesServices services)
{
    // No parent, so the dialog is a top-level window; it deletes itself when it closes.
    auto* dialog = new PreferencesDialog(std::move(services));
    CentreOnScreen(dialog);
    ShowOffTaskbar(dialog);
    dialog->activateWindow();
    return dialog;
}

} // namespace horalume

#include "moc_PreferencesDialog.cpp"
