// The alarm settings dialog on the offscreen platform, against the fakes and a real settings store:
// loading, OK with its checks and its save, the ways to discard, Test, the file buttons, and the dialog as
// the tray opens it.
#include "unit/app/TrayProgramFixture.h"
#include "fakes/UnwritableStore.h"
#include "alarms/ui/AlarmDialog.h"
#include "alarms/run/AlarmService.h"
#include "core/ClockSettings.h"
#include "core/SettingsSchema.h"
#include "core/SettingsStore.h"
#include "fakes/Fakes.h"
#include "unit/alarms/FakePresenter.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QFileDialog>
#include <QGroupBox>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

using namespace horalume;
using AlarmKeys::Field;

namespace {

const QDate Friday(2024, 1, 12);

// Reads the settings file as raw bytes so a test can compare the store before and after an action.
// A file that is missing or cannot be opened gives an empty array, so "no file" and "empty file"
// compare equal.
QByteArray StoreBytes()
{
    QFile file(SettingsFilePath(ApplicationName));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Reads one key from the real store with "<absent>" as the fallback, so a key that was never
// written can be told apart from one that was written empty.
QString Stored(const SettingKey& key)
{
    return ReadSetting(ApplicationName, key.section, key.name, QStringLiteral("<absent>"));
}

// Finds a control by object name anywhere below the dialog. Callers use the result at once, so a
// missing name aborts the whole run through qFatal instead of failing a single check.
template <typename T>
T* Child(QWidget* dialog, const char* name)
{
    T* child = dialog->findChild<T*>(QString::fromLatin1(name));
    if (!child)
        qFatal("no control %s", name);
    return child;
}

// Selects an entry by its text. A text that is not in the list makes findText return -1, which
// leaves the combo box with no current item.
void Choose(QComboBox* list, const QString& entry)
{
    list->setCurrentIndex(list->findText(entry));
}

// The dialog over a service loaded from the store, with every effect recorded in one log.
struct Fixture {
    FakeSound sound;
    FakeLauncher launcher;
    FakeSessionControl session;
    FakeSystemInfo system;
    ClockSettings settings;
    FakePresenter presenter;
    // Created in open rather than with the fixture, so values set on the fakes after construction,
    // such as session.available, are in place when the service loads.
    std::unique_ptr<AlarmService> service;
    QStringList log;    // "message <text>", "warning <text>", "exit <n>", "help", "choose <kind>"
    QString chosenPath; // what the file dialog gives back

    // Held as QPointer so a dialog already deleted by Qt reads back as null in the destructor,
    // where deleting null does nothing.
    QList<QPointer<AlarmDialog>> dialogs;

    ~Fixture()
    {
        // The dialogs hold the service and the fakes: they go first.
        for (const QPointer<AlarmDialog>& dialog : dialogs)
            delete dialog.data();
    }

    // Builds and loads a fresh service, then wires every dialog callback into log. One ordered
    // list then records messages, exit commands, help and file requests, and a test can compare
    // the whole sequence at once.
    AlarmDialog* open(int alarm)
    {
        service = std::make_unique<AlarmService>(sound, launcher, session, system, 1, settings, presenter);
        service->load();
        // The lambdas capture this, so the fixture must outlive the dialog; the destructor deletes
        // the dialogs first for that reason.
        AlarmDialogServices services{
            EntryActions{sound, launcher, service->sessionExit()},
            [this](ExitCommand command) { log << QStringLiteral("exit %1").arg(int(command)); },
            [this] { log << QStringLiteral("help"); },
            [this](QMessageBox::Icon icon, const QString& text) {
                // Warnings and all other icons get different prefixes, so a test can tell a
                // refusal from a plain notice.
                log << (icon == QMessageBox::Warning ? QStringLiteral("warning ") : QStringLiteral("message ")) + text;
            },
            [this](AlarmFileKind kind, const QString&) {
                // Records which kind of file was asked for and returns chosenPath; an empty
                // chosenPath plays the part of a cancelled file dialog.
                log << (kind == AlarmFileKind::Picture ? QStringLiteral("choose picture") : QStringLiteral("choose file"));
                return chosenPath;
            }};
        auto* dialog = new AlarmDialog(*service, alarm, std::move(services));
        dialogs << dialog;
        // Shown without exec, so the call returns at once and visibility checks after OK or Cancel
        // mean something.
        dialog->show();
        return dialog;
    }
};

} // namespace

// Each slot is one Qt Test case; a slot with a _data partner runs once for each row that partner
// adds.
class TestAlarmDialog : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void neverSavedAlarmShowsItsDefaults();
    void okSavesTheAlarmAndTheCheckerUsesIt();
    void editsAreDiscarded_data();
    void editsAreDiscarded();
    void okRefusesMissingFiles_data();
    void okRefusesMissingFiles();
    void okOnAnUnwritableStoreKeepsTheDialog();
    void storedValuesOutsideTheControls();
    void longTextKeptUnlessEdited();
    void exitCommandsWhereNoneAreOffered();
    void testButton_data();
    void testButton();
    void closingStopsTheTestSound_data();
    void closingStopsTheTestSound();
    void chosenFilesKeepTheirCase();
    void fileDialogFilters_data();
    void fileDialogFilters();
    void focusSelectsTheWholeText_data();
    void focusSelectsTheWholeText();
    void trayOpensOneDialogAndShowsTheSavedAlarm();

private:
    // Lives as long as the test object, so files written in testButton_data still exist when
    // testButton runs its rows.
    QTemporaryDir files_;
};

