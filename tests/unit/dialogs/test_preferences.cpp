/*
 * Tests the preferences dialog together with its neighbours. DialogFixture opens the dialog on its
 * own against a fake launcher, fake system info, a fake window system and a temporary program
 * folder. The tests click controls by object name, then read the settings file through ReadSetting
 * or ReadText and the ClockSettings the dialog wrote into. StartedProgram runs the whole tray
 * program to check that opening the dialog suspends the clock and that each OK starts add-ons.
 * Further tests cover the class picker, tray messages while it is open, the choice of
 * region-settings tool, and the time locale read from the environment. init deletes the settings
 * file before each test and cleanup flushes deferred deletions.
 */
#include "ui/HelpPage.h"
#include "fakes/Fakes.h"
#include "unit/app/TrayProgramFixture.h"
#include "fakes/FullDisk.h"
#include "core/SettingsSchema.h"
#include "core/SettingsStore.h"
#include "dialogs/ClassPicker.h"
#include "app/TrayProgram.h"
#include "dialogs/PreferencesDialog.h"
#include "dialogs/RegionSettings.h"
#include "ui/ZoneDialog.h"
#include "tray/TrayMessages.h"
#include "tray/TrayController.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QtTest>

using namespace horalume;

namespace {

// Creates an empty file, because only its existence matters, as for add-on programs or the help
// page. A failed QVERIFY here returns from this helper only.
void touch(const QString& path)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
}

// Returns the whole settings file, or a fixed marker when there is none. That way a file that is
// still missing compares equal before and after.
QByteArray storeBytes()
{
    QFile file(SettingsFilePath(ApplicationName));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(no file)");
}

// Runs pending deleteLater calls first and then the other posted events. Windows closed by a test
// are therefore gone, and their QPointers null, before the next check or test.
void settle()
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
}

// The dialog on its own, against fakes and a program folder with the add-ons' files in it.
struct DialogFixture {
    // The settings the dialog starts from and, on a successful OK, writes back into. The tests
    // read them afterwards.
    ClockSettings settings;
    FakeLauncher launcher;
    FakeSystemInfo system;
    FakeWindowSystem windows;
    WindowOpenFlags flags;
    // The program folder. Its path is handed to the dialog through system.folder, and the dialog
    // looks for add-on files and the help page there.
    QTemporaryDir folder;
    // Counts calls of the callback passed as the last argument to ShowPreferences.
    // okStoresAndTakesEveryValue expects exactly one per successful OK.
    int addOnStarts = 0;
    // Turns null once the dialog is deleted, so the destructor deletes nothing if settle already
    // removed the dialog.
    QPointer<PreferencesDialog> dialog;

    // By default all three add-on files exist, so each add-on box can be ticked.
    explicit DialogFixture(const QStringList& addOnFiles = {"HorlumHF", "HorlumCF", "HorlumTF"})
    {
        system.folder = folder.path();
        for (const QString& name : addOnFiles)
            touch(folder.filePath(name));
    }
    ~DialogFixture() { delete dialog.data(); }

    PreferencesDialog* open()
    {
        // The flags go in by pointer, so the tests can watch frmPrefsOpen and frmClassOpen in
        // them.
        dialog = ShowPreferences({settings, launcher, system, windows, &flags, [this] { ++addOnStarts; }});
        return dialog;
    }
    template <typename T = QWidget>
    T* control(const QString& name) const
    {
        T* found = dialog->findChild<T*>(name);
        // This uses qFatal rather than QVERIFY, because QVERIFY returns without a value and cannot
        // be used in a function that returns a pointer.
        if (!found)
            qFatal("no control %s", qPrintable(name));
        return found;
    }
    // Where a user clicks: on the caption of an option or check box (its mark and text, not the empty room
    // beside them), in the middle of a push button.
    void click(const QString& name) const
    {
        auto* button = control<QAbstractButton>(name);
        const bool pushButton = qobject_cast<QPushButton*>(button) != nullptr;
        QTest::mouseClick(button, Qt::LeftButton, {}, pushButton ? button->rect().center() : QPoint(8, button->height() / 2));
    }
};

} // namespace

class TestPreferences : public QObject {
    Q_OBJECT
private slots:
    // With no file, every ReadSetting falls back to the default passed in, such as "(absent)".
    // Every key a test finds was therefore written by that test.
    void init() { QFile::remove(SettingsFilePath(ApplicationName)); }
    void cleanup() { settle(); }

    void formatControlsFollowWhatToDisplay_data();
    void formatControlsFollowWhatToDisplay();
    void checkBoxesSwitchTheirDependants_data();
    void checkBoxesSwitchTheirDependants();
    void okStoresAndTakesEveryValue();
    void okRebuildsTheTimeFormat_data();
    void okRebuildsTheTimeFormat();
    void closingWithoutOkChangesNothing_data();
    void closingWithoutOkChangesNothing();
    void missingAddOnCannotBeSwitchedOn();
    void secondClockZoneChosenAndStored();
    void secondClockZoneDialog_data();
    void secondClockZoneDialog();
    void enterMovesThroughTheClassBoxes();
    void failedSaveKeepsTheDialogAndChangesNothing();
    void malformedClassPatternIsNamed_data();
    void malformedClassPatternIsNamed();
    void helpAndStringsButtons();
    void controlsFitTheirPlaces();

    void openingSuspendsTheClockAndClosingRunsIt_data();
    void openingSuspendsTheClockAndClosingRunsIt();
    void everyOkStartsTickedAddOns();

    void pickerShowsTheClassUnderThePointer();
    void pickerSitsOverThePreferencesAndGetsTheTrayCursor();

    void regionToolOfTheRunningDesktopFirst_data();
    void regionToolOfTheRunningDesktopFirst();
    void timeLocaleInUse_data();
    void timeLocaleInUse();
    void regionalSettingsButton_data();
    void regionalSettingsButton();
};

