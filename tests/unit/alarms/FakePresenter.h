#pragma once
// A presenter that shows nothing: it keeps every firing handed to it, in order, and which firing's keeper
// took which sound.
#include "alarms/run/FiringPresenter.h"

#include <QStringList>
#include <QVector>
#include <QtTest>
#include <functional>

namespace horalume {

// Failures print the firing, not "<no value>".
inline char* toString(const AlarmFiring& firing)
{
    static const char* const kinds[] = {"on time", "missed", "snoozed", "snoozed late"};
    const QString text = QStringLiteral("alarm %1 %2%3%4%5")
                             .arg(firing.alarm)
                             .arg(QLatin1String(kinds[int(firing.kind)]))
                             .arg(firing.due.isValid() ? QLatin1Char(' ') + firing.due.toString(QStringLiteral("yyyy-MM-dd hh:mm:ss")) : QString())
                             .arg(firing.showsPopup ? QString() : QStringLiteral(", no popup"))
                             .arg(firing.runsEntry ? QStringLiteral(", runs its entry") : QString());
    return qstrdup(text.toUtf8().constData());
}

class FakePresenter final : public FiringPresenter {
public:
    QVector<AlarmFiring> firings;
    // "<alarm> <sound id>" for each sound a keeper was given.
    QStringList keptSounds;
    // Told of each firing as it comes, before it is kept.
    std::function<void(const AlarmFiring&)> onPresent;
    // Told of each sound a keeper takes, as it takes it.
    std::function<void(int alarm, SoundId id)> onKeep;

    SoundKeeper present(const AlarmFiring& firing, const AlarmRecord&) override
    {
        if (onPresent)
            onPresent(firing);
        firings.append(firing);
        if (!firing.showsPopup)
            return {};
        return [this, n = firing.alarm](SoundId id) {
            keptSounds << QStringLiteral("%1 %2").arg(n).arg(id);
            if (onKeep)
                onKeep(n, id);
        };
    }

    // The alarms whose firings showed a popup, in order.
    QVector<int> popups() const
    {
        QVector<int> alarms;
        for (const AlarmFiring& firing : firings) {
            if (firing.showsPopup)
                alarms << firing.alarm;
        }
        return alarms;
    }
};

} // namespace horalume

Q_DECLARE_METATYPE(horalume::AlarmFiring)
