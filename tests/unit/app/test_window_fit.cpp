// Every window of the suite shows its whole texts: at the desktop's font and at a font half as large again,
// in English and with texts as long as a translation makes them, every label, button, check box and radio
// button has at least the room it asks for, and no control lies outside its window.
//
// HORALUME_WINDOW_SHOTS=<folder> saves what each case showed as <folder>/<case>.png.

#include "fakes/Fakes.h"
#include "addons/AddOnConfig.h"
#include "addons/AddOnDialogs.h"
#include "addons/ClockMenu.h"
#include "addons/ClockWindow.h"
#include "alarms/ui/AlarmDialog.h"
#include "alarms/model/AlarmMoments.h"
#include "alarms/ui/AlarmPopup.h"
#include "unit/alarms/FakePresenter.h"
#include "alarms/model/AlarmRecord.h"
#include "alarms/run/AlarmService.h"
#include "alarms/model/AlarmSwitches.h"
#include "core/ClockSettings.h"
#include "core/SettingsSchema.h"
#include "core/SettingsStore.h"
#include "tray/TrayIcon.h"
#include "ui/AboutWindows.h"
#include "dialogs/AdditionalStringsDialog.h"
#include "dialogs/CalendarWindow.h"
#include "dialogs/ClassPicker.h"
#include "dialogs/PreferencesDialog.h"
#include "ui/WindowOpenFlags.h"

#include <QAbstractScrollArea>
#include <QApplication>
#include <QCheckBox>
#include <QColorDialog>
#include <QDir>
#include <QFile>
#include <QFontDialog>
#include <QGroupBox>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTranslator>
#include <QtTest>

#if __has_include("ui/Translations.h")
#include "ui/Translations.h"
#define HORALUME_HAS_TRANSLATIONS 1
#endif

using namespace horalume;

