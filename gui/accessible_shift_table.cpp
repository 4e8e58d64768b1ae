#include "accessible_shift_table.hpp"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QHash>
#include <QHeaderView>
#include <QPersistentModelIndex>
#include <QPointer>
#include <QWindow>
#include <utility>

#include "shift_table_view.hpp"

namespace tempolift {
namespace {

// What the table's heading and data cells share: no children, no QObject of
// their own, the table as parent.
class TablePart : public QAccessibleInterface {
public:
    explicit TablePart(ShiftTableView* view) : view_(view) {}

    QObject* object() const override { return nullptr; }
    // The native window belongs to the top-level widget, and is null until that widget has one.
    QWindow* window() const override { return view_ ? view_->window()->windowHandle() : nullptr; }
    // Asks Qt for the view's interface rather than keeping a pointer to it; with the view gone,
    // the answer is null.
    QAccessibleInterface* parent() const override { return QAccessible::queryAccessibleInterface(view_); }
    QAccessibleInterface* child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    void setText(QAccessible::Text, const QString&) override {}

protected:
    // Turns null when the view is destroyed, so a part that outlives it reports itself invalid
    // instead of following a dangling pointer.
    QPointer<ShiftTableView> view_;
};

// A column's heading.
class HeadingCell : public TablePart {
public:
    HeadingCell(ShiftTableView* view, int column) : TablePart(view), column_(column) {}

    int column() const { return column_; }

    bool isValid() const override
    {
        // A heading is tied to a column number alone: one made for column 3 turns invalid when the
        // model shrinks to three columns.
        return view_ && view_->model() != nullptr && column_ < view_->model()->columnCount();
    }

    QString text(QAccessible::Text kind) const override
    {
        if (kind != QAccessible::Name || !isValid()) {
            return {};
        }
        return view_->model()->headerData(column_, Qt::Horizontal, Qt::DisplayRole).toString();
    }

    QRect rect() const override
    {
        if (!isValid()) {
            return {};
        }
        const QHeaderView* header = view_->horizontalHeader();
        // The section's position already accounts for sideways scrolling and is relative to the
        // header's viewport. With a section at 120 and the viewport at (300, 200) on the screen,
        // the heading starts at (420, 200).
        const QRect section(header->sectionViewportPosition(column_), 0, header->sectionSize(column_),
                            header->height());
        return section.translated(header->viewport()->mapToGlobal(QPoint(0, 0)));
    }

    QAccessible::Role role() const override { return QAccessible::ColumnHeader; }

    QAccessible::State state() const override
    {
        QAccessible::State state;
        state.invisible = !isValid() || !view_->horizontalHeader()->isVisible();
        return state;
    }

private:
    int column_;
};

// A cell of a row; the table chooses whole rows.
class RowCell : public TablePart, public QAccessibleTableCellInterface {
public:
    RowCell(ShiftTableView* view, const QModelIndex& index) : TablePart(view), index_(index) {}

    bool isValid() const override { return view_ && index_.isValid(); }

    void* interface_cast(QAccessible::InterfaceType type) override
    {
        // The cast matters: with two base classes, the table cell part lies at another address
        // than the object's first base, and the caller takes the void pointer for exactly that
        // part.
        return type == QAccessible::TableCellInterface ? static_cast<QAccessibleTableCellInterface*>(this)
                                                       : nullptr;
    }

    QString text(QAccessible::Text kind) const override
    {
        if (!isValid()) {
            return {};
        }
        if (kind == QAccessible::Name) {
            const QString reading = index_.data(Qt::AccessibleTextRole).toString();
            return reading.isEmpty() ? index_.data(Qt::DisplayRole).toString() : reading;
        }
        if (kind == QAccessible::Description) {
            // The keyboard's cell tells how many rows a choice of several holds.
            return state().focused ? view_->choice_reading() : QString();
        }
        return {};
    }

    QRect rect() const override
    {
        if (!isValid()) {
            return {};
        }
        return view_->visualRect(index_).translated(view_->viewport()->mapToGlobal(QPoint(0, 0)));
    }

    QAccessible::Role role() const override { return QAccessible::Cell; }