// Runs before every row; removing the settings file gives each case an empty store, which the
// QFile::exists checks after a refused OK rely on.
void TestAlarmDialog::init()
{
    QFile::remove(SettingsFilePath(ApplicationName));
}

// Closes every top-level window and flushes deferred deletes, so no dialog or tray window from one
// case is still around in the next.
void TestAlarmDialog::cleanup()
{
    for (QWidget* window : QApplication::topLevelWidgets())
        window->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

void TestAlarmDialog::neverSavedAlarmShowsItsDefaults()
{
    Fixture f;
    AlarmDialog* d = f.open(3);
    QCOMPARE(d->objectName(), QStringLiteral("frmAlarm"));
    QCOMPARE(d->windowTitle(), QStringLiteral("Horalume - Set Alarm"));
    // 4005 x 3675 twips, grown where the desktop's font needs more room.
    QVERIFY(d->width() >= 267 && d->height() >= 245);
    // Equal minimum and maximum sizes mean the user cannot resize the dialog.
    QCOMPARE(d->minimumSize(), d->maximumSize());
    const QRect ok = Child<QPushButton>(d, "OKButton")->geometry();
    QVERIFY(ok.width() >= 57 && ok.height() >= 22);
    QVERIFY(d->rect().contains(ok));
    QVERIFY(ok.left() < Child<QPushButton>(d, "CancelButton")->geometry().left());
    // Both the group title and the default text carry the alarm number passed to open, here 3.
    QCOMPARE(Child<QGroupBox>(d, "Frame")->title(), QStringLiteral("Alarm (3)"));
    // The hour list runs 00 to 23 and the minute list 00 to 59, giving 24 and 60 entries.
    QCOMPARE(Child<QComboBox>(d, "ClockComboH")->count(), 24);
    QCOMPARE(Child<QComboBox>(d, "ClockComboM")->count(), 60);
    // A default-constructed AlarmDialogValues is compared as a whole, so every field not set here
    // must still hold its default.
    AlarmDialogValues expected;
    expected.hour = QStringLiteral("00");
    expected.minute = QStringLiteral("00");
    expected.text = QStringLiteral("Alarm (3)");
    QCOMPARE(d->values(), expected);
    for (const char* name : {"TextText", "PictureText", "PictureButton", "FileText", "FileButton", "ParameterText",
                             "TestButton"})
        QVERIFY2(Child<QWidget>(d, name)->isEnabled(), name);
    auto* entry = Child<QComboBox>(d, "FileText");
    // The Execute entry offers three items, and the shutdown command comes first.
    QCOMPARE(entry->count(), 3);
    QCOMPARE(entry->itemText(0), QStringLiteral("@ShutDown"));
    // Opening alone must neither show a message nor ask for a file.
    QVERIFY(f.log.isEmpty());
}

void TestAlarmDialog::okSavesTheAlarmAndTheCheckerUsesIt()
{
    Fixture f;
    AlarmDialog* d = f.open(3);
    QSignalSpy edited(f.service.get(), &AlarmService::alarmEdited);
    Choose(Child<QComboBox>(d, "ClockComboH"), QStringLiteral("06"));
    Choose(Child<QComboBox>(d, "ClockComboM"), QStringLiteral("45"));
    // All seven day boxes start checked. These five clicks leave only Check2 and Check6, which the
    // stored days read back as 0,1,0,0,0,1,0.
    for (const char* day : {"Check1", "Check3", "Check4", "Check5", "Check7"})
        Child<QCheckBox>(d, day)->click(); // Monday and Friday stay
    Child<QLineEdit>(d, "TextText")->setText(QStringLiteral(" Tea "));
    // Unlike the text, the parameter is stored trimmed: "  -q " becomes "-q".
    Child<QLineEdit>(d, "ParameterText")->setText(QStringLiteral("  -q "));
    // A real click goes through the button's signal, the same path the user takes, rather than a
    // direct call to ok.
    QTest::mouseClick(Child<QPushButton>(d, "OKButton"), Qt::LeftButton);

    QVERIFY(f.log.isEmpty());
    QVERIFY(!d->isVisible());
    QCOMPARE(d->result(), int(QDialog::Accepted));
    QCOMPARE(Stored(AlarmKeys::Key(Field::TimeH, 3)), QStringLiteral("06"));
    QCOMPARE(Stored(AlarmKeys::Key(Field::TimeM, 3)), QStringLiteral("45"));
    QStringList days;
    // Day keys are numbered 1 to 7, in the same order as Check1 to Check7.
    for (int day = 1; day <= 7; ++day)
        days << Stored(AlarmKeys::DayOn(3, day));
    QCOMPARE(days, (QStringList{"0", "1", "0", "0", "0", "1", "0"}));
    QCOMPARE(Stored(AlarmKeys::Key(Field::Text, 3)), QStringLiteral(" Tea ")); // the text is not trimmed
    QCOMPARE(Stored(AlarmKeys::Key(Field::TextOn, 3)), QStringLiteral("1"));
    QCOMPARE(Stored(AlarmKeys::Key(Field::Picture, 3)), QString());
    QCOMPARE(Stored(AlarmKeys::Key(Field::File, 3)), QString());
    QCOMPARE(Stored(AlarmKeys::Key(Field::FileOn, 3)), QStringLiteral("1"));
    QCOMPARE(Stored(AlarmKeys::Key(Field::Parameter, 3)), QStringLiteral("-q"));
    // Only alarm 3 is written, so the switch of alarm 2 stays absent from the store.
    QCOMPARE(Stored(AlarmKeys::Key(Field::Switch, 3)), QStringLiteral("True"));
    QCOMPARE(Stored(AlarmKeys::Key(Field::Switch, 2)), QStringLiteral("<absent>"));
    // Exactly one alarmEdited signal is emitted, and its argument is the alarm number.
    QCOMPARE(edited.count(), 1);
    QCOMPARE(edited[0][0].toInt(), 3);
    QVERIFY(f.service->switches().isOn(3));
    // The running service gets the new time at once, with seconds added: 06 and 45 become
    // "06:45:00".
    QCOMPARE(f.service->record(3).AlarmTimeText, QStringLiteral("06:45:00"));

    // The checker's next tick goes by the new values: Friday 06:45 fires, Saturday does not.
    f.system.local = QDateTime(Friday, QTime(6, 45, 0, 100));
    // 06:45:00.100 on the Friday matches and fires. The same time on Saturday does not, because
    // Check7 was cleared, so popups holds only 3.
    f.service->tick();
    f.system.local = QDateTime(Friday.addDays(1), QTime(6, 45, 0, 100));
    f.service->tick();
    QCOMPARE(f.presenter.popups(), QVector<int>{3});
}

void TestAlarmDialog::editsAreDiscarded_data()
{
    QTest::addColumn<QString>("how");
    QTest::newRow("Cancel") << "cancel";
    QTest::newRow("Esc") << "escape";
    QTest::newRow("close box") << "close";
}

void TestAlarmDialog::editsAreDiscarded()
{
    QFETCH(QString, how);
    // Written before the fixture exists, so the service loads "Stored" as alarm 2's text.
    WriteText(AlarmKeys::Key(Field::Text, 2), QStringLiteral("Stored"));
    // Taken before the dialog opens, so any change to the file shows up as different bytes.
    const QByteArray before = StoreBytes();
    Fixture f;
    AlarmDialog* d = f.open(2);
    QSignalSpy edited(f.service.get(), &AlarmService::alarmEdited);
    Child<QLineEdit>(d, "TextText")->setText(QStringLiteral("Edited"));
    Choose(Child<QComboBox>(d, "ClockComboH"), QStringLiteral("09"));
    // Each row discards the edits in a different way: the Cancel button, Escape in a field, or
    // closing the window.
    if (how == QLatin1String("cancel"))
        QTest::mouseClick(Child<QPushButton>(d, "CancelButton"), Qt::LeftButton);
    else if (how == QLatin1String("escape"))
        QTest::keyClick(Child<QLineEdit>(d, "TextText"), Qt::Key_Escape);
    else
        d->close();
    QVERIFY(!d->isVisible());
    QCOMPARE(StoreBytes(), before);
    QCOMPARE(f.service->record(2).AlarmText, QStringLiteral("Stored"));
    // The hour change to 09 is thrown away as well, so the time stays at midnight.
    QCOMPARE(f.service->record(2).AlarmTimeText, QStringLiteral("00:00:00"));
    QVERIFY(!f.service->switches().isOn(2));
    QCOMPARE(edited.count(), 0);
}

void TestAlarmDialog::okRefusesMissingFiles_data()
{
    QTest::addColumn<QString>("picture");
    QTest::addColumn<QString>("entry");
    QTest::addColumn<bool>("textOn");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("focus");
    const QString missing = QStringLiteral("/nowhere/Cat.PNG");
    // The path is padded with spaces. The check and the message both use the trimmed path, and the
    // field is left trimmed, as the last line of the test shows.
    QTest::newRow("picture, field enabled") << " " + missing + " " << "" << true
                                            << "warning Non-existing file: " + missing << "PictureText";
    // With the text check off, the picture field is disabled and cannot take focus, so the refusal
    // leaves focus on OK.
    QTest::newRow("picture, field disabled: the focus stays on OK")
        << missing << "" << false << "warning Non-existing file: " + missing << "OKButton";
    QTest::newRow("Execute entry") << "" << "/nowhere/ring.wav" << true
                                   << "warning Non-existing file: /nowhere/ring.wav" << "FileText";
    // A scheme in capitals is not taken as an address, so the entry is checked as a file path.
    QTest::newRow("HTTPS in capitals is no address") << "" << "HTTPS://example.org" << true
                                                     << "warning Non-existing file: HTTPS://example.org" << "FileText";
}

void TestAlarmDialog::okRefusesMissingFiles()
{
    QFETCH(QString, picture);
    QFETCH(QString, entry);
    QFETCH(bool, textOn);
    QFETCH(QString, message);
    QFETCH(QString, focus);
    Fixture f;
    AlarmDialog* d = f.open(1);
    // The window must be active on the offscreen platform for focus changes to happen at all.
    d->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(d));
    Child<QLineEdit>(d, "PictureText")->setText(picture);
    Child<QComboBox>(d, "FileText")->setEditText(entry);
    if (!textOn)
        Child<QCheckBox>(d, "TextChecked")->click();
    // Focus is moved away first. The click then puts it on OK, where it stays unless the refusal
    // moves it to the offending field.
    Child<QComboBox>(d, "ClockComboM")->setFocus();
    QTest::mouseClick(Child<QPushButton>(d, "OKButton"), Qt::LeftButton);
    QCOMPARE(f.log, QStringList{message});
    QVERIFY(d->isVisible());
    // init removed the file, so its absence shows nothing was saved.
    QVERIFY(!QFile::exists(SettingsFilePath(ApplicationName)));
    QVERIFY(!f.service->switches().isOn(1));
    QWidget* focused = d->focusWidget();
    // The combo box's inner line edit has no object name; its parent is FileText.
    if (focused && focused->objectName().isEmpty())
        focused = focused->parentWidget(); // the Execute entry's line edit
    QCOMPARE(focused ? focused->objectName() : QString(), focus);
    QCOMPARE(Child<QLineEdit>(d, "PictureText")->text(), picture.trimmed());
}