namespace {

// What a translation into a wordier language does to a text: about 1.6 times as long. The added part is
// marked, so that a text is never lengthened twice.
const QString StretchMark = QStringLiteral(" \u00BB");

// Adds the mark and enough 'w's to make the text about 1.6 times as long. For a 10-character text,
// extra = max(2, 6 - 2) = 4, so 10 + 2 + 4 gives 16 characters. A 3-character text still gets the
// minimum of 2. Blank texts come back unchanged, and so do texts that already carry the mark, so a
// second pass changes nothing.
QString Stretched(const QString& text)
{
    if (text.trimmed().isEmpty() || text.contains(StretchMark))
        return text;
    const int extra = std::max(2, int(text.size() * 0.6) - int(StretchMark.size()));
    return text + StretchMark + QString(extra, QLatin1Char('w'));
}

// Stands in for the German and French translations: every text that goes through tr() comes back
// lengthened.
class StretchingTranslator final : public QTranslator {
public:
    using QTranslator::QTranslator;
    // Reports the translator as holding texts, though it loads no file.
    bool isEmpty() const override { return false; }
    // Context, disambiguation and plural count are ignored: every source text is stretched the
    // same way.
    QString translate(const char*, const char* source, const char*, int) const override
    {
        return Stretched(QString::fromUtf8(source));
    }
};

// Texts that are put together at run time rather than translated (times, numbers, captions built from
// data) are lengthened too, so the windows meet every long text before the real translations exist.
void StretchShownTexts(QWidget* window)
{
    // Labels that show a pixmap are left alone, because they display an image rather than their
    // text.
    for (QLabel* label : window->findChildren<QLabel*>())
        if (label->pixmap().isNull())
            label->setText(Stretched(label->text()));
    // This covers every QAbstractButton subclass: push buttons, check boxes, radio buttons and
    // tool buttons.
    for (QAbstractButton* button : window->findChildren<QAbstractButton*>())
        button->setText(Stretched(button->text()));
    for (QGroupBox* frame : window->findChildren<QGroupBox*>())
        frame->setTitle(Stretched(frame->title()));
    // Menu actions are not widgets, so their texts are stretched only when the window itself is a
    // menu. Separators carry no text.
    if (auto* menu = qobject_cast<QMenu*>(window))
        for (QAction* action : menu->findChildren<QAction*>())
            if (!action->isSeparator())
                action->setText(Stretched(action->text()));
}

// Removes and deletes the translators that are children of the application object. It runs before
// each language switch and in cleanup, so that languages never stack up.
void DropTranslators()
{
    // Only translators parented to qApp are found here; one installed with another parent would
    // stay in place.
    for (QTranslator* translator : qApp->findChildren<QTranslator*>()) {
        QCoreApplication::removeTranslator(translator);
        delete translator;
    }
}

// "en": the source texts. "stretched": every text about 1.6 times as long. Any other name is a language
// whose translation the program ships.
bool UseLanguage(const QString& language)
{
    // Dropping the old translators first leaves the requested language as the only one installed.
    DropTranslators();
    if (language == QLatin1String("en"))
        return true;
    if (language == QLatin1String("stretched")) {
        auto* translator = new StretchingTranslator(qApp);
        // The translator is parented to qApp, so a later DropTranslators finds and deletes it.
        return QCoreApplication::installTranslator(translator);
    }
#ifdef HORALUME_HAS_TRANSLATIONS
    // The result is whether the shipped translation for that locale could be installed; false
    // fails the case with "no translation for".
    return InstallTranslations(*qApp, QLocale(language));
#else
    // Without the translations header, any name other than "en" or "stretched" cannot be served.
    return false;
#endif
}

// Every choice asked of it comes back empty, as if the user had cancelled.
class NoDialogs final : public AddOnDialogs {
public:
    std::optional<LabelFont> chooseFont(const LabelFont&) override { return std::nullopt; }
    std::optional<QColor> chooseColour(const QColor&) override { return std::nullopt; }
    std::optional<ZoneChoice> chooseZone(const ZoneChoice&, const QDateTime&) override { return std::nullopt; }
};

// Everything the windows are built from: fakes, settings, a program folder with the add-ons in it.
struct Suite {
    ClockSettings settings;
    FakeLauncher launcher;
    FakeSystemInfo system;
    FakeWindowSystem windows;
    FakeSound sound;
    FakeSessionControl session;
    WindowOpenFlags flags;
    NoDialogs addOnDialogs;
    // The temporary program folder is removed when the Suite is destroyed.
    QTemporaryDir folder;
    FakePresenter presenter;
    // Made only for the "alarm dialog" case.
    std::unique_ptr<AlarmService> alarms;
    // Made only for the two menu cases, and held here so the clock outlives the case body.
    std::unique_ptr<ClockWindow> clock;
    // Guarded pointers: if a kept window is deleted elsewhere, its entry turns null, and the
    // destructor's delete of null does nothing.
    QList<QPointer<QWidget>> made;

    Suite()
    {
        // Every case sees the same folder and the same fixed local time, so the texts shown do not
        // vary from run to run.
        system.folder = folder.path();
        system.local = QDateTime(QDate(2024, 3, 5), QTime(9, 5, 3));
        // Creates empty files under these names in the program folder; their content is never
        // written.
        for (const char* name : {"HorlumHF", "HorlumCF", "HorlumTF"}) {
            QFile file(folder.filePath(QString::fromLatin1(name)));
            file.open(QIODevice::WriteOnly);
        }
        // Two lines in the " - " prefix form, each ending in CR LF, for the additional-strings
        // dialog to show.
        QFile strings(folder.filePath(QStringLiteral("_strings.txt")));
        if (strings.open(QIODevice::WriteOnly))
            strings.write(" - Good morning\r\n - Coffee at ten\r\n");
        settings.DateTime = 3;
    }
    ~Suite()
    {
        // Only windows passed through keep() are deleted here. clock and alarms are released
        // afterwards by their unique_ptrs.
        for (const QPointer<QWidget>& window : made)
            delete window.data();
    }

    QWidget* keep(QWidget* window)
    {
        made << window;
        return window;
    }

    // Builds an alarm set for 07:30 with the given text. The time text is rebuilt after both the
    // hour and the minute are set.
    AlarmRecord record(const QString& text) const
    {
        AlarmRecord r;
        r.AlarmTimeH = QStringLiteral("07");
        r.AlarmTimeM = QStringLiteral("30");
        r.RebuildTimeText();
        r.AlarmText = text;
        return r;
    }