    QAccessible::State state() const override
    {
        QAccessible::State state;
        if (!isValid()) {
            state.invisible = true;
            return state;
        }
        state.selectable = true;
        state.focusable = true;
        state.extSelectable = true;
        state.selected = isSelected();
        // The view keeps a current index even without keyboard focus, so both conditions are
        // needed.
        state.focused = view_->hasFocus() && view_->currentIndex() == index_;
        // A cell scrolled out of the viewport counts as invisible, although its row is still in
        // the table.
        state.invisible = !view_->viewport()->rect().intersects(view_->visualRect(index_));
        return state;
    }

    // Validity is tested first because the selection model is reached through the view, which may
    // be gone.
    bool isSelected() const override { return isValid() && view_->selectionModel()->isSelected(index_); }
    QList<QAccessibleInterface*> columnHeaderCells() const override
    {
        // Headings are the table's first children, so a column's number is also its heading's
        // child number.
        QAccessibleInterface* heading = table() != nullptr ? table()->child(index_.column()) : nullptr;
        return heading != nullptr ? QList<QAccessibleInterface*>{heading} : QList<QAccessibleInterface*>{};
    }
    QList<QAccessibleInterface*> rowHeaderCells() const override { return {}; }
    int columnIndex() const override { return index_.column(); }
    int rowIndex() const override { return index_.row(); }
    int columnExtent() const override { return 1; }
    int rowExtent() const override { return 1; }
    QAccessibleInterface* table() const override { return parent(); }

private:
    // Follows its row when others are inserted or removed above it, and turns invalid when the row
    // goes or the model is reset. The cell may therefore move away from the number it was made
    // under, which child() checks.
    QPersistentModelIndex index_;
};

// What a screen reader says as the table's choice changes as a whole: how
// many rows it holds. Orca says nothing of a change of choice within a
// table (Qt 6.4 tells one only cell by cell), nor of a new description
// (Qt sends the object for the new text), but says a notification that
// shows. No part of the table: its children are the table's contents.
class ChoiceNotice : public TablePart {
public:
    using TablePart::TablePart;

    bool isValid() const override { return view_ != nullptr; }
    QString text(QAccessible::Text kind) const override
    {
        return kind == QAccessible::Name && isValid() ? view_->choice_reading() : QString();
    }
    QRect rect() const override { return {}; }
    QAccessible::Role role() const override { return QAccessible::Notification; }
    QAccessible::State state() const override { return {}; }
};

// The table itself. Its children: the headings first, then each row's
// cells, row by row. Each child's interface is made once and kept while it
// stands at its place, so that a screen reader holding it meets the same
// object again, until the rows change.
class AccessibleShiftTable : public QAccessibleWidget, public QAccessibleTableInterface {
public:
    explicit AccessibleShiftTable(ShiftTableView* view) : QAccessibleWidget(view, QAccessible::Table) {}

    ~AccessibleShiftTable() override
    {
        forget_children();
        if (notice_ != 0) {
            QAccessible::deleteAccessibleInterface(notice_);
        }
    }

    QAccessibleInterface* choice_notice()
    {
        if (notice_ == 0) {
            notice_ = QAccessible::registerAccessibleInterface(new ChoiceNotice(view()));
        }
        return QAccessible::accessibleInterface(notice_);
    }

    void* interface_cast(QAccessible::InterfaceType type) override
    {
        if (type == QAccessible::TableInterface) {
            return static_cast<QAccessibleTableInterface*>(this);
        }
        return QAccessibleWidget::interface_cast(type);
    }

    QAccessible::State state() const override
    {
        QAccessible::State state = QAccessibleWidget::state();
        state.multiSelectable = true;
        return state;
    }

    // The headings count as one more row: 4 columns and 10 rows make 4 * 11 = 44 children. Without
    // a model there are none.
    int childCount() const override { return columnCount() * (rowCount() + 1); }