void TestAlarmDialog::okOnAnUnwritableStoreKeepsTheDialog()
{
    WriteText(AlarmKeys::Key(Field::Text, 4), QStringLiteral("Old text"));
    const QByteArray before = StoreBytes();
    Fixture f;
    AlarmDialog* d = f.open(4);
    QSignalSpy edited(f.service.get(), &AlarmService::alarmEdited);
    Child<QLineEdit>(d, "TextText")->setText(QStringLiteral("New text"));
    Choose(Child<QComboBox>(d, "ClockComboH"), QStringLiteral("05"));
    {
        // The store stays unwritable only inside these braces; the store becomes writable again
        // when unwritable goes out of scope.
        UnwritableStore unwritable(UnwritableStore::Way::ReadOnlyFolder);
        QVERIFY(unwritable.isActive());
        // ok is called directly, so the save attempt happens without a click.
        d->ok();
        QCOMPARE(f.log.size(), 1);
        QVERIFY2(f.log[0].startsWith(QStringLiteral("warning Alarm (4) could not be saved")), qPrintable(f.log[0]));
        // The warning names the settings file's path as well as the alarm.
        QVERIFY(f.log[0].contains(SettingsFilePath(ApplicationName)));
        QVERIFY(d->isVisible());
        QCOMPARE(Child<QLineEdit>(d, "TextText")->text(), QStringLiteral("New text"));
        // A failed save leaves the running service untouched: neither the text nor the time is
        // applied.
        QCOMPARE(f.service->record(4).AlarmText, QStringLiteral("Old text"));
        QCOMPARE(f.service->record(4).AlarmTimeText, QStringLiteral("00:00:00"));
        QVERIFY(!f.service->switches().isOn(4));
        QCOMPARE(edited.count(), 0);
        QCOMPARE(StoreBytes(), before);
    }
    // Once the store can be written again, the same OK saves.
    d->ok();
    QVERIFY(!d->isVisible());
    QCOMPARE(Stored(AlarmKeys::Key(Field::Text, 4)), QStringLiteral("New text"));
    QCOMPARE(f.service->record(4).AlarmTimeText, QStringLiteral("05:00:00"));
}

