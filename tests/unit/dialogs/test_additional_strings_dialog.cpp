// The additional-strings dialog: its boxes and keys, and what OK, Clear All and Cancel do to the file.

#include "core/AdditionalStrings.h"
#include "core/SettingsSchema.h"
#include "core/SettingsStore.h"
#include "dialogs/AdditionalStringsDialog.h"
#include "ui/DialogTwips.h"
#include "ui/WindowPlacement.h"
#include "ui/WindowOpenFlags.h"
#include "unit/FileBytes.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QTemporaryDir>
#include <QtTest>

using namespace horalume;

namespace {

// What a message box showed before it was answered.
struct MessageSeen {
    // Set only once a visible QMessageBox was found; if it stays false, no box appeared within the
    // timer's life.
    bool shown = false;
    QString title;
    QString text;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QMessageBox::StandardButton defaultButton = QMessageBox::NoButton;
};

// Answers the next message box the program shows with `answer` and records it. The box runs its own
// event loop, in which the timer looks for it.
void AnswerNextMessage(QMessageBox::StandardButton answer, MessageSeen& seen)
{
    auto* timer = new QTimer;
    QObject::connect(timer, &QTimer::timeout, [timer, answer, &seen] {
        for (QWidget* window : QApplication::topLevelWidgets()) {
            auto* box = qobject_cast<QMessageBox*>(window);
            if (!box || !box->isVisible())
                continue;
            seen.shown = true;
            seen.title = box->windowTitle();
            seen.text = box->text();
            seen.icon = box->icon();
            // The default button is mapped back to its StandardButton, so the test can compare it
            // with QMessageBox::No or another standard button.
            seen.defaultButton = box->defaultButton() ? box->standardButton(box->defaultButton()) : QMessageBox::NoButton;
            // The box must offer the requested answer: button(answer) is dereferenced without a
            // check.
            box->button(answer)->click();
            // Once the box is answered, polling stops, so a later box is not answered by the same
            // timer.
            timer->deleteLater();
            return;
        }
    });
    // The box is looked for every 10 ms; `seen` is captured by reference and must outlive the
    // timer.
    timer->start(10);
    QTimer::singleShot(5000, timer, &QObject::deleteLater); // a box that never comes fails the test
}

// Each test gets its own temporary folder, removed with the Fixture, and a strings file path
// inside it that need not exist yet.
struct Fixture {
    QTemporaryDir folder;
    QString path = folder.filePath(QStringLiteral("_strings.txt"));
    WindowOpenFlags flags;
    // Counts the calls to the callback given to the dialog; the tests expect it only after a
    // successful OK.
    int savedCalls = 0;

    std::unique_ptr<AdditionalStringsDialog> open()
    {
        // The dialog takes the file path, the shared open-window flags, and the callback that runs
        // after it saves.
        auto dialog = std::make_unique<AdditionalStringsDialog>(path, &flags, [this] { ++savedCalls; });
        dialog->show();
        return dialog;
    }
};

// Focusing and selecting all first makes the typed text replace whatever the box held.
void Type(QLineEdit* box, const QString& text)
{
    box->setFocus();
    box->selectAll();
    // Key events that carry their text, so letters beyond ASCII are typed too.
    for (const QChar c : text)
        QTest::sendKeyEvent(QTest::Click, box, Qt::Key_unknown, QString(c), Qt::NoModifier);
}

} // namespace

class TestAdditionalStringsDialog : public QObject {
    Q_OBJECT
private slots:
    // The settings file is removed before every test, so a key the dialog did not write reads back
    // as the default ("absent").
    void init() { QFile::remove(SettingsFilePath(ApplicationName)); }
    void looksAsDescribed();
    void boxesShowTheFileWithoutPrefix();
    void enterMovesOnAndFocusSelects();
    void okWritesTheFileAndTheLength();
    void clearAllAndOkDeletesTheFile();
    void cancelWritesNothing();
    void readOnlyFileAsksFirst_data();
    void readOnlyFileAsksFirst();
    void failedSaveKeepsTheDialogAndItsEdits();
    void entryPointIsModalOverItsParent();
};

