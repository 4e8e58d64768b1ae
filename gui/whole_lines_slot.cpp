#include "table_slot.hpp"

#include "shift_table_view.hpp"

namespace tempolift {

TableSlot::TableSlot(ShiftTableView* table) : QWidgetItem(table), table_(table) {}

void TableSlot::setGeometry(const QRect& room)
{
    QWidgetItem::setGeometry(QRect(room.topLeft(), QSize(room.width(), table_->whole_rows_height(room.height()))));
}

}  // namespace tempolift
