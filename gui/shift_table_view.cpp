#include "shift_table_view.hpp"

#include <QHeaderView>
#include <algorithm>
#include <array>

namespace tempolift {
namespace {

constexpr std::array<int, 4> column_widths = {80, 130, 120, 140};

}  // namespace

ShiftTableView::ShiftTableView(QWidget* parent) : QTableView(parent)
{
    verticalHeader()->hide();
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    verticalHeader()->setMinimumSectionSize(row_height);
    verticalHeader()->setDefaultSectionSize(row_height);
    horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    horizontalHeader()->setStretchLastSection(false);
    horizontalHeader()->setHighlightSections(false);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setShowGrid(false);
    setWordWrap(false);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Tab leaves the table; arrows, Page keys and the wheel scroll it, by
    // whole rows.
    setTabKeyNavigation(false);
    setVerticalScrollMode(QAbstractItemView::ScrollPerItem);
}

void ShiftTableView::setModel(QAbstractItemModel* model)
{
    QTableView::setModel(model);
    for (int column = 0; column < static_cast<int>(column_widths.size()); ++column) {
        horizontalHeader()->resizeSection(column, column_widths[static_cast<std::size_t>(column)]);
    }
}

QSize ShiftTableView::size_for_rows(int rows) const
{
    int width = 0;
    for (const int column_width : column_widths) {
        width += column_width;
    }
    const int frame = 2 * frameWidth();
    return {width + frame, horizontalHeader()->sizeHint().height() + rows * row_height + frame};
}

QSize ShiftTableView::sizeHint() const
{
    return size_for_rows(visible_rows);
}

QSize ShiftTableView::minimumSizeHint() const
{
    return size_for_rows(fewest_visible_rows);
}

int ShiftTableView::whole_rows_height(int available) const
{
    const int heading_and_frame = size_for_rows(0).height();
    const int rows = std::max(0, (available - heading_and_frame) / row_height);
    return std::min(available, size_for_rows(rows).height());
}

}  // namespace tempolift