void TestAdditionalStringsDialog::looksAsDescribed()
{
    Fixture f;
    auto dialog = f.open();
    QCOMPARE(dialog->objectName(), QStringLiteral("frmPers"));
    QCOMPARE(dialog->windowTitle(), QStringLiteral("Horalume - Additional Strings"));
    // The minimum size is given in twips, converted by Twips(); equal minimum and maximum sizes
    // make the dialog a fixed size.
    QVERIFY(dialog->width() >= Twips(4005) && dialog->height() >= Twips(3990));
    QCOMPARE(dialog->minimumSize(), dialog->maximumSize());
    QVERIFY(!(dialog->windowFlags() & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint)));
    for (int i = 1; i <= 10; ++i) {
        QLineEdit* box = dialog->TxtString(i);
        QCOMPARE(box->objectName(), QStringLiteral("TxtString%1").arg(i));
        auto* label = qobject_cast<QLabel*>(dialog->findChild<QLabel*>(QStringLiteral("Label%1").arg(i)));
        // Labels number the boxes with two digits, so box 1 reads "String 01:" and box 10 reads
        // "String 10:".
        QCOMPARE(label->text(), QStringLiteral("String %1:").arg(i, 2, 10, QLatin1Char('0')));
        QCOMPARE(label->palette().color(QPalette::WindowText), QColor(0, 0, 192));
        QVERIFY(dialog->rect().contains(box->mapTo(dialog.get(), box->rect().bottomRight())));
    }
    const QStringList buttons{"ClearAllButton", "OKButton", "CancelButton"};
    const QStringList captions{"Clear &All", "&OK", "&Cancel"};
    for (int i = 0; i < buttons.size(); ++i) {
        auto* button = dialog->findChild<QPushButton*>(buttons.at(i));
        QCOMPARE(button->text(), captions.at(i));
        // No button is the default, which is why Enter in a box moves focus instead of pressing
        // OK.
        QVERIFY(!button->isDefault());
        QVERIFY(dialog->rect().contains(button->geometry()));
    }
    // Showing the dialog records it under frmPersOpen, and the flag points at this very dialog.
    QVERIFY(f.flags.isOpen(WindowOpenFlags::frmPersOpen));
    QCOMPARE(f.flags.window(WindowOpenFlags::frmPersOpen), dialog.get());
    // Esc is Cancel; closing clears the flag.
    QTest::keyClick(dialog->TxtString(1), Qt::Key_Escape);
    QCOMPARE(dialog->result(), int(QDialog::Rejected));
    QVERIFY(!dialog->isVisible());
    QVERIFY(!f.flags.isOpen(WindowOpenFlags::frmPersOpen));
}

void TestAdditionalStringsDialog::boxesShowTheFileWithoutPrefix()
{
    Fixture f;
    // The first three characters of each line are dropped, whatever they are: "ab" gives "" and
    // "xyzhello" gives "hello". A bare LF also ends a line, and boxes with no line stay empty.
    QVERIFY(WriteBytes(f.path, " - abc\r\nab\r\n - Gr\xC3\xBC\xC3\x9F" "e\nxyzhello"));
    auto dialog = f.open();
    QCOMPARE(dialog->texts(), (QStringList{"abc", "", QStringLiteral("Gr\u00FC\u00DFe"), "hello", "", "", "", "", "", ""}));
}

void TestAdditionalStringsDialog::enterMovesOnAndFocusSelects()
{
    Fixture f;
    QVERIFY(WriteBytes(f.path, " - one\r\n - two\r\n"));
    auto dialog = f.open();
    QApplication::setActiveWindow(dialog.get());
    QLineEdit* first = dialog->TxtString(1);
    first->setFocus();
    // QTRY waits, because the selection on focus may arrive through a later event.
    QTRY_COMPARE(first->selectedText(), QStringLiteral("one"));
    // Typing replaces the selected text; Enter goes to the next box, which selects its own text.
    QTest::keyClicks(first, QStringLiteral("uno"));
    QTest::keyClick(first, Qt::Key_Return);
    QCOMPARE(first->text(), QStringLiteral("uno"));
    QCOMPARE(QApplication::focusWidget(), dialog->TxtString(2));
    QTRY_COMPARE(dialog->TxtString(2)->selectedText(), QStringLiteral("two"));
    QVERIFY(dialog->isVisible()); // Enter pressed no button

    dialog->TxtString(10)->setFocus();
    QTest::keyClick(dialog->TxtString(10), Qt::Key_Enter);
    auto* ok = dialog->findChild<QPushButton*>("OKButton");
    QCOMPARE(QApplication::focusWidget(), ok);
    QVERIFY(dialog->isVisible());
    // Enter on the last box only focused OK: nothing was written and the callback was not called.
    QCOMPARE(ReadBytes(f.path), QByteArray(" - one\r\n - two\r\n"));
    QCOMPARE(f.savedCalls, 0);
    // Enter on the button that has the focus presses it.
    QTest::keyClick(ok, Qt::Key_Return);
    QCOMPARE(dialog->result(), int(QDialog::Accepted));
    // Only the first two lines are compared; the remaining eight empty lines follow.
    QCOMPARE(ReadBytes(f.path).left(16), QByteArray(" - uno\r\n - two\r\n"));
}

