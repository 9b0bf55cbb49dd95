#include "alarms/run/AlarmService.h"
#include "core/ClockSettings.h"
#include "core/SettingsSchema.h"
#include "core/SettingsStore.h"
#include "fakes/Fakes.h"
#include "unit/alarms/FakePresenter.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTimeZone>
#include <QtTest>

using namespace horalume;

// Every way an alarm goes off, from the tick to what is presented: the service on a fake clock, driven as
// its timer drives it, hands each firing to a presenter that only writes it down, with the moment of the
// clock it came at; the sounds the Execute entries and the chimes started are the fake sound's.
class TestAlarmFirings : public QObject {
    Q_OBJECT
private slots:
    void init();
    void presented_data();
    void presented();
};

namespace {

// 2024-01-08 is a Monday.
const QDate Monday(2024, 1, 8);

QDateTime InBerlin(const QDateTime& utc)
{
    return utc.toTimeZone(QTimeZone(QByteArrayLiteral("Europe/Berlin")));
}

} // namespace

void TestAlarmFirings::init()
{
    QFile::remove(SettingsFilePath(ApplicationName));
}

void TestAlarmFirings::presented_data()
{
    // alarms: "<n> <hh:mm>", then "ring.wav" for a sound as its Execute entry, "nopopup" for its popup off.
    // script, in order: "run +<s>" ticks every 500 ms for s seconds as time passes; "sleep +<s>" sleeps s
    // seconds (the session tells of it); "snooze <n> <minutes>" is a popup's Snooze; "settle" lets the
    // alarms that follow one another a second apart come (the clock stands still meanwhile).
    // presented: each firing with the clock's time when it came; played: the sounds started, by file name.
    QTest::addColumn<QDateTime>("start");
    QTest::addColumn<QStringList>("alarms");
    QTest::addColumn<int>("chimes"); // the chime interval, 0: no chimes
    QTest::addColumn<QStringList>("script");
    QTest::addColumn<QStringList>("presented");
    QTest::addColumn<QStringList>("played");

    const QDateTime beforeHalfPast(Monday, QTime(7, 29, 59));
    QTest::newRow("on time") << beforeHalfPast << QStringList{"1 07:30"} << 0 << QStringList{"run +3"}
                             << QStringList{"alarm 1 on time @ 07:30:00"} << QStringList{};
    QTest::newRow("on time, with its sound")
        << beforeHalfPast << QStringList{"1 07:30 ring.wav"} << 0 << QStringList{"run +3"}
        << QStringList{"alarm 1 on time, runs its entry @ 07:30:00"} << QStringList{"ring.wav"};
    QTest::newRow("on time, its popup off")
        << beforeHalfPast << QStringList{"1 07:30 ring.wav nopopup"} << 0 << QStringList{"run +3"}
        << QStringList{"alarm 1 on time, no popup, runs its entry @ 07:30:00"} << QStringList{"ring.wav"};
    QTest::newRow("missed after a sleep")
        << QDateTime(Monday, QTime(7, 29)) << QStringList{"1 07:30 ring.wav"} << 0
        << QStringList{"run +2", "sleep +3600", "run +2"}
        << QStringList{"alarm 1 missed 2024-01-08 07:30:00 @ 08:29:02"} << QStringList{};
    QTest::newRow("snoozed, back on time")
        << beforeHalfPast << QStringList{"1 07:30 ring.wav"} << 0 << QStringList{"run +2", "snooze 1 5", "run +301"}
        << QStringList{"alarm 1 on time, runs its entry @ 07:30:00",
                       "alarm 1 snoozed 2024-01-08 07:35:01, runs its entry @ 07:35:01"}
        << QStringList{"ring.wav", "ring.wav"};
    QTest::newRow("snoozed, back late after a sleep")
        << beforeHalfPast << QStringList{"1 07:30 ring.wav"} << 0
        << QStringList{"run +2", "snooze 1 5", "sleep +3600", "run +1"}
        << QStringList{"alarm 1 on time, runs its entry @ 07:30:00",
                       "alarm 1 snoozed late 2024-01-08 07:35:01 @ 08:30:01"}
        << QStringList{"ring.wav"};
    QTest::newRow("two alarms in one minute")
        << beforeHalfPast << QStringList{"1 07:30", "2 07:30 ring.wav"} << 0 << QStringList{"run +2", "settle"}
        << QStringList{"alarm 1 on time @ 07:30:00", "alarm 2 on time, runs its entry @ 07:30:01"}
        << QStringList{"ring.wav"};
    QTest::newRow("a chime beside an alarm")
        << QDateTime(Monday, QTime(11, 59, 59)) << QStringList{"1 12:00 ring.wav"} << 1 << QStringList{"run +2"}
        << QStringList{"alarm 1 on time, runs its entry @ 12:00:00"} << QStringList{"ring.wav", "Hrl_Full.wav"};
    // Berlin skips 02:00-03:00 on 2027-03-28: the alarm goes off when local time resumes, as on time.
    QTest::newRow("the skipped hour")
        << InBerlin(QDateTime(QDate(2027, 3, 28), QTime(0, 59, 59), Qt::UTC)) << QStringList{"1 02:30 ring.wav"}
        << 1 << QStringList{"run +3"} << QStringList{"alarm 1 on time, runs its entry @ 03:00:00"}
        << QStringList{"ring.wav", "Hrl_Full.wav"};
    // Berlin shows 02:00-03:00 twice on 2027-10-31: the alarm goes off in the first pass only.
    QTest::newRow("the repeated hour")
        << InBerlin(QDateTime(QDate(2027, 10, 31), QTime(0, 29, 59), Qt::UTC)) << QStringList{"1 02:30"} << 0
        << QStringList{"run +3602"} << QStringList{"alarm 1 on time @ 02:30:00"} << QStringList{};
}