    QAccessibleInterface* child(int index) const override
    {
        if (index < 0 || index >= childCount()) {
            return nullptr;
        }
        // Rows that changed while no screen reader listened bring no word of
        // it (modelChange): a kept child that no longer stands at its place
        // makes way for a new one.
        if (const auto known = children_.find(index); known != children_.end()) {
            // The lookup gives null when the interface was deleted by other means, which a kept
            // pointer could not tell.
            QAccessibleInterface* kept = QAccessible::accessibleInterface(*known);
            if (kept != nullptr && kept->isValid() && indexOfChild(kept) == index) {
                return kept;
            }
            QAccessible::deleteAccessibleInterface(*known);
            children_.erase(known);
        }
        const int columns = columnCount();
        // Undoes child_index: with 4 columns, child 14 is row 14 / 4 - 1 = 2, column 14 % 4 = 2.
        // Numbers below 4 are the headings.
        QAccessibleInterface* made =
            index < columns
                ? static_cast<QAccessibleInterface*>(new HeadingCell(view(), index))
                : new RowCell(view(), view()->model()->index(index / columns - 1, index % columns));
        // Registering hands the new interface over to Qt's cache; only its id is kept here.
        children_.insert(index, QAccessible::registerAccessibleInterface(made));
        return made;
    }

    int indexOfChild(const QAccessibleInterface* child) const override
    {
        if (const auto* heading = dynamic_cast<const HeadingCell*>(child)) {
            // Comparing the parent turns away the parts of another shift table, whose numbers
            // would look just as plausible.
            return heading->parent() == this ? heading->column() : -1;
        }
        if (const auto* cell = dynamic_cast<const RowCell*>(child)) {
            return cell->parent() == this && cell->isValid() ? child_index(cell->rowIndex(), cell->columnIndex())
                                                             : -1;
        }
        return -1;
    }

    QAccessibleInterface* childAt(int x, int y) const override
    {
        const QPoint global(x, y);
        const QHeaderView* header = view()->horizontalHeader();
        // Header and rows have separate viewports, so the screen point is mapped into each one's
        // own coordinates.
        const QPoint on_header = header->viewport()->mapFromGlobal(global);
        if (header->isVisible() && header->viewport()->rect().contains(on_header)) {
            // Past the last section the header answers -1, which child() turns into null. The
            // logical index is the model's column, even if sections were moved.
            return child(header->logicalIndexAt(on_header));
        }
        const QModelIndex index = view()->indexAt(view()->viewport()->mapFromGlobal(global));
        return index.isValid() ? cellAt(index.row(), index.column()) : nullptr;
    }

    QAccessibleInterface* focusChild() const override
    {
        // The current cell stands for the focus, since cells are not widgets and cannot hold it
        // themselves.
        const QModelIndex current = view()->currentIndex();
        return view()->hasFocus() && current.isValid() ? cellAt(current.row(), current.column()) : nullptr;
    }

    QAccessibleInterface* caption() const override { return nullptr; }
    QAccessibleInterface* summary() const override { return nullptr; }

    QAccessibleInterface* cellAt(int row, int column) const override
    {
        if (row < 0 || row >= rowCount() || column < 0 || column >= columnCount()) {
            return nullptr;
        }
        return child(child_index(row, column));
    }

    int selectedCellCount() const override { return static_cast<int>(selectedCells().size()); }

    QList<QAccessibleInterface*> selectedCells() const override
    {
        QList<QAccessibleInterface*> cells;
        // Selection goes by whole rows, so two selected rows of 4 columns give 8 cells. The list
        // holds the table's own children, which the caller must not delete.
        for (const int row : selectedRows()) {
            for (int column = 0; column < columnCount(); ++column) {
                cells.append(cellAt(row, column));
            }
        }
        return cells;
    }

    QString columnDescription(int column) const override
    {
        return model() != nullptr ? model()->headerData(column, Qt::Horizontal, Qt::DisplayRole).toString()
                                  : QString();
    }

    // The row's shift, which its hidden heading would show.
    QString rowDescription(int row) const override
    {
        return model() != nullptr ? model()->headerData(row, Qt::Vertical, Qt::AccessibleTextRole).toString()
                                  : QString();
    }

    // Columns are never chosen on their own: the table chooses rows.
    int selectedColumnCount() const override { return 0; }
    QList<int> selectedColumns() const override { return {}; }
    bool isColumnSelected(int) const override { return false; }
    bool selectColumn(int) override { return false; }
    bool unselectColumn(int) override { return false; }