void TestAdditionalStringsDialog::okWritesTheFileAndTheLength()
{
    Fixture f;
    auto dialog = f.open();
    Type(dialog->TxtString(1), QStringLiteral("abc"));
    Type(dialog->TxtString(3), QStringLiteral("Grüße"));
    QTest::mouseClick(dialog->findChild<QPushButton*>("OKButton"), Qt::LeftButton);
    QCOMPARE(dialog->result(), int(QDialog::Accepted));
    QCOMPARE(f.savedCalls, 1);
    // Every one of the ten boxes is written as " - " plus its text plus CRLF, so empty boxes give
    // " - \r\n" and the text is stored as UTF-8.
    QCOMPARE(ReadBytes(f.path), QByteArray(" - abc\r\n - \r\n - Gr\xC3\xBC\xC3\x9F" "e\r\n - \r\n - \r\n - \r\n - \r\n - \r\n - \r\n - \r\n"));
    // The stored length is the longest text in characters: "Grüße" counts 5, though it is 7 bytes,
    // and "abc" counts 3.
    QCOMPARE(ReadText(Keys::PersStrgLength), QStringLiteral("5"));
    QVERIFY(!f.flags.isOpen(WindowOpenFlags::frmPersOpen));
}

void TestAdditionalStringsDialog::clearAllAndOkDeletesTheFile()
{
    Fixture f;
    QVERIFY(WriteBytes(f.path, " - abc\r\n - hello\r\n"));
    // The length is preset, so the test shows that OK on all-empty boxes resets it to 0 instead of
    // leaving it.
    WriteInteger(Keys::PersStrgLength, 5);
    auto dialog = f.open();
    QTest::mouseClick(dialog->findChild<QPushButton*>("ClearAllButton"), Qt::LeftButton);
    QCOMPARE(dialog->texts(), QStringList(10, QString()));
    QVERIFY(QFile::exists(f.path)); // untouched until OK
    QTest::mouseClick(dialog->findChild<QPushButton*>("OKButton"), Qt::LeftButton);
    QVERIFY(!QFile::exists(f.path));
    QCOMPARE(ReadText(Keys::PersStrgLength), QStringLiteral("0"));
    QCOMPARE(f.savedCalls, 1);
    QCOMPARE(dialog->result(), int(QDialog::Accepted));
}

void TestAdditionalStringsDialog::cancelWritesNothing()
{
    Fixture f;
    const QByteArray old(" - abc\r\n");
    QVERIFY(WriteBytes(f.path, old));
    auto dialog = f.open();
    Type(dialog->TxtString(1), QStringLiteral("changed"));
    QTest::mouseClick(dialog->findChild<QPushButton*>("CancelButton"), Qt::LeftButton);
    QCOMPARE(dialog->result(), int(QDialog::Rejected));
    QCOMPARE(ReadBytes(f.path), old);
    // The key keeps its "absent" default, which shows Cancel did not write the length either.
    QCOMPARE(ReadSetting(ApplicationName, Sections::Settings, Keys::PersStrgLength.name, QStringLiteral("absent")),
             QStringLiteral("absent"));
    QCOMPARE(f.savedCalls, 0);
}

void TestAdditionalStringsDialog::readOnlyFileAsksFirst_data()
{
    QTest::addColumn<bool>("yes");
    QTest::newRow("No keeps everything") << false;
    QTest::newRow("Yes writes") << true;
}

void TestAdditionalStringsDialog::readOnlyFileAsksFirst()
{
    QFETCH(bool, yes);
    Fixture f;
    const QByteArray old(" - abc\r\n");
    QVERIFY(WriteBytes(f.path, old));
    // Only read permissions are left, so StringsFileIsReadOnly reports true and OK has to ask
    // first.
    QVERIFY(QFile::setPermissions(f.path, QFileDevice::ReadOwner | QFileDevice::ReadGroup));
    auto dialog = f.open();
    Type(dialog->TxtString(2), QStringLiteral("edited"));

    MessageSeen seen;
    // The answer must be armed before the click, because the message box blocks inside mouseClick
    // until it is answered.
    AnswerNextMessage(yes ? QMessageBox::Yes : QMessageBox::No, seen);
    QTest::mouseClick(dialog->findChild<QPushButton*>("OKButton"), Qt::LeftButton);
    QVERIFY(seen.shown);
    QCOMPARE(seen.title, QStringLiteral("Horalume"));
    QCOMPARE(seen.text, QStringLiteral("The file is read-only (its write permission is turned off):\n\"%1\".\n\n"
                                       "Are you sure that you want to change this file?").arg(f.path));
    QCOMPARE(seen.icon, QMessageBox::Question);
    // No is the default, so Enter on the box keeps the file as it is.
    QCOMPARE(seen.defaultButton, QMessageBox::No);

    if (yes) {
        QCOMPARE(dialog->result(), int(QDialog::Accepted));
        QCOMPARE(ReadBytes(f.path).left(18), QByteArray(" - abc\r\n - edited\r"));
        // Answering Yes turns the write permission back on before the file is written; "edited"
        // makes the length 6.
        QVERIFY(!StringsFileIsReadOnly(f.path));
        QCOMPARE(ReadText(Keys::PersStrgLength), QStringLiteral("6"));
        QCOMPARE(f.savedCalls, 1);
    } else {
        // No leaves the dialog open with the edit still in its box; the file, its permission and
        // the length stay as they were.
        QVERIFY(dialog->isVisible());
        QCOMPARE(dialog->TxtString(2)->text(), QStringLiteral("edited"));
        QCOMPARE(ReadBytes(f.path), old);
        QVERIFY(StringsFileIsReadOnly(f.path));
        QCOMPARE(ReadSetting(ApplicationName, Sections::Settings, Keys::PersStrgLength.name, QStringLiteral("absent")),
                 QStringLiteral("absent"));
        QCOMPARE(f.savedCalls, 0);
    }
}