// A text longer than a line edit holds shows cut; OK stores it whole unless the user changed it.
void TestAlarmDialog::longTextKeptUnlessEdited()
{
    // This is 40005 characters, more than the 32767 that a QLineEdit holds by default, so the box
    // shows a cut copy.
    const QString longText = QString(40000, QLatin1Char('x')) + QStringLiteral(", end");
    WriteText(AlarmKeys::Key(Field::Text, 2), longText);
    {
        Fixture f;
        AlarmDialog* d = f.open(2);
        // While the box is unedited, values returns the full stored text rather than the cut text
        // in the box.
        QCOMPARE(d->values().text, longText);
        d->ok();
        QCOMPARE(Stored(AlarmKeys::Key(Field::Text, 2)), longText);
    }
    Fixture f;
    AlarmDialog* d = f.open(2);
    auto* box = Child<QLineEdit>(d, "TextText");
    box->setFocus();
    // End then Backspace counts as an edit, so values now returns the box's text: maxLength minus
    // one character, for example 32766.
    QTest::keyClick(box, Qt::Key_End);
    QTest::keyClick(box, Qt::Key_Backspace);
    QCOMPARE(d->values().text, longText.left(box->maxLength() - 1));
}

void TestAlarmDialog::storedValuesOutsideTheControls()
{
    // Stored without padding; the dialog shows it as "07".
    WriteText(AlarmKeys::Key(Field::TimeH, 5), QStringLiteral("7"));
    // There is no minute 75 in the list, so no minute is selected.
    WriteText(AlarmKeys::Key(Field::TimeM, 5), QStringLiteral("75"));
    // A stored 2 is neither 0 nor 1 and loads as a partly checked box.
    WriteText(AlarmKeys::DayOn(5, 3), QStringLiteral("2"));
    WriteText(AlarmKeys::DayOn(5, 4), QStringLiteral("2"));
    Fixture f;
    AlarmDialog* d = f.open(5);
    QCOMPARE(Child<QComboBox>(d, "ClockComboH")->currentText(), QStringLiteral("07"));
    QCOMPARE(Child<QComboBox>(d, "ClockComboM")->currentIndex(), -1);
    // A stored 2 shows grey and stays 2; a click makes a plain box of it.
    QCOMPARE(Child<QCheckBox>(d, "Check3")->checkState(), Qt::PartiallyChecked);
    // From grey, the first click gives Checked and the next gives Unchecked; clicking never
    // returns the box to grey.
    Child<QCheckBox>(d, "Check4")->click();
    QCOMPARE(Child<QCheckBox>(d, "Check4")->checkState(), Qt::Checked);
    Child<QCheckBox>(d, "Check4")->click();
    QCOMPARE(Child<QCheckBox>(d, "Check4")->checkState(), Qt::Unchecked);
    // OK asks for the minute instead of closing with nothing saved.
    d->ok();
    QCOMPARE(f.log, QStringList{"message Please choose the hour and the minute of the alarm."});
    QVERIFY(d->isVisible());
    QCOMPARE(d->focusWidget(), Child<QWidget>(d, "ClockComboM"));
    Choose(Child<QComboBox>(d, "ClockComboM"), QStringLiteral("15"));
    d->ok();
    QVERIFY(!d->isVisible());
    // The hour is saved in its padded form, "07" rather than "7".
    QCOMPARE(Stored(AlarmKeys::Key(Field::TimeH, 5)), QStringLiteral("07"));
    // Check3 was never clicked and keeps its 2; Check4 was clicked twice and is saved as 0.
    QCOMPARE(Stored(AlarmKeys::DayOn(5, 3)), QStringLiteral("2"));
    QCOMPARE(Stored(AlarmKeys::DayOn(5, 4)), QStringLiteral("0"));
    QCOMPARE(f.service->record(5).AlarmTimeText, QStringLiteral("07:15:00"));
}

