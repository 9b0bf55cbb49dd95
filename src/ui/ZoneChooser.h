#pragma once
#include "core/ZoneList.h"

#include <QWidget>
#include <vector>

class QLineEdit;
class QListWidget;

namespace horalume {

// A zone of the system's zone database, chosen by name: a box to type in (`ZoneFilter`) that narrows the
// list below it (`ZoneList`), which shows each zone's name and its offset from UTC now.
class ZoneChooser final : public QWidget {
    Q_OBJECT
public:
    ZoneChooser(const QDateTime& utcNow, QWidget* parent = nullptr);

    // The zone chosen in the list; empty while none is.
    QString zone() const;
    // Chooses the zone when the list holds it; otherwise nothing is chosen.
    void setZone(const QString& name);

    QLineEdit* filterBox() const { return filter_; }
    QListWidget* list() const { return list_; }

signals:
    void zoneChanged(const QString& zone);

private:
    void applyFilter(const QString& filter);

    std::vector<ZoneEntry> entries_;
    QLineEdit* filter_;
    QListWidget* list_;
};

} // namespace horalume