void TestAdditionalStringsDialog::failedSaveKeepsTheDialogAndItsEdits()
{
    // The folder of the strings file cannot be made: a plain file has its name.
    Fixture f;
    // A plain file takes the name that the strings file's folder would need, so creating that
    // folder fails.
    const QString blocker = f.folder.filePath(QStringLiteral("Horalume"));
    QVERIFY(WriteBytes(blocker, "x"));
    const QString path = blocker + QStringLiteral("/_strings.txt");
    // The dialog is built directly rather than through Fixture::open, because its path differs
    // from the fixture's.
    AdditionalStringsDialog dialog(path, &f.flags, [&f] { ++f.savedCalls; });
    dialog.show();
    Type(dialog.TxtString(1), QStringLiteral("keep me"));

    MessageSeen seen;
    AnswerNextMessage(QMessageBox::Ok, seen);
    QTest::mouseClick(dialog.findChild<QPushButton*>("OKButton"), Qt::LeftButton);
    QVERIFY(seen.shown);
    QCOMPARE(seen.title, QStringLiteral("Horalume"));
    QCOMPARE(seen.icon, QMessageBox::Warning);
    QVERIFY2(seen.text.startsWith(QStringLiteral("The additional strings could not be saved to:\n\"%1\".").arg(path)),
             qPrintable(seen.text));
    QVERIFY(dialog.isVisible());
    QCOMPARE(dialog.TxtString(1)->text(), QStringLiteral("keep me"));
    QCOMPARE(f.savedCalls, 0);
    // A failed save keeps the dialog open, so its open flag stays set.
    QVERIFY(f.flags.isOpen(WindowOpenFlags::frmPersOpen));
    QCOMPARE(ReadSetting(ApplicationName, Sections::Settings, Keys::PersStrgLength.name, QStringLiteral("absent")),
             QStringLiteral("absent"));
}

void TestAdditionalStringsDialog::entryPointIsModalOverItsParent()
{
    Fixture f;
    QWidget preferences;
    preferences.show();
    QPointer<AdditionalStringsDialog> seen;
    Qt::WindowModality modality = Qt::NonModal;
    QPoint topLeft, centred;
    // A zero timeout runs inside the modal event loop of EditAdditionalStrings, once the dialog is
    // the active modal widget.
    QTimer::singleShot(0, [&] {
        seen = qobject_cast<AdditionalStringsDialog*>(QApplication::activeModalWidget());
        if (!seen)
            return;
        modality = seen->windowModality();
        const QRect screen = seen->screen()->geometry();
        // Placed before the window manager's frame is known: the dialog's own size is centred.
        topLeft = seen->frameGeometry().topLeft();
        centred = CentredTopLeft(screen, seen->size());
        Type(seen->TxtString(4), QStringLiteral("four"));
        QTest::mouseClick(seen->findChild<QPushButton*>("OKButton"), Qt::LeftButton);
    });
    // The entry point returns true here, after OK saved the file.
    QVERIFY(EditAdditionalStrings(&preferences, f.path, &f.flags, [&f] { ++f.savedCalls; }));
    // QPointer turns null when the dialog is deleted, which shows the entry point deleted the
    // dialog before it returned.
    QVERIFY(!seen); // gone once it returned
    QCOMPARE(modality, Qt::WindowModal);
    QCOMPARE(topLeft, centred);
    QCOMPARE(f.savedCalls, 1);
    // Index 3 is the fourth box, the one typed into above.
    QCOMPARE(DialogTextsOf(ReadStringsFile(f.path).lines).at(3), QStringLiteral("four"));
    QVERIFY(!f.flags.isOpen(WindowOpenFlags::frmPersOpen));
}

QTEST_MAIN(TestAdditionalStringsDialog)
#include "test_additional_strings_dialog.moc"
