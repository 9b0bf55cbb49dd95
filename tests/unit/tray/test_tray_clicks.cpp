/*
 * Checks TrayClickDecoder, which turns a Trigger that follows an unpaired Trigger within the
 * interval into a DoubleClick, and checks how its output drives the tray's decision. Parse turns a
 * short event script into (reason, milliseconds) pairs, which are fed in order to one decoder.
 * Letters turns the decoded reasons back into a script for comparison. The second test runs
 * decoded clicks through TrayMessageFromReason and DecideTrayMessage and counts the clock toggles.
 */
#include "tray/TrayClickDecoder.h"
#include "tray/TrayMessages.h"
#include "ui/WindowOpenFlags.h"

#include <QtTest>

using namespace horalume;
using R = QSystemTrayIcon::ActivationReason;

namespace {

// The double-click interval in milliseconds given to every decoder here; the boundary rows make
// 1000 + 400 = 1400 the last time that still pairs.
constexpr int Interval = 400;

// "T@0 T@120 C@900" : reasons (T Trigger, D DoubleClick, C Context, M MiddleClick) at milliseconds.
QList<QPair<R, qint64>> Parse(const QString& events)
{
    QList<QPair<R, qint64>> out;
    for (const QString& event : events.split(u' ', Qt::SkipEmptyParts)) {
        const QChar kind = event.at(0);
        const R reason = kind == u'T' ? QSystemTrayIcon::Trigger
                         : kind == u'D' ? QSystemTrayIcon::DoubleClick
                         : kind == u'C' ? QSystemTrayIcon::Context
                                        : QSystemTrayIcon::MiddleClick;
        // mid(2) skips the letter and the '@'; any letter other than T, D or C is read as a middle
        // click.
        out.append({reason, event.mid(2).toLongLong()});
    }
    return out;
}

QString Letters(const QList<R>& reasons)
{
    QStringList out;
    for (R reason : reasons)
        out.append(reason == QSystemTrayIcon::Trigger       ? "T"
                   : reason == QSystemTrayIcon::DoubleClick ? "D"
                   : reason == QSystemTrayIcon::Context     ? "C"
                                                            : "M");
    return out.join(u' ');
}

} // namespace

class TestTrayClicks : public QObject {
    Q_OBJECT
private slots:
    void decodesActivations_data()
    {
        QTest::addColumn<QString>("events");
        QTest::addColumn<QString>("decoded");
        QTest::newRow("one click") << "T@1000" << "T";
        QTest::newRow("two within the interval") << "T@1000 T@1120" << "T D";
        // The interval is inclusive: a gap of 1400 - 1000 = 400 still pairs, and 401 does not.
        QTest::newRow("second exactly at the interval") << "T@1000 T@1400" << "T D";
        QTest::newRow("second just after the interval") << "T@1000 T@1401" << "T T";
        QTest::newRow("slow clicks stay clicks") << "T@0 T@500 T@1000" << "T T T";
        // A paired click is used up, so the third click at 200 has no unpaired click before it and
        // starts a new pair.
        QTest::newRow("a third quick click starts over") << "T@0 T@100 T@200" << "T D T";
        QTest::newRow("four quick clicks: two double clicks") << "T@0 T@100 T@200 T@300" << "T D T D";
        // A context activation between two triggers does not reset the pairing.
        QTest::newRow("a right click between breaks nothing") << "T@0 C@50 T@100" << "T C D";
        QTest::newRow("other reasons pass") << "C@0 M@10 D@20" << "C M D";
        // A negative gap never pairs.
        QTest::newRow("a clock that went back is no double click") << "T@1000 T@900" << "T T";
    }
    void decodesActivations()
    {
        QFETCH(QString, events);
        QFETCH(QString, decoded);
        TrayClickDecoder decoder(Interval);
        QList<R> out;
        for (const auto& [reason, at] : Parse(events))
            out.append(decoder.decode(reason, at));
        QCOMPARE(Letters(out), decoded);
    }

    // Two activations as one double click leave the clock as it was and open the calendar, as on the
    // XEmbed tray; as two single clicks they would toggle twice and open nothing.
    void doubleActivationOpensCalendarAndKeepsClock_data()
    {
        QTest::addColumn<qint64>("secondAt");
        QTest::addColumn<int>("toggles");
        QTest::addColumn<bool>("calendar");
        // Both rows toggle twice and differ only in the calendar. At 120 the second click decodes
        // as a DoubleClick, which gives the calendar plus a toggle; at 900 it stays a plain click.
        QTest::newRow("120 ms apart") << qint64(120) << 2 << true;
        QTest::newRow("too slow") << qint64(900) << 2 << false;
    }
    void doubleActivationOpensCalendarAndKeepsClock()
    {
        QFETCH(qint64, secondAt);
        QFETCH(int, toggles);
        QFETCH(bool, calendar);
        TrayClickDecoder decoder(Interval);
        WindowOpenFlags flags;
        int toggled = 0;
        bool calendarShown = false;
        // The flags stay empty throughout, so the second decision is made as if no window were
        // open, even after a calendar action.
        for (qint64 at : {qint64(0), secondAt}) {
            const int message = TrayMessageFromReason(decoder.decode(QSystemTrayIcon::Trigger, at));
            // The last argument says a calendar is available.
            for (TrayAction action : DecideTrayMessage(message, flags, true).actions) {
                toggled += action == TrayAction::toggleClock;
                calendarShown |= action == TrayAction::ShowCalendar;
            }
        }
        QCOMPARE(toggled, toggles);
        QCOMPARE(calendarShown, calendar);
    }
};

QTEST_GUILESS_MAIN(TestTrayClicks)
#include "test_tray_clicks.moc"