// A stored DateTime of 1 to 4 checks the option with the same number. The unknown 9 checks none
// and leaves both groups enabled. The date forms are disabled only for time alone (2). The time
// forms, seconds and am/pm are disabled only for date alone (1). Rows with a click check that the
// enabling follows the new option at once.
void TestPreferences::formatControlsFollowWhatToDisplay_data()
{
    QTest::addColumn<int>("stored");
    QTest::addColumn<QString>("clicked");
    QTest::addColumn<QString>("selected");
    QTest::addColumn<bool>("dateEnabled");
    QTest::addColumn<bool>("timeEnabled");
    QTest::newRow("date") << 1 << "" << "DateTime1" << true << false;
    QTest::newRow("time") << 2 << "" << "DateTime2" << false << true;
    QTest::newRow("date and time") << 3 << "" << "DateTime3" << true << true;
    QTest::newRow("time and date") << 4 << "" << "DateTime4" << true << true;
    QTest::newRow("unknown value") << 9 << "" << "" << true << true;
    QTest::newRow("date, then time and date") << 1 << "DateTime4" << "DateTime4" << true << true;
    QTest::newRow("date and time, then date") << 3 << "DateTime1" << "DateTime1" << true << false;
    QTest::newRow("date, then time") << 1 << "DateTime2" << "DateTime2" << false << true;
}

void TestPreferences::formatControlsFollowWhatToDisplay()
{
    QFETCH(int, stored);
    QFETCH(QString, clicked);
    QFETCH(QString, selected);
    QFETCH(bool, dateEnabled);
    QFETCH(bool, timeEnabled);
    DialogFixture f;
    f.settings.DateTime = qint16(stored);
    f.open();
    if (!clicked.isEmpty())
        f.click(clicked);
    // Exactly the option named in selected is checked; with an empty selected, none is.
    for (int n = 1; n <= 4; ++n) {
        const QString name = QStringLiteral("DateTime%1").arg(n);
        QCOMPARE(f.control<QRadioButton>(name)->isChecked(), name == selected);
    }
    for (const char* name : {"FormDate1", "FormDate2"})
        QVERIFY2(f.control(name)->isEnabled() == dateEnabled, name);
    for (const char* name : {"FormTime1", "FormTime2", "SecChecked", "DesChecked"})
        QVERIFY2(f.control(name)->isEnabled() == timeEnabled, name);
}

// Each check box enables its dependants only while ticked. WeekPre1 and WeekPre2 stay enabled
// whether WeekChecked is ticked or not.
void TestPreferences::checkBoxesSwitchTheirDependants_data()
{
    QTest::addColumn<QString>("checkBox");
    QTest::addColumn<QStringList>("dependants");
    QTest::addColumn<QStringList>("alwaysEnabled");
    QTest::newRow("second clock") << "SecClockChecked"
                                  << QStringList{"SecClockCombo_", "SecClockComboH", "SecClockComboM", "SecClockZoneButton"}
                                  << QStringList{};
    QTest::newRow("UTC") << "GMTChecked" << QStringList{"GMTSuf1", "GMTSuf2"} << QStringList{};
    QTest::newRow("beats") << "SITChecked" << QStringList{"FormSIT1", "FormSIT2"} << QStringList{};
    QTest::newRow("week") << "WeekChecked" << QStringList{"WeekIso1", "WeekIso2", "WeekIso3"}
                          << QStringList{"WeekPre1", "WeekPre2"};
    QTest::newRow("chimes") << "SoundChecked" << QStringList{"SoundTime00", "SoundTime30", "SoundTime15"}
                            << QStringList{};
}

void TestPreferences::checkBoxesSwitchTheirDependants()
{
    QFETCH(QString, checkBox);
    QFETCH(QStringList, dependants);
    QFETCH(QStringList, alwaysEnabled);
    // The test runs from both stored states, so the state on opening is checked ticked as well as
    // unticked.
    for (const bool storedOn : {false, true}) {
        DialogFixture f;
        const qint16 value = storedOn ? 1 : 0;
        // All five switches get the same stored value, so the box under test starts in the state
        // given by storedOn.
        for (qint16* field : {&f.settings.AddSecClock, &f.settings.AddGMT, &f.settings.AddSIT, &f.settings.AddWeek,
                              &f.settings.Sound})
            *field = value;
        f.open();
        bool ticked = storedOn;
        // The state is checked before each of the three clicks, which covers the opening state and
        // the two states after it.
        for (int step = 0; step < 3; ++step) {
            QCOMPARE(f.control<QCheckBox>(checkBox)->isChecked(), ticked);
            for (const QString& name : dependants)
                QVERIFY2(f.control(name)->isEnabled() == ticked, qPrintable(name));
            for (const QString& name : alwaysEnabled)
                QVERIFY2(f.control(name)->isEnabled(), qPrintable(name));
            f.click(checkBox);
            ticked = !ticked;
        }
    }
}

