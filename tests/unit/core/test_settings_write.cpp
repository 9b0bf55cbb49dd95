// Writes that must land whole: all values reach the file together, or, when the store cannot be written,
// none of them, neither now nor with a later write.
#include "fakes/FullDisk.h"
#include "fakes/UnwritableStore.h"
#include "core/SettingsSchema.h"
#include "core/SettingsStore.h"

#include <QDir>
#include <QFile>
#include <QtTest>
#include <optional>

using namespace horalume;

namespace {

// Returns the settings file's raw bytes, or an empty array when the file cannot be opened, so a
// missing file and an empty one compare equal.
QByteArray FileBytes()
{
    QFile file(SettingsFilePath(ApplicationName));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

const QString Alarms = QStringLiteral("Alarms");

} // namespace

class TestSettingsWrite : public QObject {
    Q_OBJECT
private slots:
    void init();
    void writesAllValuesTogether();
    void unwritableStoreKeepsEverything_data();
    void unwritableStoreKeepsEverything();
};

// Runs before each test function, so every test and data row starts without a settings file and
// values such as Kept or A=old never leak between them.
void TestSettingsWrite::init()
{
    QFile::remove(SettingsFilePath(ApplicationName));
}

void TestSettingsWrite::writesAllValuesTogether()
{
    // Written apart from the batch, so the last check can show that a batch write adds to the
    // section instead of replacing it.
    WriteSetting(ApplicationName, Alarms, QStringLiteral("Kept"), QStringLiteral("as it was"));
    // The batch spans two sections and stores an empty string for B, which must read back as empty
    // and not as the supplied default absent.
    QVERIFY(WriteSettings(ApplicationName, {{Alarms, QStringLiteral("A"), QStringLiteral("1, 2")},
                                            {Alarms, QStringLiteral("B"), QString()},
                                            {QStringLiteral("Settings"), QStringLiteral("C"), QStringLiteral("x")}}));
    QCOMPARE(ReadSetting(ApplicationName, Alarms, QStringLiteral("A"), {}), QStringLiteral("1, 2"));
    QCOMPARE(ReadSetting(ApplicationName, Alarms, QStringLiteral("B"), QStringLiteral("absent")), QString());
    QCOMPARE(ReadSetting(ApplicationName, QStringLiteral("Settings"), QStringLiteral("C"), {}), QStringLiteral("x"));
    QCOMPARE(ReadSetting(ApplicationName, Alarms, QStringLiteral("Kept"), {}), QStringLiteral("as it was"));
}

// A negative way is read by the test as the full disk case, served by FullDisk rather than by an
// UnwritableStore::Way.
void TestSettingsWrite::unwritableStoreKeepsEverything_data()
{
    QTest::addColumn<int>("way");
    QTest::newRow("read-only file") << int(UnwritableStore::Way::ReadOnlyFile);
    QTest::newRow("read-only folder") << int(UnwritableStore::Way::ReadOnlyFolder);
    QTest::newRow("disk full") << -1;
}

void TestSettingsWrite::unwritableStoreKeepsEverything()
{
    QFETCH(int, way);
    WriteSetting(ApplicationName, Alarms, QStringLiteral("A"), QStringLiteral("old"));
    const QByteArray before = FileBytes();
    {
        // Only one of the two fakes is emplaced per row; both end at the closing brace, and the
        // code after the block relies on the store being writable once they are gone.
        std::optional<UnwritableStore> unwritable;
        std::optional<FullDisk> full;
        if (way < 0)
            QVERIFY(full.emplace().active());
        else
            QVERIFY(unwritable.emplace(UnwritableStore::Way(way)).isActive());
        QVERIFY(!WriteSettings(ApplicationName, {{Alarms, QStringLiteral("A"), QStringLiteral("new")},
                                                 {Alarms, QStringLiteral("B"), QStringLiteral("added")}}));
        // The failed batch must leave the file exactly as it was, not half written.
        QCOMPARE(FileBytes(), before);
        // Not even this program reads the values that did not reach the file.
        QCOMPARE(ReadSetting(ApplicationName, Alarms, QStringLiteral("A"), {}), QStringLiteral("old"));
        QCOMPARE(ReadSetting(ApplicationName, Alarms, QStringLiteral("B"), QStringLiteral("absent")),
                 QStringLiteral("absent"));
    }
    // Writable again: the next write carries nothing of the failed one into the file.
    WriteSetting(ApplicationName, Alarms, QStringLiteral("C"), QStringLiteral("later"));
    const QString text = QString::fromUtf8(FileBytes());
    QVERIFY2(text.contains(QStringLiteral("A=old")), qPrintable(text));
    // No B key at all shows the failed batch was not held back and written out together with C.
    QVERIFY2(!text.contains(QStringLiteral("B=")), qPrintable(text));
    QVERIFY2(text.contains(QStringLiteral("C=later")), qPrintable(text));
}

QTEST_GUILESS_MAIN(TestSettingsWrite)
#include "test_settings_write.moc"