void TestAlarmDialog::exitCommandsWhereNoneAreOffered()
{
    // There are two wordings: one for a command that was loaded or typed, one for a command picked
    // from the list.
    const QString typed = QStringLiteral("message The @ShutDown, @ReBoot and @LogOff options are only available when "
                                         "the session manager can be reached.");
    const QString listed =
        QStringLiteral("message These items are only available when the session manager can be reached.");
    WriteText(AlarmKeys::Key(Field::File, 2), QStringLiteral("@LogOff"));
    Fixture f;
    f.session.available = false;
    AlarmDialog* d = f.open(2);
    auto* entry = Child<QComboBox>(d, "FileText");
    QCOMPARE(entry->currentText(), QString()); // cleared while loading
    QTRY_COMPARE(f.log, QStringList{typed});   // and said once the dialog is on screen

    // Chosen from the list.
    d->activateWindow();
    // The window must be active before keyboard input reaches the combo box.
    QVERIFY(QTest::qWaitForWindowActive(d));
    entry->setFocus();
    // Down arrow picks a list item, one of the exit commands; the dialog refuses it and empties
    // the entry.
    QTest::keyClick(entry, Qt::Key_Down);
    QTRY_COMPARE(f.log.last(), listed);
    QCOMPARE(entry->currentText(), QString());
    // Typed.
    QTest::keyClicks(entry->lineEdit(), QStringLiteral("@ReBoot"));
    QCOMPARE(f.log.last(), typed);
    QCOMPARE(entry->currentText(), QString());
    // The three messages are one from loading, one from the list and one from typing.
    QCOMPARE(f.log.size(), 3);

    d->ok();
    // The cleared entry is what OK saves, so the stored @LogOff is gone.
    QCOMPARE(Stored(AlarmKeys::Key(Field::File, 2)), QString());

    // Where the session manager answers, the entry stays.
    WriteText(AlarmKeys::Key(Field::File, 2), QStringLiteral("@LogOff"));
    // A second fixture whose fake session keeps its default availability, against the same store.
    Fixture offered;
    AlarmDialog* other = offered.open(2);
    // Lets any message queued for after showing run, so an empty log means none was queued.
    QCoreApplication::processEvents();
    QCOMPARE(Child<QComboBox>(other, "FileText")->currentText(), QStringLiteral("@LogOff"));
    QVERIFY(offered.log.isEmpty());
}