void TestAlarmFirings::presented()
{
    QFETCH(QDateTime, start);
    QFETCH(QStringList, alarms);
    QFETCH(int, chimes);
    QFETCH(QStringList, script);
    QFETCH(QStringList, presented);
    QFETCH(QStringList, played);

    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    const QString wave = folder.filePath(QStringLiteral("ring.wav"));
    QFile file(wave);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("RIFF");
    file.close();

    FakeSound sound;
    FakeLauncher launcher;
    FakeSessionControl session;
    FakeSystemInfo system;
    system.folder = folder.path();
    system.local = start;
    ClockSettings settings;
    settings.Sound = chimes > 0 ? 1 : 0;
    settings.SoundTime = chimes;
    FakePresenter presenter;
    QStringList shown;
    presenter.onPresent = [&](const AlarmFiring& firing) {
        shown << QString::fromUtf8(QScopedArrayPointer<char>(toString(firing)).data()) + QStringLiteral(" @ ")
                     + system.local.time().toString(QStringLiteral("hh:mm:ss"));
    };
    AlarmService service(sound, launcher, session, system, 1, settings, presenter);
    for (const QString& line : alarms) {
        const QStringList parts = line.split(QLatin1Char(' '));
        const int n = parts[0].toInt();
        AlarmRecord& record = service.record(n);
        record.AlarmTimeH = parts[1].left(2);
        record.AlarmTimeM = parts[1].right(2);
        record.RebuildTimeText();
        record.AlarmFile = parts.contains(QStringLiteral("ring.wav")) ? wave : QString();
        record.AlarmTextOn = parts.contains(QStringLiteral("nopopup")) ? QStringLiteral("0") : QStringLiteral("1");
        service.switches().setOn(n, true, false);
    }

    for (const QString& step : script) {
        const QStringList words = step.split(QLatin1Char(' '));
        if (words[0] == QLatin1String("run")) {
            for (int i = 0; i < 2 * words[1].toInt(); ++i) {
                service.tick();
                system.advance(500);
            }
        } else if (words[0] == QLatin1String("sleep")) {
            service.preparingForSleep();
            system.local = system.local.addSecs(words[1].toInt()); // the monotonic clock stands still
            service.resumedFromSleep();
        } else if (words[0] == QLatin1String("snooze")) {
            service.snooze(words[1].toInt(), words[2].toInt());
        } else if (words[0] == QLatin1String("settle")) {
            QTest::qWait(PauseBetweenAlarmsMs + 300);
        } else {
            QFAIL(qPrintable(QStringLiteral("unknown step ") + step));
        }
    }
    QCOMPARE(shown, presented);
    QStringList names;
    for (const QString& path : std::as_const(sound.played))
        names << path.section(QLatin1Char('/'), -1);
    QCOMPARE(names, played);
}

QTEST_MAIN(TestAlarmFirings)
#include "test_alarm_firings.moc"
