#include "table_slot.hpp"

#include <QResizeEvent>

#include "shift_table_view.hpp"

namespace tempolift {

TableSlot::TableSlot(ShiftTableView* table, QWidget* parent) : QWidget(parent), table_(table)
{
    table_->setParent(this);
    setSizePolicy(table_->sizePolicy());
}

QSize TableSlot::sizeHint() const
{
    return table_->sizeHint();
}

QSize TableSlot::minimumSizeHint() const
{
    return table_->minimumSizeHint();
}

void TableSlot::resizeEvent(QResizeEvent* event)
{
    const QSize size = event->size();
    table_->setGeometry(0, 0, size.width(), table_->whole_rows_height(size.height()));
}

}  // namespace tempolift