// Changes one control of each kind and presses OK. It then checks every key in the file, selected
// fields of the struct, one add-on start, one closed signal, the cleared flag, and that the dialog
// is deleted after settle.
void TestPreferences::okStoresAndTakesEveryValue()
{
    DialogFixture f;
    // DisabledClasses is numbered from 0 and the boxes and keys from 01, so index 0 is
    // DisabledClass_01 and index 9 is DisWinText10.
    f.settings.DisabledClasses[0] = QStringLiteral("Kept");
    // Longer than a box holds: shown cut, stored whole while untouched.
    const QString longPattern = QString(40000, QLatin1Char('a')) + QStringLiteral("*");
    f.settings.DisabledClasses[2] = longPattern;
    // Calface starts on, so the click on AddOnCFChecked turns it off ("0"). The click on
    // AddOnTFChecked turns Twinface on ("1").
    f.settings.AddOn_Calface = 1;
    f.open();
    QSignalSpy closed(f.dialog.data(), &PreferencesDialog::closed);
    // The date options go first: "time" alone makes them unusable.
    for (const char* option : {"FormDate2", "DateTime2", "FormTime1", "WeekPre2"})
        f.click(option);
    // Each click flips its box. The expected map shows that all of these end ticked.
    for (const char* box : {"DesChecked", "SecClockChecked", "GMTChecked", "SITChecked", "WeekChecked",
                            "SoundChecked", "AddOnTFChecked", "AddOnCFChecked"})
        f.click(box);
    f.click(QStringLiteral("WeekIso3"));
    f.click(QStringLiteral("GMTSuf2"));
    f.click(QStringLiteral("FormSIT2"));
    f.click(QStringLiteral("SoundTime15"));
    f.control<QComboBox>("SecClockCombo_")->setCurrentText("-");
    f.control<QComboBox>("SecClockComboH")->setCurrentText("05");
    f.control<QComboBox>("SecClockComboM")->setCurrentText("30");
    f.control<QLineEdit>("DisWinText10")->setText("Quiet*");
    f.click(QStringLiteral("OKButton"));

    // Radio options are stored by their number, so WeekIso3 gives 3 and SoundTime15, the third
    // sound option, gives 3. No zone was chosen, so SecClockZone and its text are empty and the
    // label is 0. Box 02 was never filled, so DisabledClass_02 is empty.
    const QMap<QString, QString> expected{
        {"DateTime", "2"},       {"FormDate", "2"},       {"FormTime", "1"},         {"FormTimeAddSec", "1"},
        {"FormTimeAddDes", "1"}, {"AddSecClock", "1"},    {"SecClockDiff_", "-"},    {"SecClockDiffH", "05"},
        {"SecClockDiffM", "30"}, {"SecClockZone", ""}, {"SecClockZoneLabel", "0"}, {"SecClockZoneText", ""},
        {"AddGMT", "1"},         {"GMTSuf", "2"},           {"AddSIT", "1"},
        {"FormSIT", "2"},        {"AddWeek", "1"},        {"WeekIso", "3"},          {"WeekPre", "2"},
        {"Sound", "1"},          {"SoundTime", "3"},      {"DisabledClass_01", "Kept"},
        {"DisabledClass_02", ""}, {"DisabledClass_10", "Quiet*"}, {"AddOn_Horaface", "0"},
        {"AddOn_Calface", "0"},  {"AddOn_Twinface", "1"},
    };
    for (auto it = expected.cbegin(); it != expected.cend(); ++it)
        QVERIFY2(ReadSetting(ApplicationName, Sections::Settings, it.key(), QStringLiteral("(absent)")) == it.value(),
                 qPrintable(it.key()));
    QCOMPARE(ReadSetting(ApplicationName, Sections::Settings, QStringLiteral("Status"), QStringLiteral("(absent)")),
             QStringLiteral("(absent)")); // the tray program writes it when the dialog has closed

    const ClockSettings& s = f.settings;
    QCOMPARE(s.DateTime, qint16(2));
    // FormTime1 with seconds and am/pm builds "h:mm:ss AMPM". Seconds were not clicked, yet the
    // file holds FormTimeAddSec 1, so they were already on.
    QCOMPARE(s.TimeFormat, QStringLiteral("h:mm:ss AMPM"));
    QCOMPARE(s.SecClockDiffH, QStringLiteral("05"));
    QCOMPARE(s.WeekIso, qint16(3));
    QCOMPARE(s.SoundTime, qint16(3));
    QCOMPARE(s.DisabledClasses[9], QStringLiteral("Quiet*"));
    QCOMPARE(s.DisabledClasses[2], longPattern);
    // The untouched long pattern reaches the file whole, all 40001 characters, not the shortened
    // text the box shows.
    QCOMPARE(ReadSetting(ApplicationName, Sections::Settings, QStringLiteral("DisabledClass_03"), {}), longPattern);
    QCOMPARE(s.AddOn_Twinface, qint16(1));
    QCOMPARE(s.AddOn_Calface, qint16(0));
    QCOMPARE(f.addOnStarts, 1);
    QCOMPARE(closed.count(), 1);
    QVERIFY(!f.flags.isOpen(WindowOpenFlags::frmPrefsOpen));
    settle();
    QVERIFY(f.dialog.isNull());
}

// Hour form 1 gives "h:mm" and form 2 gives "hh:mm". Seconds add ":ss" and am/pm adds " AMPM". An
// unknown hour form such as 7 adds no hour part, so seconds alone give ":ss", and FormTime stays
// 7.
void TestPreferences::okRebuildsTheTimeFormat_data()
{
    QTest::addColumn<int>("stored");
    QTest::addColumn<QString>("clicked");
    QTest::addColumn<bool>("seconds");
    QTest::addColumn<bool>("ampm");
    QTest::addColumn<QString>("format");
    QTest::addColumn<QString>("storedFormTime");
    QTest::newRow("h:mm") << 2 << "FormTime1" << false << false << "h:mm" << "1";
    QTest::newRow("hh:mm, seconds, am/pm") << 1 << "FormTime2" << true << true << "hh:mm:ss AMPM" << "2";
    QTest::newRow("h:mm with am/pm") << 1 << "" << false << true << "h:mm AMPM" << "1";
    QTest::newRow("unknown hour form kept") << 7 << "" << true << false << ":ss" << "7";
}

void TestPreferences::okRebuildsTheTimeFormat()
{
    QFETCH(int, stored);
    QFETCH(QString, clicked);
    QFETCH(bool, seconds);
    QFETCH(bool, ampm);
    QFETCH(QString, format);
    QFETCH(QString, storedFormTime);
    DialogFixture f;
    f.settings.FormTime = qint16(stored);
    f.settings.FormTimeAddSec = 0;
    f.settings.FormTimeAddDes = 0;
    f.open();
    if (!clicked.isEmpty())
        f.click(clicked);
    // The boxes are set directly, whatever their enabled state, to fix both parts for each row.
    f.control<QCheckBox>("SecChecked")->setChecked(seconds);
    f.control<QCheckBox>("DesChecked")->setChecked(ampm);
    f.click(QStringLiteral("OKButton"));
    QCOMPARE(f.settings.TimeFormat, format);
    QCOMPARE(ReadText(Keys::FormTime), storedFormTime);
}

void TestPreferences::closingWithoutOkChangesNothing_data()
{
    QTest::addColumn<QString>("how");
    QTest::newRow("Cancel") << "CancelButton";
    QTest::newRow("Esc") << "Esc";
    QTest::newRow("close box") << "close";
}

