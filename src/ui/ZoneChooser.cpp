/*
 * A filter box over a list of time zones. The constructor adds one list item per zone entry, in
 * the entries' order, and stores the zone name in the item's user data. applyFilter hides the rows
 * whose entry does not match the typed text, and zone() and setZone read and set the selected row
 * by that name. zoneChanged is emitted on every change of the current item, with an empty name
 * when nothing is selected.
 */
#include "ui/ZoneChooser.h"

#include <QCoreApplication>
#include <QLineEdit>
#include <QListWidget>
#include <QVBoxLayout>

namespace horalume {

ZoneChooser::ZoneChooser(const QDateTime& utcNow, QWidget* parent)
    : QWidget(parent), entries_(ZoneEntries(utcNow)), filter_(new QLineEdit(this)), list_(new QListWidget(this))
{
    filter_->setObjectName(QStringLiteral("ZoneFilter"));
    filter_->setPlaceholderText(QCoreApplication::translate("ZoneChooser", "Type to filter: city, region or +05:45"));
    filter_->setAccessibleName(QCoreApplication::translate("ZoneChooser", "Filter the time zones"));
    filter_->setClearButtonEnabled(true);
    list_->setObjectName(QStringLiteral("ZoneList"));
    list_->setAccessibleName(QCoreApplication::translate("ZoneChooser", "Time zones"));
    list_->setSelectionMode(QAbstractItemView::SingleSelection);
    list_->setUniformItemSizes(true);
    for (const ZoneEntry& entry : entries_) {
        auto* item = new QListWidgetItem(ZoneEntryText(entry), list_);
        item->setData(Qt::UserRole, entry.name);
    }
    // As wide as a long zone name with its offset plus 40 pixels, and twelve text lines tall.
    list_->setMinimumSize(list_->fontMetrics().horizontalAdvance(QStringLiteral("America/Argentina/ComodRivadavia   UTC+00:00")) + 40,
                          list_->fontMetrics().height() * 12);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(filter_);
    layout->addWidget(list_);
    setFocusProxy(filter_);

    connect(filter_, &QLineEdit::textChanged, this, &ZoneChooser::applyFilter);
    connect(list_, &QListWidget::currentItemChanged, this, [this] { emit zoneChanged(zone()); });
    // Down from the filter box goes into the list, so typing and choosing need no mouse.
    connect(filter_, &QLineEdit::returnPressed, this, [this] {
        // The first row the filter left visible becomes current and takes the focus; with every
        // row hidden, Return does nothing.
        for (int row = 0; row < list_->count(); ++row) {
            if (!list_->item(row)->isHidden()) {
                list_->setCurrentRow(row);
                list_->setFocus(Qt::TabFocusReason);
                return;
            }
        }
    });
}

QString ZoneChooser::zone() const
{
    const QListWidgetItem* item = list_->currentItem();
    // A current item that is not selected counts as no choice.
    return item && item->isSelected() ? item->data(Qt::UserRole).toString() : QString();
}

void ZoneChooser::setZone(const QString& name)
{
    for (int row = 0; row < list_->count(); ++row) {
        QListWidgetItem* item = list_->item(row);
        if (item->data(Qt::UserRole).toString() == name) {
            list_->setCurrentItem(item);
            item->setSelected(true);
            list_->scrollToItem(item, QAbstractItemView::PositionAtCenter);
            return;
        }
    }
    // Clearing both the current item and the selection makes zone() return empty.
    list_->setCurrentItem(nullptr);
    list_->clearSelection();
}

void ZoneChooser::applyFilter(const QString& filter)
{
    // Row and entry share an index because the items were added in the entries' order.
    for (int row = 0; row < list_->count(); ++row)
        list_->item(row)->setHidden(!ZoneMatchesFilter(entries_[std::size_t(row)], filter));
    // The choice stays through filtering even when its row is hidden; the list only scrolls to it
    // while it is shown.
    if (QListWidgetItem* current = list_->currentItem(); current && !current->isHidden())
        list_->scrollToItem(current);
}

} // namespace horalume

#include "moc_ZoneChooser.cpp"
