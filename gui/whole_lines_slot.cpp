#include "whole_lines_slot.hpp"

#include <utility>

namespace tempolift {

WholeLinesSlot::WholeLinesSlot(QWidget* widget, std::function<int(int room)> tallest_whole)
    : QWidgetItem(widget), tallest_whole_(std::move(tallest_whole))
{
}

void WholeLinesSlot::setGeometry(const QRect& room)
{
    QWidgetItem::setGeometry(QRect(room.topLeft(), QSize(room.width(), tallest_whole_(room.height()))));
}

}  // namespace tempolift