// Makes three changes and then closes without OK. The file's bytes, the struct, the add-on count
// and the flag must all be as before, and closed is emitted once.
void TestPreferences::closingWithoutOkChangesNothing()
{
    QFETCH(QString, how);
    // These are written before the fixture, so a real file exists whose bytes can be compared.
    WriteText(Keys::DateTime, QStringLiteral("3"));
    WriteText(Keys::DisabledClass(1), QStringLiteral("XTerm"));
    const QByteArray before = storeBytes();
    DialogFixture f;
    f.settings.DisabledClasses[0] = QStringLiteral("XTerm");
    const ClockSettings original = f.settings;
    f.open();
    QSignalSpy closed(f.dialog.data(), &PreferencesDialog::closed);
    f.click(QStringLiteral("DateTime1"));
    f.click(QStringLiteral("WeekChecked"));
    f.control<QLineEdit>("DisWinText01")->setText("Other");
    // Escape is sent to an option button inside the dialog, as a key press while that control has
    // focus.
    if (how == QLatin1String("Esc"))
        QTest::keyClick(f.control("DateTime1"), Qt::Key_Escape);
    else if (how == QLatin1String("close"))
        f.dialog->close();
    else
        f.click(how);
    QCOMPARE(closed.count(), 1);
    QCOMPARE(storeBytes(), before);
    QCOMPARE(f.settings.DateTime, original.DateTime);
    QCOMPARE(f.settings.AddWeek, original.AddWeek);
    QCOMPARE(f.settings.DisabledClasses, original.DisabledClasses);
    QCOMPARE(f.addOnStarts, 0);
    QVERIFY(!f.flags.isOpen(WindowOpenFlags::frmPrefsOpen));
}

// Only the Calface file exists, named here in lower case. Horaface is stored as on but its file is
// missing, so its box is disabled and unticked. Twinface's box is unticked as well. OK therefore
// writes 0 for both and keeps Calface at 1.
void TestPreferences::missingAddOnCannotBeSwitchedOn()
{
    DialogFixture f({QStringLiteral("horlumcf")}); // the name compares without regard to case
    f.settings.AddOn_Horaface = 1;
    f.settings.AddOn_Calface = 1;
    f.settings.AddOn_Twinface = 1;
    f.open();
    QVERIFY(!f.control("AddOnHFChecked")->isEnabled());
    QVERIFY(!f.control<QCheckBox>("AddOnHFChecked")->isChecked());
    QVERIFY(f.control("AddOnCFChecked")->isEnabled());
    QVERIFY(f.control<QCheckBox>("AddOnCFChecked")->isChecked());
    QVERIFY(!f.control<QCheckBox>("AddOnTFChecked")->isChecked());
    f.click(QStringLiteral("OKButton"));
    QCOMPARE(ReadText(Keys::AddOn_Horaface), QStringLiteral("0"));
    QCOMPARE(ReadText(Keys::AddOn_Calface), QStringLiteral("1"));
    QCOMPARE(ReadText(Keys::AddOn_Twinface), QStringLiteral("0"));
    QCOMPARE(f.settings.AddOn_Horaface, qint16(0));
}

namespace {

// Plays the user in the zone dialog once it is up: what `act` does, then OK (or Cancel).
void InZoneDialog(const std::function<void(ZoneDialog&)>& act, bool ok = true)
{
    // The zone dialog is modal, and the click that opens it returns only after it has closed. So
    // the script is queued first, and the zero-time timer fires inside the modal dialog's event
    // loop.
    QTimer::singleShot(0, [act, ok] {
        auto* dialog = qobject_cast<ZoneDialog*>(QApplication::activeModalWidget());
        if (!dialog) {
            QFAIL("no zone dialog");
            return;
        }
        act(*dialog);
        QTest::mouseClick(dialog->findChild<QPushButton*>(ok ? "OKButton" : "CancelButton"), Qt::LeftButton);
    });
}

// The first zone the list still shows after typing filter, chosen.
void ChooseFiltered(ZoneDialog& dialog, const QString& filter)
{
    // Typing filters the list. The first row left visible becomes current; if none is visible,
    // nothing is chosen.
    auto* box = dialog.findChild<QLineEdit*>("ZoneFilter");
    QTest::keyClicks(box, filter);
    auto* list = dialog.findChild<QListWidget*>("ZoneList");
    for (int row = 0; row < list->count(); ++row) {
        if (!list->item(row)->isHidden()) {
            list->setCurrentRow(row);
            return;
        }
    }
}

} // namespace

// Typed, chosen, labelled: OK of the zone dialog shows the zone in the preferences, their OK stores it.
void TestPreferences::secondClockZoneChosenAndStored()
{
    // Typing "kathm" leaves Kathmandu first. Choosing it switches the zone option on and hides the
    // note. Label option 2 and the text "KTM" are then stored as SecClockZoneLabel 2 and
    // SecClockZoneText.
    DialogFixture f;
    f.settings.AddSecClock = 1;
    f.open();
    auto* state = f.control<QLineEdit>("SecClockZoneState");
    // With no zone stored, the summary box reads "the offset".
    QCOMPARE(state->text(), QStringLiteral("the offset"));
    QVERIFY(f.control("SecClockZoneButton")->isEnabled());
    InZoneDialog([](ZoneDialog& dialog) {
        ChooseFiltered(dialog, QStringLiteral("kathm"));
        QVERIFY(dialog.findChild<QRadioButton*>("ZoneOn")->isChecked());
        QVERIFY(dialog.findChild<QLabel*>("ZoneNote")->isHidden());
        QTest::mouseClick(dialog.findChild<QRadioButton*>("ZoneLabel2"), Qt::LeftButton, {}, QPoint(8, 8));
        QTest::keyClicks(dialog.findChild<QLineEdit*>("ZoneText"), QStringLiteral("KTM"));
    });
    f.click(QStringLiteral("SecClockZoneButton"));
    QCOMPARE(state->text(), QStringLiteral("Asia/Kathmandu"));
    // Nothing is stored before OK.
    QCOMPARE(ReadSetting(ApplicationName, Sections::Settings, "SecClockZone", "(absent)"), QStringLiteral("(absent)"));
    f.click(QStringLiteral("OKButton"));
    QCOMPARE(ReadText(Keys::SecClockZone), QStringLiteral("Asia/Kathmandu"));
    QCOMPARE(ReadText(Keys::SecClockZoneLabel), QStringLiteral("2"));
    QCOMPARE(ReadText(Keys::SecClockZoneText), QStringLiteral("KTM"));
    QCOMPARE(f.settings.SecClockZone, QStringLiteral("Asia/Kathmandu"));
    QCOMPARE(f.settings.SecClockZoneLabel, qint16(2));
    QCOMPARE(f.settings.SecClockZoneText, QStringLiteral("KTM"));
}