void TestAlarmDialog::testButton_data()
{
    QFile wave(files_.filePath(QStringLiteral("bell.wav")));
    QVERIFY(wave.open(QIODevice::WriteOnly));
    // Only a few bytes are written: the file has to exist, and the fake sound does the playing.
    wave.write("RIFF");
    wave.close();
    const QString bell = wave.fileName();
    const QString missing = files_.filePath(QStringLiteral("missing.wav"));
    QTest::addColumn<QString>("entry");
    QTest::addColumn<QStringList>("effects");
    QTest::addColumn<bool>("stillOpen");
    // An entry of spaces trims to nothing, and Test then has no effect at all.
    QTest::newRow("empty: nothing") << "  " << QStringList{} << true;
    // The leading space is trimmed before the file is played.
    QTest::newRow("wave file plays") << " " + bell << QStringList{"played " + bell} << true;
    QTest::newRow("missing file: a message, no beep")
        << missing << QStringList{"warning Non-existing file: " + missing} << true;
    // The trailing space is trimmed before the address is handed to the launcher.
    QTest::newRow("address") << "mailto:me@example.org " << QStringList{"address mailto:me@example.org"} << true;
    QTest::newRow("secure web address") << "https://example.org/" << QStringList{"address https://example.org/"} << true;
    // The exit command is logged as the integer value of its ExitCommand.
    QTest::newRow("exit command after the dialog closed") << "@ReBoot" << QStringList{"exit 2"} << false;
}

void TestAlarmDialog::testButton()
{
    QFETCH(QString, entry);
    QFETCH(QStringList, effects);
    QFETCH(bool, stillOpen);
    Fixture f;
    AlarmDialog* d = f.open(1);
    Child<QComboBox>(d, "FileText")->setEditText(entry);
    QStringList seen;
    // Logging "closed" on finished lets the test check that the dialog closes before the exit
    // command is issued.
    connect(d, &QDialog::finished, d, [&f] { f.log << QStringLiteral("closed"); });
    QTest::mouseClick(Child<QPushButton>(d, "TestButton"), Qt::LeftButton);
    // Sounds, addresses and the log are merged in that order; each row expects at most one kind of
    // effect.
    for (const QString& path : f.sound.played)
        seen << QStringLiteral("played ") + path;
    for (const QString& address : f.launcher.addresses)
        seen << QStringLiteral("address ") + address;
    seen << f.log;
    if (!stillOpen) {
        // The dialog went first, then the command.
        QCOMPARE(f.log, (QStringList{"closed", effects.constFirst()}));
        seen.removeAll(QStringLiteral("closed"));
    }
    QCOMPARE(seen, effects);
    // Not even a missing file makes a beep.
    QCOMPARE(f.sound.beeps, 0);
    QCOMPARE(d->isVisible(), stillOpen);
    // Test leaves the entry trimmed.
    QCOMPARE(Child<QComboBox>(d, "FileText")->currentText(), entry.trimmed());
    QVERIFY(!QFile::exists(SettingsFilePath(ApplicationName))); // Test saves nothing
}

void TestAlarmDialog::closingStopsTheTestSound_data()
{
    QTest::addColumn<QString>("how");
    QTest::newRow("OK") << "OK";
    QTest::newRow("Cancel") << "Cancel";
    QTest::newRow("Esc") << "Esc";
    QTest::newRow("close box") << "close";
}

void TestAlarmDialog::closingStopsTheTestSound()
{
    QFETCH(QString, how);
    // The extension is in capitals, and the file still plays as a sound.
    QFile wave(files_.filePath(QStringLiteral("Long.WAV")));
    QVERIFY(wave.open(QIODevice::WriteOnly));
    wave.write("RIFF");
    wave.close();
    Fixture f;
    // Held as QPointer because closing may delete the dialog, which the check after closing allows
    // for.
    QPointer<AlarmDialog> d = f.open(1);
    d->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(d));
    Child<QComboBox>(d, "FileText")->setEditText(wave.fileName());
    auto* test = Child<QPushButton>(d, "TestButton");
    // Test returns at once with the sound playing; pressed again, the first sound makes way.
    QTest::mouseClick(test, Qt::LeftButton);
    QCOMPARE(f.sound.played, QStringList{wave.fileName()});
    QVERIFY(f.sound.isPlaying(1));
    QVERIFY(d->isVisible());
    QTest::mouseClick(test, Qt::LeftButton);
    // The second Test stops sound 1 before starting sound 2.
    QCOMPARE(f.sound.stopped, QVector<SoundId>{1});
    QVERIFY(f.sound.isPlaying(2));
    if (how == QLatin1String("OK"))
        QTest::mouseClick(Child<QPushButton>(d, "OKButton"), Qt::LeftButton);
    else if (how == QLatin1String("Cancel"))
        QTest::mouseClick(Child<QPushButton>(d, "CancelButton"), Qt::LeftButton);
    else if (how == QLatin1String("Esc"))
        QTest::keyClick(d, Qt::Key_Escape);
    else
        d->close();
    QVERIFY(!d || !d->isVisible());
    // Every way of closing, OK included, stops the sound that is still playing.
    QCOMPARE(f.sound.stopped, (QVector<SoundId>{1, 2}));
}

