/*
 * Tests the real presenter alone against a fake sound and a fake notifier. Each row of the first
 * test hands one firing and a fixed record to present(), then checks the popup count, whether a
 * keeper came back, what the popup and its notification show, and that OK stops the kept sound and
 * withdraws the notification. The second test opens two popups and drives them through the
 * notification's Snooze and the popup's OK, spying on the two request signals. Each test runs
 * pending deferred deletes at its end.
 */
#include "alarms/ui/AlarmPresenter.h"
#include "fakes/Fakes.h"
#include "unit/alarms/FakePresenter.h"

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QtTest>

using namespace horalume;

// What the presenter makes of each firing, without the checker or the service: the popup with its note,
// the notification beside it, the sound it keeps, and the popups it counts as open.
class TestAlarmPresenter : public QObject {
    Q_OBJECT
private slots:
    // A fixed locale keeps locale-dependent texts comparing the same on every machine.
    void init() { QLocale::setDefault(QLocale(QStringLiteral("en_US"))); }
    void eachFiringShows_data();
    void eachFiringShows();
    void popupsAskForWhatTheUserChose();
};

namespace {

const QDate Monday(2024, 1, 8);

// One record serves every firing: due 07:30, with the text the notification must carry as its
// body.
AlarmRecord Record()
{
    AlarmRecord record;
    record.AlarmTimeH = QStringLiteral("07");
    record.AlarmTimeM = QStringLiteral("30");
    record.RebuildTimeText();
    record.AlarmText = QStringLiteral("Stand-up");
    return record;
}

} // namespace

void TestAlarmPresenter::eachFiringShows_data()
{
    QTest::addColumn<AlarmFiring>("firing");
    QTest::addColumn<bool>("popup");  // a popup, its notification, and a keeper for the entry's sound
    QTest::addColumn<QString>("note"); // the popup's line about how it came
    using Kind = AlarmFiring::Kind;
    const QDateTime at(Monday, QTime(7, 30));
    const QDateTime snoozed(Monday, QTime(7, 40, 2));
    QTest::newRow("on time") << AlarmFiring{1, Kind::OnTime, {}, true, true} << true << "";
    QTest::newRow("on time, popup off") << AlarmFiring{1, Kind::OnTime, {}, false, true} << false << "";
    // The note shows the due time in the format the presenter's first callback returns, so 07:30
    // here.
    QTest::newRow("missed") << AlarmFiring{2, Kind::Missed, at, true, false} << true << "Missed at 07:30";
    QTest::newRow("snoozed") << AlarmFiring{3, Kind::Snoozed, snoozed, true, true} << true << "Snoozed";
    // The seconds of 07:40:02 drop out under the hh:mm format, giving 07:40.
    QTest::newRow("snoozed late") << AlarmFiring{4, Kind::SnoozedLate, snoozed, true, false} << true
                                  << "Snoozed until 07:40";
    // Alarm 0 is expected to bring nothing, no popup, notification or keeper, even though its
    // popup is asked for.
    QTest::newRow("no such alarm") << AlarmFiring{0, Kind::OnTime, {}, true, false} << false << "";
}

void TestAlarmPresenter::eachFiringShows()
{
    QFETCH(AlarmFiring, firing);
    QFETCH(bool, popup);
    QFETCH(QString, note);
    FakeSound sound;
    FakeAlarmNotifier notifier;
    // The last argument is the snooze length; the second test gives 15 and sees it in the snooze
    // request.
    AlarmPresenter presenter(sound, notifier, [] { return QStringLiteral("hh:mm"); }, [] { return 10; });
    const SoundKeeper keeper = presenter.present(firing, Record());
    // The popup count, the keeper's truth value and the notification count all follow the popup
    // column.
    QCOMPARE(presenter.openCount(), popup ? 1 : 0);
    QCOMPARE(bool(keeper), popup);
    QCOMPARE(notifier.announced.size(), popup ? 1 : 0);
    if (!popup)
        return;
    AlarmPopup* shown = presenter.newest();
    QVERIFY(shown && shown->isVisible());
    QCOMPARE(shown->alarm(), firing.alarm);
    QCOMPARE(shown->findChild<QLabel*>(QStringLiteral("LabelTime"))->text(), QStringLiteral("07:30"));
    auto* noteLabel = shown->findChild<QLabel*>(QStringLiteral("LabelNote"));
    // A hidden note label counts as no note, so on-time rows expect an empty string.
    QCOMPARE(noteLabel->isVisible() ? noteLabel->text() : QString(), note);
    QCOMPARE(notifier.announced.first(), (AlarmNotice{QStringLiteral("Horalume Alarm"), QStringLiteral("Stand-up"),
                                                      QStringLiteral("OK"), QStringLiteral("Snooze")}));

    // The sound the entry starts goes with the popup, and so does the notification.
    const SoundId id = sound.play(QStringLiteral("/tmp/ring.wav"));
    // Handing the sound to the keeper ties it to this popup; it keeps playing until the popup
    // closes.
    keeper(id);
    QVERIFY(sound.isPlaying(id));
    shown->findChild<QPushButton*>(QStringLiteral("OKButton"))->click();
    QCOMPARE(presenter.openCount(), 0);
    QVERIFY(!sound.isPlaying(id));
    // A fresh fake notifier's first notification is expected to carry id 1.
    QCOMPARE(notifier.withdrawn, QVector<quint64>{1});
    // Runs the pending deletes so the closed popup is destroyed while the presenter and the fakes
    // still exist.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

void TestAlarmPresenter::popupsAskForWhatTheUserChose()
{
    FakeSound sound;
    FakeAlarmNotifier notifier;
    AlarmPresenter presenter(sound, notifier, [] { return QStringLiteral("hh:mm"); }, [] { return 15; });
    QSignalSpy switchOff(&presenter, &AlarmPresenter::switchOffRequested);
    QSignalSpy snooze(&presenter, &AlarmPresenter::snoozeRequested);
    // Alarms 2 and 5 are presented in that order, so 5 is the newest.
    presenter.present({2, AlarmFiring::Kind::OnTime, {}, true, false}, Record());
    presenter.present({5, AlarmFiring::Kind::OnTime, {}, true, false}, Record());
    QCOMPARE(presenter.openCount(), 2);
    AlarmPopup* newest = presenter.newest();
    QCOMPARE(newest->alarm(), 5);
    // The notification's Snooze presses the popup's, at the length offered first.
    notifier.chooseSnooze(2);
    QCOMPARE(snooze.count(), 1);
    // The request carries the newest popup's alarm, 5, and the length 15; that popup closes and
    // alarm 2 becomes the newest.
    QCOMPARE(snooze.first(), (QVariantList{5, 15}));
    QCOMPARE(presenter.openCount(), 1);
    QCOMPARE(presenter.newest()->alarm(), 2);
    // OK with the box cleared asks for the switch; the presenter writes nothing itself.
    presenter.newest()->findChild<QCheckBox*>(QStringLiteral("CheckAlarm"))->setChecked(false);
    presenter.newest()->findChild<QPushButton*>(QStringLiteral("OKButton"))->click();
    QCOMPARE(switchOff.count(), 1);
    QCOMPARE(switchOff.first(), QVariantList{2});
    QCOMPARE(presenter.openCount(), 0);
    // With every popup closed, newest() returns null.
    QCOMPARE(presenter.newest(), nullptr);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

QTEST_MAIN(TestAlarmPresenter)
#include "test_alarm_presenter.moc"