    // The window a case names, shown.
    QWidget* open(const QString& name)
    {
        const QDate today(2024, 3, 5);
        if (name == QLatin1String("preferences"))
            return keep(ShowPreferences({settings, launcher, system, windows, &flags, {}}));
        if (name == QLatin1String("alarm dialog")) {
            // The lambda returns the suite's settings by reference on every call, so the service
            // reads whatever they hold at that moment.
            alarms = std::make_unique<AlarmService>(sound, launcher, session, system, 1, [this]() -> const ClockSettings& {
                return settings;
            }, presenter);
            alarms->load();
            // The message callback does nothing, so no message box can appear during the case.
            AlarmDialogServices services{EntryActions{sound, launcher, alarms->sessionExit()}, {}, {},
                                         [](QMessageBox::Icon, const QString&) {}, {}};
            auto* dialog = new AlarmDialog(*alarms, 2, std::move(services));
            dialog->show();
            return keep(dialog);
        }
        if (name == QLatin1String("additional strings")) {
            auto* dialog = new AdditionalStringsDialog(folder.filePath(QStringLiteral("_strings.txt")), nullptr, {});
            dialog->show();
            return keep(dialog);
        }
        if (name == QLatin1String("class picker"))
            return keep(ShowClassPicker(windows, nullptr, nullptr));
        // Both popup cases build the same alarm. Only the "missed" case adds the missed line, and
        // the other passes an empty string.
        if (name == QLatin1String("alarm popup") || name == QLatin1String("alarm popup, missed")) {
            const bool missed = name.endsWith(QLatin1String("missed"));
            const AlarmRecord r = record(QStringLiteral("Tea, biscuits and cake"));
            auto* popup = new AlarmPopup(1, &r, QStringLiteral("hh:mm"), QIcon(), nullptr,
                                         missed ? MissedLineText(QDateTime(QDate(2024, 3, 5), QTime(7, 30))) : QString());
            popup->show();
            return keep(popup);
        }
        if (name == QLatin1String("calendar"))
            return keep(ShowCalendar(today, 1, nullptr));
        if (name == QLatin1String("about"))
            return keep(ShowAbout(MainAboutConfig(TrayIcon::RunningIcon()), today, &launcher, nullptr));
        if (name == QLatin1String("about Twinface"))
            return keep(ShowAbout(AddOnAboutConfig(QStringLiteral("Twinface")), today, nullptr, nullptr));
        if (name == QLatin1String("owner")) {
            // The about window is kept so that it is deleted with the suite. The case returns its
            // owner window, which showOwner has just shown.
            auto* about = static_cast<AboutWindow*>(keep(ShowAbout(MainAboutConfig(TrayIcon::RunningIcon()), today, &launcher, nullptr)));
            about->showOwner();
            return about->owner();
        }
        if (name == QLatin1String("clock font dialog")) {
            // release() takes the dialog out of its unique_ptr; from here on, keep() is what
            // deletes it.
            auto* dialog = ClockFontDialog(LabelFont{QStringLiteral("DejaVu Sans"), 36, false, false}).release();
            dialog->show();
            return keep(dialog);
        }
        if (name == QLatin1String("clock colour dialog")) {
            auto* dialog = ClockColourDialog(QColor(0, 0, 255)).release();
            dialog->show();
            return keep(dialog);
        }
        if (name == QLatin1String("clock menu")) {
            clock = std::make_unique<ClockWindow>(AddOnConfiguration(AddOn::Twinface), system, addOnDialogs, false);
            clock->start();
            // Popping up at a fixed point makes the menu visible, so isVisible and the size checks
            // apply to it.
            QMenu* menu = clock->ensureClockMenu()->popUpMenu();
            menu->popup(QPoint(10, 10));
            return menu;
        }
        if (name == QLatin1String("clock position menu")) {
            clock = std::make_unique<ClockWindow>(AddOnConfiguration(AddOn::Horaface), system, addOnDialogs, false);
            clock->start();
            // The position submenu is found by its object name inside the clock's pop-up menu.
            auto* positions = clock->ensureClockMenu()->popUpMenu()->findChild<QMenu*>(QStringLiteral("mnuPosition"));
            positions->popup(QPoint(10, 10));
            return positions;
        }
        // A name with no case here yields nullptr, which fails QVERIFY(shown).
        return nullptr;
    }
};

// Produces "ClassName objectName "text"", using at most 40 characters of text. A group box has no
// text property, so its title is used instead.
QString Describe(const QWidget* control)
{
    QString text = control->property("text").toString();
    if (auto* frame = qobject_cast<const QGroupBox*>(control))
        text = frame->title();
    return QStringLiteral("%1 %2 \"%3\"").arg(QString::fromLatin1(control->metaObject()->className()),
                                              control->objectName(), text.left(40));
}

// Walks up from the control's parent, stopping below the window. The result is true if any
// ancestor is a scroll area, because such contents may sit outside the window while scrolled.
bool InsideScrolledContents(const QWidget* control, const QWidget* window)
{
    for (const QWidget* w = control->parentWidget(); w && w != window; w = w->parentWidget())
        if (qobject_cast<const QAbstractScrollArea*>(w))
            return true;
    return false;
}

// What a control needs and does not get, or lies outside the window.
QStringList Misfits(QWidget* window)
{
    QStringList misfits;
    const QRect inside = window->rect();
    // findChildren searches recursively, so controls nested in frames and pages are checked as
    // well.
    for (QWidget* control : window->findChildren<QWidget*>()) {
        // Hidden controls and child windows, such as separate dialogs, are not part of what this
        // window shows.
        if (!control->isVisibleTo(window) || control->isWindow())
            continue;
        const bool scrolled = InsideScrolledContents(control, window);
        // The control's rectangle in the window's coordinates, so it can be compared with
        // window->rect().
        const QRect at(control->mapTo(window, QPoint(0, 0)), control->size());
        // Controls inside scroll areas skip only this position check; their font and size are
        // still checked.
        if (!scrolled && !inside.contains(at))
            misfits << Describe(control) + QStringLiteral(" lies outside the window's %1x%2 at %3,%4 %5x%6")
                           .arg(inside.width()).arg(inside.height())
                           .arg(at.x()).arg(at.y()).arg(at.width()).arg(at.height());
        // Only these four kinds get the font and size checks; other widgets are checked for
        // position alone.
        const bool checked = qobject_cast<QLabel*>(control) || qobject_cast<QPushButton*>(control)
            || qobject_cast<QCheckBox*>(control) || qobject_cast<QRadioButton*>(control);
        if (!checked)
            continue;
        // The desktop's font, or a larger one where the window wants emphasis; never a smaller one set by hand.
        if (QFontInfo(control->font()).pixelSize() < QFontInfo(QApplication::font()).pixelSize())
            misfits << Describe(control) + QStringLiteral(" has a %1-pixel font; the desktop's is %2 pixels")
                           .arg(QFontInfo(control->font()).pixelSize())
                           .arg(QFontInfo(QApplication::font()).pixelSize());
        auto* label = qobject_cast<QLabel*>(control);
        // A wrapping label may legitimately be narrower than its one-line sizeHint. Its width is
        // judged by minimumSizeHint, and its height by what heightForWidth needs at the width it
        // actually got.
        QSize needed = label && label->wordWrap() ? label->minimumSizeHint() : control->sizeHint();
        if (label && label->wordWrap())
            needed.setHeight(std::max(needed.height(), label->heightForWidth(label->width())));
        if (control->width() < needed.width() || control->height() < needed.height())
            misfits << Describe(control) + QStringLiteral(" is %1x%2 but needs %3x%4")
                           .arg(control->width()).arg(control->height())
                           .arg(needed.width()).arg(needed.height());
    }
    // A menu's entries are actions rather than child widgets, so the menu as a whole is compared
    // with its own sizeHint.
    if (auto* menu = qobject_cast<QMenu*>(window)) {
        if (menu->width() < menu->sizeHint().width() || menu->height() < menu->sizeHint().height())
            misfits << QStringLiteral("the menu is %1x%2 but needs %3x%4")
                           .arg(menu->width()).arg(menu->height())
                           .arg(menu->sizeHint().width()).arg(menu->sizeHint().height());
    }
    return misfits;
}

// Each name must match a branch in Suite::open. Every name is run in each language at both font
// scales.
const QStringList Windows = {
    QStringLiteral("preferences"),        QStringLiteral("alarm dialog"),        QStringLiteral("additional strings"),
    QStringLiteral("clock font dialog"),  QStringLiteral("clock colour dialog"), QStringLiteral("class picker"),
    QStringLiteral("alarm popup"),        QStringLiteral("alarm popup, missed"), QStringLiteral("calendar"),
    QStringLiteral("about"),              QStringLiteral("about Twinface"),      QStringLiteral("owner"),
    QStringLiteral("clock menu"),         QStringLiteral("clock position menu"),
};

} // namespace

