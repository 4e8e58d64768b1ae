#include "shift_table_view.hpp"

#include <QHeaderView>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QScrollBar>
#include <QStyledItemDelegate>
#include <QToolTip>
#include <algorithm>
#include <array>
#include <numeric>

#include "palette.hpp"

namespace tempolift {
namespace {

// The columns' natural widths; the table's width is shared in their proportions.
constexpr std::array<int, 4> column_widths = {80, 130, 120, 140};
constexpr int natural_width = std::accumulate(column_widths.begin(), column_widths.end(), 0);

// Cells drawn without the style's mark on the current cell: the table
// selects rows, and its whole current row already shows. Rows the keyboard
// has left stay selected, in a quiet grey.
class RowCellDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

protected:
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override
    {
        QStyledItemDelegate::initStyleOption(option, index);
        option->state &= ~QStyle::State_HasFocus;
        if (option->widget != nullptr && !option->widget->hasFocus()) {
            option->palette.setColor(QPalette::Highlight, QColor(QLatin1String(palette::button_hover)));
            option->palette.setColor(QPalette::HighlightedText, QColor(QLatin1String(palette::text)));
        }
    }
};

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
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setShowGrid(false);
    setWordWrap(false);
    setTextElideMode(Qt::ElideRight);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Tab leaves the table; arrows, Page keys and the wheel scroll it, by
    // whole rows.
    setTabKeyNavigation(false);
    setVerticalScrollMode(QAbstractItemView::ScrollPerItem);
    setItemDelegate(new RowCellDelegate(this));
    connect(verticalScrollBar(), &QScrollBar::actionTriggered, this, &ShiftTableView::stop_keeping_centred);
}

void ShiftTableView::setModel(QAbstractItemModel* model)
{
    QTableView::setModel(model);
    share_width();
}

QSize ShiftTableView::size_for_rows(int rows) const
{
    const int frame = 2 * frameWidth();
    return {natural_width + frame, horizontalHeader()->sizeHint().height() + rows * row_height + frame};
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

void ShiftTableView::centre_on_row(int row)
{
    centred_row_ = row;
    keep_centred_ = true;
    if (row >= 0) {
        selectionModel()->setCurrentIndex(model()->index(row, 0), QItemSelectionModel::NoUpdate);
    }
    scroll_to_centred_row();
}

void ShiftTableView::scroll_to_centred_row()
{
    // Scrolling goes by whole rows, the scroll value being the first row in
    // sight: as many rows above the centred one as below, one more below
    // when their count is odd.
    updateGeometries();  // the scroll range of the rows just inserted
    const int rows_in_sight = std::max(1, viewport()->height() / row_height);
    const int first = centred_row_ < 0 ? 0 : centred_row_ - (rows_in_sight - 1) / 2;
    verticalScrollBar()->setValue(std::clamp(first, 0, verticalScrollBar()->maximum()));
}

void ShiftTableView::stop_keeping_centred()
{
    keep_centred_ = false;
}

QList<int> ShiftTableView::selected_rows() const
{
    QList<int> rows;
    for (const QModelIndex& index : selectionModel()->selectedRows()) {
        rows.append(index.row());
    }
    std::sort(rows.begin(), rows.end());
    return rows;
}

QModelIndex ShiftTableView::moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers)
{
    // The table moves by rows: Home and End go to the first and the last row,
    // not to the ends of the current one.
    if (action == MoveHome || action == MoveEnd) {
        modifiers |= Qt::ControlModifier;
    }
    return QTableView::moveCursor(action, modifiers);
}

void ShiftTableView::keyPressEvent(QKeyEvent* event)
{
    stop_keeping_centred();
    if (event->matches(QKeySequence::Copy)) {
        emit copy_requested();
        event->accept();
        return;
    }
    if (event->matches(QKeySequence::SelectAll)) {
        selectAll();
        event->accept();
        return;
    }
    QTableView::keyPressEvent(event);
}

void ShiftTableView::wheelEvent(QWheelEvent* event)
{
    stop_keeping_centred();
    QTableView::wheelEvent(event);
}

void ShiftTableView::focusInEvent(QFocusEvent* event)
{
    QTableView::focusInEvent(event);
    // The row the keyboard is on shows as selected as soon as the table has
    // the keyboard, so arrows, Ctrl+C and the eye agree on it.
    if (!selectionModel()->hasSelection() && currentIndex().isValid()) {
        selectionModel()->select(currentIndex(), QItemSelectionModel::Select | QItemSelectionModel::Rows);
    }
}

void ShiftTableView::resizeEvent(QResizeEvent* event)
{
    QTableView::resizeEvent(event);
    share_width();
    if (keep_centred_) {
        scroll_to_centred_row();
    }
}

void ShiftTableView::share_width()
{
    const int width = viewport()->width();
    int given = 0;
    for (std::size_t column = 0; column < column_widths.size(); ++column) {
        // The last column takes what rounding left, so the row ends at the edge.
        const int share = column + 1 == column_widths.size() ? width - given
                                                              : width * column_widths[column] / natural_width;
        horizontalHeader()->resizeSection(static_cast<int>(column), share);
        given += share;
    }
}

bool ShiftTableView::is_elided(const QModelIndex& index) const
{
    // The item's text keeps a margin on each side of the cell.
    const int margins = 2 * (style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, this) + 1);
    return fontMetrics().horizontalAdvance(index.data().toString()) + margins > visualRect(index).width();
}

bool ShiftTableView::viewportEvent(QEvent* event)
{
    if (event->type() != QEvent::ToolTip) {
        return QTableView::viewportEvent(event);
    }
    const auto* help = static_cast<QHelpEvent*>(event);
    const QModelIndex index = indexAt(help->pos());
    if (index.isValid() && is_elided(index)) {
        QToolTip::showText(help->globalPos(), index.data().toString(), viewport(), visualRect(index));
    } else {
        QToolTip::hideText();
    }
    return true;
}

}  // namespace tempolift