void TestAlarmDialog::chosenFilesKeepTheirCase()
{
    Fixture f;
    AlarmDialog* d = f.open(1);
    f.chosenPath = QStringLiteral("/home/Me/Sounds/Ring.WAV");
    QTest::mouseClick(Child<QPushButton>(d, "FileButton"), Qt::LeftButton);
    // The chosen path is put in unchanged, capitals included.
    QCOMPARE(Child<QComboBox>(d, "FileText")->currentText(), f.chosenPath);
    f.chosenPath = QStringLiteral("/home/Me/Pictures/Cat.PNG");
    QTest::mouseClick(Child<QPushButton>(d, "PictureButton"), Qt::LeftButton);
    QCOMPARE(Child<QLineEdit>(d, "PictureText")->text(), f.chosenPath);
    f.chosenPath.clear(); // cancelled: the field keeps its text
    QTest::mouseClick(Child<QPushButton>(d, "PictureButton"), Qt::LeftButton);
    QCOMPARE(Child<QLineEdit>(d, "PictureText")->text(), QStringLiteral("/home/Me/Pictures/Cat.PNG"));
    // The log records every request, including the one that was cancelled.
    QCOMPARE(f.log, (QStringList{"choose file", "choose picture", "choose picture"}));
}

void TestAlarmDialog::fileDialogFilters_data()
{
    QTest::addColumn<int>("filter");
    QTest::addColumn<QStringList>("listed");
    // The folder is listed under every filter. The expected names are sorted because shown sorts
    // its result.
    QTest::newRow("All Files") << 0 << QStringList{"Bell.WAV", "folder", "notes.txt", "ring.wav", "run", "tune.FLAC", "tune.ogg"};
    QTest::newRow("Programs: executable files") << 1 << QStringList{"folder", "run"};
    // The sound filter matches extensions in any case, so Bell.WAV and tune.FLAC are listed.
    QTest::newRow("Sound Files in any case") << 2 << QStringList{"Bell.WAV", "folder", "ring.wav", "tune.FLAC", "tune.ogg"};
}