class TestWindowFit : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanup();
    void everyTextHasItsRoom_data();
    void everyTextHasItsRoom();

private:
    // The application font as it was when the test started; cleanup restores it after every row.
    QFont desktopFont_;
};

void TestWindowFit::initTestCase()
{
    desktopFont_ = QApplication::font();
    // Removes the file at the settings path before any row runs.
    QFile::remove(SettingsFilePath(ApplicationName));
}

void TestWindowFit::cleanup()
{
    // Runs after every row, so the next row starts with no translator, the desktop font and no
    // open windows.
    DropTranslators();
    QApplication::setFont(desktopFont_);
    for (QWidget* window : QApplication::topLevelWidgets())
        window->close();
    // Runs deleteLater requests now, so windows closed above are gone before the next row builds
    // its own.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

void TestWindowFit::everyTextHasItsRoom_data()
{
    QTest::addColumn<QString>("window");
    QTest::addColumn<QString>("language");
    QTest::addColumn<double>("fontScale");
    QStringList languages = {QStringLiteral("en"), QStringLiteral("stretched")};
#ifdef HORALUME_HAS_TRANSLATIONS
    languages << QStringLiteral("de") << QStringLiteral("fr");
#endif
    // With only "en" and "stretched", that makes 14 × 2 × 2 = 56 rows, and 112 when de and fr are
    // added. A row tag reads, for example, "about, en, 1.5x font", or "about, en, 1x font" at
    // scale 1.0.
    for (const QString& window : Windows)
        for (const QString& language : languages)
            for (const double scale : {1.0, 1.5})
                QTest::newRow(qPrintable(QStringLiteral("%1, %2, %3x font").arg(window, language).arg(scale)))
                    << window << language << scale;
}

void TestWindowFit::everyTextHasItsRoom()
{
    QFETCH(QString, window);
    QFETCH(QString, language);
    QFETCH(double, fontScale);

    QVERIFY2(UseLanguage(language), qPrintable(QStringLiteral("no translation for ") + language));
    QFont font = desktopFont_;
    // A 10-point desktop font becomes 15 points at scale 1.5. Setting it before the Suite is built
    // means every window is created with the larger font.
    font.setPointSizeF(desktopFont_.pointSizeF() * fontScale);
    QApplication::setFont(font);

    // A fresh Suite for each row; its windows are deleted when the function returns.
    Suite suite;
    QWidget* shown = suite.open(window);
    QVERIFY(shown);
    // Texts built at run time bypass tr(), so they are lengthened by hand after the window is
    // open.
    if (language == QLatin1String("stretched"))
        StretchShownTexts(shown);
    // Layouts follow changed texts once events have run.
    QCoreApplication::processEvents();
    // A second pass lets layout requests that were posted during the first pass run as well.
    QCoreApplication::processEvents();
    QVERIFY(shown->isVisible());

    if (const QString shots = qEnvironmentVariable("HORALUME_WINDOW_SHOTS"); !shots.isEmpty()) {
        QDir().mkpath(shots);
        // Each shot is named after its row tag, so a failing case can be found by its name.
        shown->grab().save(QDir(shots).filePath(QString::fromLatin1(QTest::currentDataTag()) + QStringLiteral(".png")));
    }
    const QStringList misfits = Misfits(shown);
    // Every misfit is listed in the failure message, one per indented line.
    QVERIFY2(misfits.isEmpty(), qPrintable(misfits.join(QStringLiteral("\n    "))));
}

QTEST_MAIN(TestWindowFit)
#include "test_window_fit.moc"