// An unknown stored zone is shown as unknown, with a note that the offset is used, and is stored
// back unchanged. Choosing Berlin replaces it. Switching back to the offset stores an empty zone.
// Cancel keeps everything. Choosing the zone option without a zone shows the note and stores
// nothing.
void TestPreferences::secondClockZoneDialog_data()
{
    QTest::addColumn<QString>("zone");     // stored before
    QTest::addColumn<QString>("action");   // what the user does in the zone dialog
    QTest::addColumn<QString>("summary");  // the preferences' zone box afterwards
    QTest::addColumn<bool>("noted");       // the dialog said the offset is used
    QTest::addColumn<QString>("stored");   // "SecClockZone" after the preferences' OK
    QTest::newRow("unknown zone, looked at") << "US/Pacific-New" << "ok" << "unknown zone US/Pacific-New: the offset"
                                             << true << "US/Pacific-New";
    QTest::newRow("unknown zone, replaced") << "US/Pacific-New" << "choose berlin" << "Europe/Berlin" << true
                                            << "Europe/Berlin";
    QTest::newRow("back to the offset") << "America/New_York" << "offset" << "the offset" << false << "";
    QTest::newRow("cancelled") << "America/New_York" << "cancel" << "America/New_York" << false << "America/New_York";
    QTest::newRow("zone option, nothing chosen") << "" << "zone option" << "the offset" << true << "";
}

void TestPreferences::secondClockZoneDialog()
{
    QFETCH(QString, zone);
    QFETCH(QString, action);
    QFETCH(QString, summary);
    QFETCH(bool, noted);
    QFETCH(QString, stored);
    DialogFixture f;
    f.settings.AddSecClock = 1;
    f.settings.SecClockZone = zone;
    f.open();
    bool sawNote = false;
    QString noteText;
    InZoneDialog(
        [&](ZoneDialog& dialog) {
            auto* note = dialog.findChild<QLabel*>("ZoneNote");
            if (action == QLatin1String("zone option"))
                dialog.findChild<QRadioButton*>("ZoneOn")->click();
            sawNote = !note->isHidden();
            noteText = note->text();
            if (action == QLatin1String("choose berlin"))
                ChooseFiltered(dialog, QStringLiteral("berlin"));
            else if (action == QLatin1String("offset"))
                dialog.findChild<QRadioButton*>("ZoneOff")->click();
        },
        action != QLatin1String("cancel"));
    f.click(QStringLiteral("SecClockZoneButton"));
    QCOMPARE(sawNote, noted);
    if (noted)
        QVERIFY2(noteText.contains(QStringLiteral("offset")), qPrintable(noteText));
    QCOMPARE(f.control<QLineEdit>("SecClockZoneState")->text(), summary);
    f.click(QStringLiteral("OKButton"));
    QCOMPARE(ReadText(Keys::SecClockZone), stored);
}

// Return on a control that is not a button closes nothing. Return in class box n moves the focus
// to box n + 1, and from box 10 it moves to OK. A box that gets the focus selects its whole text.
// Return on the focused OK presses it.
void TestPreferences::enterMovesThroughTheClassBoxes()
{
    DialogFixture f;
    f.settings.DisabledClasses[1] = QStringLiteral("Second");
    f.open();
    // The focus checks below need the dialog to be the active window.
    QVERIFY(QTest::qWaitForWindowActive(f.dialog));
    // Enter on a control that is no button presses nothing: no button is the default one.
    f.control("DateTime2")->setFocus();
    QTest::keyClick(f.control("DateTime2"), Qt::Key_Return);
    QVERIFY(f.dialog->isVisible());

    f.control("DisWinText01")->setFocus(Qt::MouseFocusReason);
    for (int n = 1; n <= 10; ++n) {
        // The names are padded to two digits, DisWinText01 to DisWinText10.
        auto* box = f.control<QLineEdit>(QStringLiteral("DisWinText%1").arg(n, 2, 10, QLatin1Char('0')));
        QTRY_VERIFY(box->hasFocus());
        if (n == 2)
            QTRY_COMPARE(box->selectedText(), QStringLiteral("Second")); // the whole text, ready to be replaced
        QTest::keyClick(box, Qt::Key_Return);
    }
    QTRY_VERIFY(f.control("OKButton")->hasFocus());
    QVERIFY(f.dialog->isVisible()); // OK has the focus but was not pressed
    // There is still no settings file, which proves that none of the Return presses saved
    // anything.
    QVERIFY(!QFile::exists(SettingsFilePath(ApplicationName)));
    QTest::keyClick(f.control("OKButton"), Qt::Key_Return);
    QCOMPARE(ReadText(Keys::DisabledClass(2)), QStringLiteral("Second"));
}

// "[" leaves a bracket open and "Term[z-a]*" has a range that runs backward. OK must refuse both.
void TestPreferences::malformedClassPatternIsNamed_data()
{
    QTest::addColumn<QString>("pattern");
    QTest::newRow("unclosed bracket") << "[";
    QTest::newRow("backward range") << "Term[z-a]*";
}

void TestPreferences::malformedClassPatternIsNamed()
{
    QFETCH(QString, pattern);
    DialogFixture f;
    f.open();
    QSignalSpy closed(f.dialog.data(), &PreferencesDialog::closed);
    f.control<QLineEdit>("DisWinText04")->setText(pattern);
    f.click(QStringLiteral("OKButton"));
    // The dialog stays, stores nothing and names the box.
    QVERIFY(f.dialog->isVisible() && closed.isEmpty() && ReadText(Keys::DisabledClass(4)).isEmpty());
    // The message is a child of the dialog, so findChild finds it while it is still open.
    auto* message = f.dialog->findChild<QMessageBox*>();
    QVERIFY(message && message->windowTitle() == QStringLiteral("Horalume"));
    QVERIFY2(message->text().contains(QStringLiteral("Class box 4")) && message->text().contains(pattern),
             qPrintable(message->text()));
    message->close();
    // Once the box holds a valid pattern, the same OK closes the dialog and stores it.
    f.control<QLineEdit>("DisWinText04")->setText(QStringLiteral("Term[a-z]*"));
    f.click(QStringLiteral("OKButton"));
    QCOMPARE(closed.count(), 1);
    QCOMPARE(ReadText(Keys::DisabledClass(4)), QStringLiteral("Term[a-z]*"));
}