void TestAlarmDialog::fileDialogFilters()
{
    QFETCH(int, filter);
    QFETCH(QStringList, listed);
    QTemporaryDir folder;
    for (const char* name : {"notes.txt", "run", "ring.wav", "Bell.WAV", "tune.FLAC", "tune.ogg"}) {
        QFile file(folder.filePath(QString::fromLatin1(name)));
        QVERIFY(file.open(QIODevice::WriteOnly));
    }
    // Only run is made executable, so under Programs it is the one file listed besides the folder.
    QVERIFY(QFile::setPermissions(folder.filePath(QStringLiteral("run")), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
    QVERIFY(QDir(folder.path()).mkdir(QStringLiteral("folder")));

    QFileDialog dialog;
    // The kind selects the title and filters, the given path's folder becomes the starting
    // directory, and the extensions make up the sound filter.
    SetUpAlarmFileDialog(dialog, AlarmFileKind::Execute, folder.filePath(QStringLiteral("notes.txt")),
                         {QStringLiteral("wav"), QStringLiteral("flac"), QStringLiteral("ogg")});
    QCOMPARE(dialog.windowTitle(), QStringLiteral("Horalume - Choose the File to Execute"));
    QCOMPARE(dialog.directory().absolutePath(), QDir(folder.path()).absolutePath());
    dialog.show();
    // Found by the object names of the file dialog's own widgets; QVERIFY fails the row if they
    // are not there.
    auto* types = dialog.findChild<QComboBox*>(QStringLiteral("fileTypeCombo"));
    QVERIFY(types);
    QCOMPARE(types->count(), 3);
    QCOMPARE(types->itemText(1), QStringLiteral("Programs")); // the patterns are not shown
    for (int i = 0; i < filter; ++i)
        QTest::keyClick(types, Qt::Key_Down); // the user's choice
    auto* view = dialog.findChild<QListView*>(QStringLiteral("listView"));
    QVERIFY(view);
    auto shown = [view] {
        QStringList names;
        const QModelIndex root = view->rootIndex();
        for (int row = 0; row < view->model()->rowCount(root); ++row) {
            const QModelIndex index = view->model()->index(row, 0, root);
            // Rows the filter rejects may stay in the model, greyed out, so only enabled rows
            // count as listed.
            if (index.flags() & Qt::ItemIsEnabled)
                names << index.data().toString();
        }
        names.sort();
        return names;
    };
    // QTRY because the directory listing fills in after the dialog is shown.
    QTRY_COMPARE(shown(), listed);
}

void TestAlarmDialog::focusSelectsTheWholeText_data()
{
    QTest::addColumn<QString>("field");
    QTest::newRow("TextText") << "TextText";
    QTest::newRow("PictureText") << "PictureText";
    QTest::newRow("FileText") << "FileText";
    QTest::newRow("ParameterText") << "ParameterText";
}

void TestAlarmDialog::focusSelectsTheWholeText()
{
    QFETCH(QString, field);
    Fixture f;
    AlarmDialog* d = f.open(1);
    d->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(d));
    QWidget* control = Child<QWidget>(d, field.toLatin1().constData());
    auto* edit = qobject_cast<QLineEdit*>(control);
    if (!edit)
        edit = static_cast<QComboBox*>(control)->lineEdit();
    edit->setText(QStringLiteral("some text here"));
    // The cursor is set inside the text with nothing selected.
    edit->setCursorPosition(3);
    // Focus goes elsewhere first, so the click brings focus back into the field.
    Child<QComboBox>(d, "ClockComboH")->setFocus();
    // On its own, a click near the left edge would only place the cursor. A full selection
    // therefore shows that gaining focus selects all the text.
    QTest::mouseClick(edit, Qt::LeftButton, {}, QPoint(4, edit->height() / 2));
    QTRY_COMPARE(edit->selectedText(), QStringLiteral("some text here"));
}

void TestAlarmDialog::trayOpensOneDialogAndShowsTheSavedAlarm()
{
    // Stored before the tray starts, so alarm 3 opens with an exit command in its entry.
    WriteText(AlarmKeys::Key(Field::File, 3), QStringLiteral("@ReBoot"));
    TrayProgramFixture f;
    // An empty help page in the program folder; Help opens its address with the AlarmSettings
    // anchor.
    QFile page(f.programFolder.filePath(QStringLiteral("horlum.html")));
    QVERIFY(page.open(QIODevice::WriteOnly));
    page.close();
    TrayProgram& program = *f.program;
    program.start(QString());
    TrayController& tray = *program.trayController();

    // Choosing alarm 3's caption item from the tray menu opens the dialog for that alarm.
    tray.trayMenuItemChosen(AlarmCaptionItem(3));
    QPointer<AlarmDialog> d = program.alarmDialog();
    QVERIFY(d && d->isVisible());
    QCOMPARE(d->alarm(), 3);
    QVERIFY(tray.openFlags().isOpen(WindowOpenFlags::frmAlarmOpen));
    // While it is open the tray only brings the cursor to it, and no second dialog opens.
    const TrayDecision decision = DecideTrayMessage(TrayMessage::RightButtonUp, tray.openFlags(), true);
    QVERIFY(decision.actions.empty());
    QCOMPARE(decision.pullBack, (std::vector<PullBackStep>{{WindowOpenFlags::frmAlarmOpen, true}}));
    // Choosing another alarm while the dialog is open keeps the same dialog, still on alarm 3.
    tray.trayMenuItemChosen(AlarmCaptionItem(1));
    QCOMPARE(program.alarmDialog(), d.data());
    QCOMPARE(d->alarm(), 3);

    QTest::mouseClick(Child<QPushButton>(d, "HelpButton"), Qt::LeftButton);
    QCOMPARE(f.launcher.addresses.size(), 1);
    QVERIFY2(f.launcher.addresses[0].endsWith(QStringLiteral("/horlum.html#AlarmSettings")), qPrintable(f.launcher.addresses[0]));

    Choose(Child<QComboBox>(d, "ClockComboH"), QStringLiteral("08"));
    Choose(Child<QComboBox>(d, "ClockComboM"), QStringLiteral("15"));
    // Clearing Check1, the first day box, leaves the six letters shown after the time, seven
    // spaces after it.
    Child<QCheckBox>(d, "Check1")->click();
    QTest::mouseClick(Child<QPushButton>(d, "OKButton"), Qt::LeftButton);
    QVERIFY(!d || !d->isVisible());
    QVERIFY(!tray.openFlags().isOpen(WindowOpenFlags::frmAlarmOpen));
    QCOMPARE(tray.trayMenu().item(AlarmCaptionItem(3))->text(),
             QStringLiteral("08:15:00") + QString(7, QLatin1Char(' ')) + QStringLiteral("M T W T F S"));
    // OK switched alarm 3 on, so its menu item is checked; alarm 1 was never saved and stays
    // unchecked.
    QVERIFY(tray.trayMenu().isAlarmChecked(3));
    QVERIFY(!tray.trayMenu().isAlarmChecked(1));

    // Test with an exit command ends the program through the tray's own exit command, once the session
    // manager agrees. The dialog that just closed is not deleted yet: it does not keep a new one from
    // opening.
    tray.trayMenuItemChosen(AlarmCaptionItem(3));
    // The new dialog differs from the one that was closed and is visible.
    QVERIFY(program.alarmDialog() && program.alarmDialog() != d.data() && program.alarmDialog()->isVisible());
    QCOMPARE(Child<QComboBox>(program.alarmDialog(), "FileText")->currentText(), QStringLiteral("@ReBoot"));
    QTest::mouseClick(Child<QPushButton>(program.alarmDialog(), "TestButton"), Qt::LeftButton);
    // The session fake records the request, and the program keeps running until the fake answers.
    QCOMPARE(f.session.calls, QStringList{"reboot"});
    QVERIFY(!program.hasEnded());
    QVERIFY(f.session.answer(true));
    // QTRY because the program may end only after the answer's effects pass through the event
    // loop.
    QTRY_VERIFY(program.hasEnded());
}

// Creates the application and runs each slot in turn; the moc include is needed because the
// Q_OBJECT class is declared in this .cpp file.
QTEST_MAIN(TestAlarmDialog)
#include "test_alarmdialog.moc"