    int selectedRowCount() const override { return static_cast<int>(selectedRows().size()); }
    // The row count, the cell list and the test for one row all derive from this list, so they
    // agree with what the view reports.
    QList<int> selectedRows() const override { return view()->selected_rows(); }
    bool isRowSelected(int row) const override { return selectedRows().contains(row); }
    // Adds the row to the selection and leaves the other selected rows as they are. The result
    // tells whether the row exists, not whether its state changed.
    bool selectRow(int row) override { return choose_row(row, QItemSelectionModel::Select); }
    bool unselectRow(int row) override { return choose_row(row, QItemSelectionModel::Deselect); }

    int columnCount() const override { return model() != nullptr ? model()->columnCount() : 0; }
    // Zero without a model, which makes the range checks in child(), cellAt() and choose_row()
    // refuse every index before they touch the model.
    int rowCount() const override { return model() != nullptr ? model()->rowCount() : 0; }

    // Rows come and go together (the table is refilled whole): the children
    // made for the old ones go.
    void modelChange(QAccessibleTableModelChangeEvent*) override { forget_children(); }

private:
    // Holds because the constructor accepts nothing but a ShiftTableView.
    ShiftTableView* view() const { return static_cast<ShiftTableView*>(widget()); }
    const QAbstractItemModel* model() const { return view()->model(); }

    // The added 1 skips the headings: with 4 columns, row 2, column 2 is child 3 * 4 + 2 = 14.
    // child() does the reverse, so the two must change together.
    int child_index(int row, int column) const { return (row + 1) * columnCount() + column; }

    bool choose_row(int row, QItemSelectionModel::SelectionFlag how)
    {
        if (row < 0 || row >= rowCount()) {
            return false;
        }
        // One index in column 0 is enough, as the Rows flag widens it to the whole row.
        view()->selectionModel()->select(model()->index(row, 0), how | QItemSelectionModel::Rows);
        return true;
    }

    void forget_children()
    {
        for (const QAccessible::Id id : std::as_const(children_)) {
            QAccessible::deleteAccessibleInterface(id);
        }
        // The ids mean nothing once their interfaces are deleted, so they go too, and child()
        // starts afresh.
        children_.clear();
    }

    mutable QHash<int, QAccessible::Id> children_;
    QAccessible::Id notice_ = 0;
};

}  // namespace

void tell_screen_readers(ShiftTableView* view, int row, int column, QAccessible::Event event)
{
    // Without an assistive tool listening, no interface is built merely to announce something.
    if (!QAccessible::isActive()) {
        return;
    }
    QAccessibleInterface* table = QAccessible::queryAccessibleInterface(view);
    if (table == nullptr || table->tableInterface() == nullptr) {
        return;
    }
    // A row or column out of range gives no cell, and nothing is announced.
    if (QAccessibleInterface* cell = table->tableInterface()->cellAt(row, column)) {
        // Built from the interface, as a cell has no QObject that could identify it.
        QAccessibleEvent told(cell, event);
        QAccessible::updateAccessibility(&told);
    }
}

void tell_screen_readers_of_new_choice(ShiftTableView* view)
{
    if (!QAccessible::isActive()) {
        return;
    }
    QAccessibleEvent whole(view, QAccessible::SelectionWithin);
    QAccessible::updateAccessibility(&whole);
    auto* table = dynamic_cast<AccessibleShiftTable*>(QAccessible::queryAccessibleInterface(view));
    if (table != nullptr && !view->choice_reading().isEmpty()) {
        QAccessibleEvent count(table->choice_notice(), QAccessible::ObjectShow);
        QAccessible::updateAccessibility(&count);
    }
}

QAccessibleInterface* accessible_shift_table(const QString& class_name, QObject* object)
{
    // Qt may offer the names of base classes as well as the object's own, so the full name,
    // namespace included, picks out this view. Null leaves other objects to the other factories.
    if (class_name == QLatin1String("tempolift::ShiftTableView")) {
        if (auto* view = qobject_cast<ShiftTableView*>(object)) {
            // The caller takes ownership of the new interface.
            return new AccessibleShiftTable(view);
        }
    }
    return nullptr;
}

}  // namespace tempolift