void TestPreferences::failedSaveKeepsTheDialogAndChangesNothing()
{
    WriteText(Keys::DateTime, QStringLiteral("3"));
    DialogFixture f;
    f.open();
    QSignalSpy closed(f.dialog.data(), &PreferencesDialog::closed);
    f.click(QStringLiteral("DateTime2"));
    f.click(QStringLiteral("WeekChecked"));
    {
        // Writes fail only while this object exists, so the second OK below succeeds.
        FullDisk full;
        f.click(QStringLiteral("OKButton"));
    }
    QVERIFY(f.dialog->isVisible());
    QCOMPARE(closed.count(), 0);
    auto* message = f.dialog->findChild<QMessageBox*>();
    QVERIFY(message);
    QCOMPARE(message->windowTitle(), QStringLiteral("Horalume"));
    // The message names the settings file that could not be written.
    QVERIFY(message->text().contains(SettingsFilePath(ApplicationName)));
    QCOMPARE(f.settings.DateTime, qint16(3));
    QCOMPARE(f.settings.AddWeek, qint16(0));
    QCOMPARE(f.addOnStarts, 0);
    QCOMPARE(ReadText(Keys::DateTime), QStringLiteral("3"));
    QVERIFY(f.control<QRadioButton>("DateTime2")->isChecked()); // the edits are still there
    QVERIFY(f.control<QCheckBox>("WeekChecked")->isChecked());

    // Once the disk takes it, the same OK stores everything.
    message->close();
    f.click(QStringLiteral("OKButton"));
    QCOMPARE(closed.count(), 1);
    QCOMPARE(ReadText(Keys::DateTime), QStringLiteral("2"));
    QCOMPARE(ReadText(Keys::AddWeek), QStringLiteral("1"));
    QCOMPARE(f.settings.DateTime, qint16(2));
}

// The Help button asks the launcher to open the Preferences topic of the help page in the program
// folder. The strings button stays disabled until an editor callback is set. Pressing it then
// calls the callback with the dialog as the window to open over.
void TestPreferences::helpAndStringsButtons()
{
    DialogFixture f;
    touch(f.folder.filePath(QStringLiteral("horlum.html")));
    f.open();
    f.click(QStringLiteral("HelpButton"));
    QCOMPARE(f.launcher.addresses, QStringList{HelpTopicAddress(f.folder.path(), QStringLiteral("Preferences"))});

    auto* strings = f.control<QPushButton>("PersStringsButton");
    QVERIFY(!strings->isEnabled());
    QWidget* openedOver = nullptr;
    f.dialog->setAdditionalStringsEditor([&](QWidget* over) { openedOver = over; });
    QVERIFY(strings->isEnabled());
    f.click(QStringLiteral("PersStringsButton"));
    QCOMPARE(openedOver, static_cast<QWidget*>(f.dialog.data()));
}

// Every control lies inside its frame and shows its whole caption.
void TestPreferences::controlsFitTheirPlaces()
{
    DialogFixture f;
    f.open();
    QPointer<ClassPicker> picker = ShowClassPicker(f.windows, &f.flags, f.dialog);
    QStringList misfits;
    for (QWidget* window : {static_cast<QWidget*>(f.dialog.data()), static_cast<QWidget*>(picker.data())}) {
        // The design's size at least, grown where the desktop's font needs more.
        const QSize designed = window == f.dialog ? QSize(484, 441) : QSize(246, 126);
        QVERIFY(window->width() >= designed.width() && window->height() >= designed.height());
        for (QWidget* control : window->findChildren<QWidget*>()) {
            if (!control->isVisible() || control->isWindow())
                continue;
            // Each misfit is named by its object name and its caption. All misfits are collected,
            // so one failure lists every one.
            const QString what = QStringLiteral("%1 \"%2\"").arg(control->objectName(), control->property("text").toString());
            if (!control->parentWidget()->rect().contains(control->geometry()))
                misfits.append(what + QStringLiteral(" outside its frame"));
            // A push button's size hint has a minimum width of its own; what counts is its caption.
            int needed = 0;
            if (auto* button = qobject_cast<QPushButton*>(control))
                needed = button->fontMetrics().horizontalAdvance(button->text().remove(QLatin1Char('&'))) + 12;
            else if (qobject_cast<QAbstractButton*>(control) || qobject_cast<QLabel*>(control))
                needed = control->sizeHint().width();
            if (needed > control->width())
                misfits.append(what + QStringLiteral(" needs %1 of %2 pixels").arg(needed).arg(control->width()));
        }
    }
    QVERIFY2(misfits.isEmpty(), qPrintable(misfits.join(QStringLiteral("; "))));
    // The picker was opened separately, so it is deleted here; the fixture deletes the dialog.
    delete picker.data();
}

namespace {

// The tray program, started: the clock runs and the tray is there.
struct StartedProgram : TrayProgramFixture {
    // The fixture supplies the program with fake windows, a fake launcher and a program folder.
    // Starting it runs the clock and shows the tray.
    StartedProgram() { program->start(QString()); }
};

} // namespace

void TestPreferences::openingSuspendsTheClockAndClosingRunsIt_data()
{
    QTest::addColumn<bool>("runningBefore");
    QTest::addColumn<QString>("closeWith");
    QTest::newRow("running, OK") << true << "OKButton";
    QTest::newRow("running, Cancel") << true << "CancelButton";
    QTest::newRow("stopped, Cancel") << false << "CancelButton";
    QTest::newRow("stopped, OK") << false << "OKButton";
}

// While the clock runs, a tick adds text after the title of fake window 7. Opening the preferences
// stops the clock, returns the plain title, shows the stopped icon and tip, and leaves Status
// alone. Closing with OK or Cancel starts the clock again, even if it was stopped before opening,
// and writes StatusEnabled.
void TestPreferences::openingSuspendsTheClockAndClosingRunsIt()
{
    QFETCH(bool, runningBefore);
    QFETCH(QString, closeWith);
    StartedProgram f;
    f.program->engine().tick();
    QVERIFY(f.windows.windows[7].title.startsWith(QStringLiteral("shell   ")));
    if (!runningBefore)
        f.program->toggleClock();
    // Status is written to match the clock's state, so the check after opening shows that opening
    // does not touch it.
    WriteText(Keys::Status, runningBefore ? StatusEnabled : StatusDisabled);

    f.program->trayController()->trayMenuItemChosen(TrayItem::Preferences);
    PreferencesDialog* dialog = f.program->preferences();
    QVERIFY(dialog && dialog->isVisible());
    QVERIFY(!f.program->isClockRunning());
    QCOMPARE(f.windows.windows[7].title, QStringLiteral("shell"));
    QCOMPARE(f.program->trayIcon().image(), TrayIcon::Image::Stopped);
    QCOMPARE(f.program->trayIcon().tip(), QStringLiteral("Horalume - Temporary disabled"));
    QVERIFY(f.program->trayController()->openFlags().isOpen(WindowOpenFlags::frmPrefsOpen));
    QCOMPARE(ReadText(Keys::Status), runningBefore ? StatusEnabled : StatusDisabled); // opening leaves it alone

    QTest::mouseClick(dialog->findChild<QPushButton*>(closeWith), Qt::LeftButton);
    QVERIFY(f.program->isClockRunning());
    QCOMPARE(f.program->trayIcon().image(), TrayIcon::Image::Running);
    QCOMPARE(f.program->trayIcon().tip(), QStringLiteral("Horalume - LeftClick: Stop / RightClick: Menu"));
    QCOMPARE(ReadText(Keys::Status), StatusEnabled);
    QVERIFY(!f.program->trayController()->openFlags().isOpen(WindowOpenFlags::frmPrefsOpen));
    f.program->engine().tick();
    QVERIFY(f.windows.windows[7].title.startsWith(QStringLiteral("shell   ")));
}

// Each OK starts the ticked add-ons again; one that already runs ends itself.
void TestPreferences::everyOkStartsTickedAddOns()
{
    StartedProgram f;
    touch(f.programFolder.filePath(QStringLiteral("HorlumTF")));
    // In round 1 the Twinface box starts unticked and is ticked. In round 2 it starts ticked from
    // the stored setting. Each OK adds one launch of HorlumTF, so the count equals the round.
    for (int round = 1; round <= 2; ++round) {
        f.program->openPreferences();
        PreferencesDialog* dialog = f.program->preferences();
        auto* box = dialog->findChild<QCheckBox*>(QStringLiteral("AddOnTFChecked"));
        QCOMPARE(box->isChecked(), round == 2);
        box->setChecked(true);
        QTest::mouseClick(dialog->findChild<QPushButton*>(QStringLiteral("OKButton")), Qt::LeftButton);
        QCOMPARE(f.launcher.programs.size(), round);
        QCOMPARE(f.launcher.programs.last().path, f.programFolder.filePath(QStringLiteral("HorlumTF")));
        // Deletes the closed dialog before the next round opens a new one.
        settle();
    }
}

// Fake window 5, class XTerm, is under the pointer. The picker shows its class at once. Further
// ticks over the same window do not ask again. Another window, then no window, then window 5 again
// each update the class. The last one picks up the changed class.
void TestPreferences::pickerShowsTheClassUnderThePointer()
{
    DialogFixture f;
    f.windows.windows[5] = {QStringLiteral("XTerm"), QStringLiteral("term"), false};
    f.windows.windows[6] = {QStringLiteral("Horalume"), QStringLiteral("Horalume - Preferences"), false};
    f.windows.underPointer = 5;
    f.open();
    f.click(QStringLiteral("ClassCheckButton"));
    QPointer<ClassPicker> picker = f.dialog->classPicker();
    QVERIFY(picker);
    QVERIFY(f.flags.isOpen(WindowOpenFlags::frmClassOpen));
    QCOMPARE(picker->className(), QStringLiteral("XTerm")); // at once, before the first tick

    // The same window again: its class is not asked for again.
    f.windows.windows[5].className = QStringLiteral("Renamed");
    picker->tick();
    QCOMPARE(picker->className(), QStringLiteral("XTerm"));
    f.windows.underPointer = 6; // one of our own windows
    // QTRY waits, because the new class may show only after the picker's own ticks.
    QTRY_COMPARE(picker->className(), QStringLiteral("Horalume"));
    f.windows.underPointer = 0;
    picker->tick();
    QCOMPARE(picker->className(), QString());
    f.windows.underPointer = 5;
    picker->tick();
    QCOMPARE(picker->className(), QStringLiteral("Renamed"));

    // Neither Escape nor a letter closes the picker. Return copies the class to the clipboard,
    // clears frmClassOpen and deletes the picker, and the preferences stay open and unsaved.
    QTest::keyClick(picker, Qt::Key_Escape);
    QTest::keyClick(picker, Qt::Key_A);
    QVERIFY(picker->isVisible());
    QGuiApplication::clipboard()->clear();
    QTest::keyClick(picker, Qt::Key_Return);
    QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("Renamed"));
    QVERIFY(!f.flags.isOpen(WindowOpenFlags::frmClassOpen));
    settle();
    QVERIFY(picker.isNull());
    QVERIFY(f.dialog->isVisible()); // back in the preferences
    QVERIFY(!QFile::exists(SettingsFilePath(ApplicationName)));
}

// The picker opens at a fixed offset from the preferences and is window-modal. A tray right-click
// while it is open gives no actions and pulls back only the picker. Once the picker has closed,
// the same click pulls back the preferences.
void TestPreferences::pickerSitsOverThePreferencesAndGetsTheTrayCursor()
{
    DialogFixture f;
    f.open();
    f.dialog->move(200, 150);
    f.click(QStringLiteral("ClassCheckButton"));
    ClassPicker* picker = f.dialog->classPicker();
    QCOMPARE(picker->pos(), f.dialog->pos() + QPoint(3, 22)); // 50 and 330 twips
    QCOMPARE(picker->windowModality(), Qt::WindowModal);
    const TrayDecision decision = DecideTrayMessage(TrayMessage::RightButtonUp, f.flags, true);
    QVERIFY(decision.actions.empty());
    QCOMPARE(decision.pullBack, (std::vector<PullBackStep>{{WindowOpenFlags::frmClassOpen, false}}));
    QCOMPARE(f.flags.window(WindowOpenFlags::frmClassOpen), static_cast<QWidget*>(picker));
    picker->close(); // the close box
    QVERIFY(!f.flags.isOpen(WindowOpenFlags::frmClassOpen));
    QCOMPARE(DecideTrayMessage(TrayMessage::RightButtonUp, f.flags, true).pullBack,
             (std::vector<PullBackStep>{{WindowOpenFlags::frmPrefsOpen, true}}));
}

// The desktop string can be a list separated by colons, as in "ubuntu:GNOME". The running
// desktop's own tool wins when both are installed. Other desktops fall back to another tool that
// is found. With no tool installed, the result is empty.
void TestPreferences::regionToolOfTheRunningDesktopFirst_data()
{
    QTest::addColumn<QString>("desktop");
    QTest::addColumn<QStringList>("installed");
    QTest::addColumn<QString>("program");
    QTest::addColumn<QStringList>("arguments");
    const QStringList both{"gnome-control-center", "kcmshell6"};
    QTest::newRow("Plasma") << "KDE" << both << "/usr/bin/kcmshell6" << QStringList{"kcm_regionandlang"};
    QTest::newRow("GNOME in a list") << "ubuntu:GNOME" << both << "/usr/bin/gnome-control-center"
                                     << QStringList{"region"};
    QTest::newRow("other desktop") << "XFCE" << QStringList{"systemsettings"} << "/usr/bin/systemsettings"
                                   << QStringList{"kcm_regionandlang"};
    QTest::newRow("older Plasma") << "KDE" << QStringList{"kcmshell5", "lxqt-config-locale"}
                                  << "/usr/bin/kcmshell5" << QStringList{"kcm_regionandlang"};
    QTest::newRow("LXQt") << "LXQt" << QStringList{"kcmshell5", "lxqt-config-locale"}
                          << "/usr/bin/lxqt-config-locale" << QStringList{};
    QTest::newRow("none installed") << "GNOME" << QStringList{} << "" << QStringList{};
}

void TestPreferences::regionToolOfTheRunningDesktopFirst()
{
    QFETCH(QString, desktop);
    QFETCH(QStringList, installed);
    QFETCH(QString, program);
    QFETCH(QStringList, arguments);
    // The lookup stands in for a search of the path: it answers /usr/bin/<name> for installed
    // names and an empty string otherwise.
    const auto tool = FindRegionSettingsTool(desktop, [&](const QString& name) {
        return installed.contains(name) ? QStringLiteral("/usr/bin/") + name : QString();
    });
    QCOMPARE(tool.has_value(), !program.isEmpty());
    if (tool) {
        QCOMPARE(tool->program, program);
        QCOMPARE(tool->arguments, arguments);
    }
}

// LC_ALL wins over LC_TIME, which wins over LANG, and an empty value counts as unset. With nothing
// set, the name is "C" and no variable is named.
void TestPreferences::timeLocaleInUse_data()
{
    QTest::addColumn<QString>("lcAll");
    QTest::addColumn<QString>("lcTime");
    QTest::addColumn<QString>("lang");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("variable");
    QTest::newRow("LC_TIME") << "" << "de_DE.UTF-8" << "en_US.UTF-8" << "de_DE.UTF-8" << "LC_TIME";
    QTest::newRow("LANG") << "" << "" << "fr_FR.UTF-8" << "fr_FR.UTF-8" << "LANG";
    QTest::newRow("LC_ALL overrides") << "C.UTF-8" << "de_DE.UTF-8" << "fr_FR.UTF-8" << "C.UTF-8" << "LC_ALL";
    QTest::newRow("nothing set") << "" << "" << "" << "C" << "";
}

void TestPreferences::timeLocaleInUse()
{
    QFETCH(QString, lcAll);
    QFETCH(QString, lcTime);
    QFETCH(QString, lang);
    QFETCH(QString, name);
    QFETCH(QString, variable);
    const QMap<QString, QString> environment{{"LC_ALL", lcAll}, {"LC_TIME", lcTime}, {"LANG", lang}};
    const TimeLocale locale =
        TimeLocaleInUse([&](const char* key) { return environment.value(QString::fromLatin1(key)); });
    QCOMPARE(locale.name, name);
    QCOMPARE(locale.variable, variable);
    // The help text must quote the locale's name and show how LC_TIME is set.
    const QString text = RegionSettingsHelpText(locale);
    QVERIFY(text.contains(QLatin1Char('"') + name + QLatin1Char('"')));
    QVERIFY(text.contains(QStringLiteral("LC_TIME=")));
}

void TestPreferences::regionalSettingsButton_data()
{
    QTest::addColumn<bool>("toolInstalled");
    QTest::newRow("GNOME's tool installed") << true;
    QTest::newRow("no tool") << false;
}

// PATH is set to a temporary folder that holds an executable named like GNOME's tool, and the
// desktop is set to GNOME. LC_ALL is empty, so LC_TIME gives the locale. With the tool present,
// the click launches it with "region". Without it, a message names the locale and the variable it
// came from.
void TestPreferences::regionalSettingsButton()
{
    QFETCH(bool, toolInstalled);
    QTemporaryDir bin;
    const QString tool = bin.filePath(QStringLiteral("gnome-control-center"));
    if (toolInstalled) {
        touch(tool);
        QVERIFY(QFile::setPermissions(tool, QFile::ReadOwner | QFile::ExeOwner));
    }
    const QByteArray path = qgetenv("PATH");
    qputenv("PATH", bin.path().toLocal8Bit());
    qputenv("XDG_CURRENT_DESKTOP", "GNOME");
    qputenv("LC_ALL", "");
    qputenv("LC_TIME", "de_DE.UTF-8");
    DialogFixture f;
    f.open();
    f.click(QStringLiteral("RegSettingsButton"));
    // PATH is restored right after the click and before any check. A failing check returns early,
    // so restoring later could leave the temporary PATH in place.
    qputenv("PATH", path);
    auto* message = f.dialog->findChild<QMessageBox*>();
    if (toolInstalled) {
        QCOMPARE(f.launcher.programs.size(), 1);
        QCOMPARE(f.launcher.programs[0].path, tool);
        QCOMPARE(f.launcher.programs[0].arguments, QStringList{QStringLiteral("region")});
        QVERIFY(!message);
    } else {
        QVERIFY(f.launcher.programs.isEmpty());
        QVERIFY(message);
        QCOMPARE(message->windowTitle(), QStringLiteral("Horalume"));
        QVERIFY(message->text().contains(QStringLiteral("\"de_DE.UTF-8\" (from LC_TIME)")));
    }
    QVERIFY(f.dialog->isVisible());
}

QTEST_MAIN(TestPreferences)
#include "test_preferences.moc"
