#include "shift_table_view.hpp"

#include <QAccessible>
#include <QContextMenuEvent>
#include <QHeaderView>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QPainter>
#include <QScreen>
#include <QScrollBar>
#include <QStyledItemDelegate>
#include <QTimer>
#include <QToolTip>
#include <algorithm>
#include <array>
#include <numeric>
#include <utility>

#include "accessible_shift_table.hpp"
#include "calc/texts.hpp"
#include "message_box.hpp"
#include "palette.hpp"
#include "window_style.hpp"

namespace tempolift {
namespace {

// The shift table's columns' natural widths; the table's width is shared in their proportions.
constexpr std::array<int, 4> shift_column_widths = {80, 130, 120, 140};

// Cells drawn without the style's mark on the current cell: the table
// selects rows, and the keyboard's row has an outline of its own, drawn
// here. Rows the keyboard has left stay selected, in a quiet grey. The base
// row keeps its red in every state: red text at rest, a red fill while
// chosen, and a lighter red on the grey once the keyboard has left.
class RowCellDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        QStyledItemDelegate::paint(painter, option, index);
        const auto* view = qobject_cast<const ShiftTableView*>(option.widget);
        if (view == nullptr || !view->marks_keyboard_row() || index.row() != view->keyboard_row()) {
            return;
        }
        // Dark on a chosen row's fill, the focus colour on the table's body.
        const QColor line(QLatin1String((option.state & QStyle::State_Selected) ? palette::selection_text
                                                                                 : palette::focus));
        Qt::Edges edges = Qt::TopEdge | Qt::BottomEdge;
        if (index.column() == 0) {
            edges |= Qt::LeftEdge;
        }
        if (index.column() == index.model()->columnCount() - 1) {
            edges |= Qt::RightEdge;
        }
        draw_focus_ring(painter, option.rect, line, edges);
    }

protected:
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override
    {
        QStyledItemDelegate::initStyleOption(option, index);
        option->state &= ~QStyle::State_HasFocus;
        const bool base = index.data(Qt::ForegroundRole).isValid();
        const bool keyboard_here = option->widget != nullptr && option->widget->hasFocus();
        if (!keyboard_here) {
            option->palette.setColor(QPalette::Highlight, QColor(QLatin1String(palette::resting_selection)));
            option->palette.setColor(QPalette::HighlightedText,
                                     QColor(QLatin1String(base ? palette::resting_base_row : palette::text)));
        } else if (base) {
            option->palette.setColor(QPalette::Highlight, QColor(QLatin1String(palette::base_row)));
            option->palette.setColor(QPalette::HighlightedText, QColor(QLatin1String(palette::selection_text)));
        }
    }
};

// The headings, measured in the font they are drawn in. Qt measures every
// heading in bold, for headings it draws bold while their column is chosen,
// which this table never does (it chooses rows): that loaded a bold face
// before the window was shown, only to measure text in it.
class HeadingRow : public QHeaderView {
public:
    explicit HeadingRow(QWidget* parent) : QHeaderView(Qt::Horizontal, parent) { setSectionsClickable(true); }

protected:
    QSize sectionSizeFromContents(int section) const override
    {
        ensurePolished();
        QStyleOptionHeader option;
        initStyleOption(&option);
        option.section = section;
        option.text = model()->headerData(section, orientation(), Qt::DisplayRole).toString();
        return style()->sizeFromContents(QStyle::CT_HeaderSection, &option, QSize(), this);
    }
};

bool moves_the_keyboards_row(int key)
{
    switch (key) {
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_Home:
    case Qt::Key_End:
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
        return true;
    default:
        return false;
    }
}

}  // namespace

ShiftTableView::ShiftTableView(QWidget* parent) : QTableView(parent), natural_widths_(shift_column_widths.begin(), shift_column_widths.end())
{
    QAccessible::installFactory(accessible_shift_table);  // Qt keeps one copy of a factory
    setPalette(palette::body_palette(palette()));
    setAutoFillBackground(true);  // inside the style's border
    setHorizontalHeader(new HeadingRow(this));
    horizontalHeader()->setPalette(palette::heading_palette(horizontalHeader()->palette()));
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
    // A huge number keeps its first digits and its last ones with the
    // decimals, so that it does not read as a short one.
    setTextElideMode(Qt::ElideMiddle);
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

void ShiftTableView::set_shape(const QList<int>& natural_widths, int rows_in_sight)
{
    natural_widths_ = natural_widths;
    rows_in_sight_ = rows_in_sight;
    scrolls_sideways_ = true;
    setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    updateGeometry();
    share_width();
}

QSize ShiftTableView::size_for_rows(int rows) const
{
    const int frame = 2 * frameWidth();
    const int natural_width = std::accumulate(natural_widths_.begin(), natural_widths_.end(), 0);
    // Room below the rows for the bar of a table that scrolls sideways, so
    // that it never covers the last one.
    const int across = scrolls_sideways_ ? horizontalScrollBar()->sizeHint().height() : 0;
    return {natural_width + frame, horizontalHeader()->sizeHint().height() + rows * row_height + across + frame};
}

QSize ShiftTableView::sizeHint() const
{
    return size_for_rows(rows_in_sight_);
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
    resting_row_ = row;
    if (row >= 0 && hasFocus()) {
        selectionModel()->setCurrentIndex(model()->index(row, 0), QItemSelectionModel::NoUpdate);
    }
    scroll_to_centred_row();
}

int ShiftTableView::keyboard_row() const
{
    const QModelIndex current = currentIndex();
    return current.isValid() ? current.row() : resting_row_;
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
    // not to the ends of the current one, and the keyboard stays in the first
    // column, so that a screen reader reads each row the same way.
    if (action == MoveLeft || action == MoveRight) {
        return currentIndex();
    }
    if (action == MoveHome || action == MoveEnd) {
        modifiers |= Qt::ControlModifier;
    }
    const QModelIndex moved = QTableView::moveCursor(action, modifiers);
    return moved.isValid() ? moved.siblingAtColumn(0) : moved;
}

QItemSelectionModel::SelectionFlags ShiftTableView::selectionCommand(const QModelIndex& index,
                                                                     const QEvent* event) const
{
    // Qt moves without choosing when Ctrl is held; here the row moved to is
    // always chosen (Shift extends the choice), so that what is highlighted
    // is what Ctrl+C copies. A row made current with no event (keyPressEvent
    // below) is chosen alone, whatever keys are held.
    if (event == nullptr) {
        return QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows;
    }
    if (event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<const QKeyEvent*>(event);
        if (moves_the_keyboards_row(key->key()) && (key->modifiers() & Qt::ControlModifier)) {
            const QKeyEvent without_ctrl(QEvent::KeyPress, key->key(), key->modifiers() & ~Qt::ControlModifier,
                                         key->text());
            return QTableView::selectionCommand(index, &without_ctrl);
        }
    }
    return QTableView::selectionCommand(index, event);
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
    // The keyboard's row stays in the first column; Left and Right bring
    // into sight the columns a narrow table scrolls to, a quarter of its
    // width at a time.
    if ((event->key() == Qt::Key_Left || event->key() == Qt::Key_Right) && event->modifiers() == Qt::NoModifier &&
        horizontalScrollBar()->maximum() > 0) {
        QScrollBar& across = *horizontalScrollBar();
        across.setValue(across.value() + (event->key() == Qt::Key_Right ? 1 : -1) * viewport()->width() / 4);
        event->accept();
        return;
    }
    const QModelIndex before = currentIndex();
    QTableView::keyPressEvent(event);
    // A key that lands on the row it started from (End on the last row)
    // makes the choice it means all the same: without Shift, that row alone,
    // from which Shift extends next. Qt does nothing then, and left an older
    // choice of several rows in place, and Shift's next choice starting from
    // where the older one had.
    if (moves_the_keyboards_row(event->key()) && !(event->modifiers() & Qt::ShiftModifier) && before.isValid() &&
        currentIndex() == before) {
        setCurrentIndex(before);
    }
}

void ShiftTableView::wheelEvent(QWheelEvent* event)
{
    stop_keeping_centred();
    QTableView::wheelEvent(event);
}

void ShiftTableView::focusInEvent(QFocusEvent* event)
{
    // The keyboard comes back to the row it left, brought into sight unless
    // a click is about to choose another.
    if (!currentIndex().isValid() && resting_row_ >= 0 && resting_row_ < model()->rowCount()) {
        const bool scrolls = hasAutoScroll();
        setAutoScroll(scrolls && event->reason() != Qt::MouseFocusReason);
        selectionModel()->setCurrentIndex(model()->index(resting_row_, 0), QItemSelectionModel::NoUpdate);
        setAutoScroll(scrolls);
    }
    QTableView::focusInEvent(event);
    // The row the keyboard is on shows as selected as soon as the table has
    // the keyboard, so arrows, Ctrl+C and the eye agree on it.
    if (!selectionModel()->hasSelection() && currentIndex().isValid()) {
        selectionModel()->select(currentIndex(), QItemSelectionModel::Select | QItemSelectionModel::Rows);
    }
    // Qt tells screen readers about the table itself after this event: the
    // row comes after it.
    QTimer::singleShot(0, this, &ShiftTableView::announce_keyboard_row);
}

void ShiftTableView::focusOutEvent(QFocusEvent* event)
{
    // A menu opened from the table leaves the keyboard's row in place.
    if (event->reason() != Qt::PopupFocusReason) {
        resting_row_ = keyboard_row();
        selectionModel()->setCurrentIndex(QModelIndex(), QItemSelectionModel::NoUpdate);
    }
    QTableView::focusOutEvent(event);
}

void ShiftTableView::announce_keyboard_row()
{
    if (hasFocus() && currentIndex().isValid()) {
        tell_screen_readers(this, currentIndex().row(), 0, QAccessible::Focus);
    }
}

void ShiftTableView::contextMenuEvent(QContextMenuEvent* event)
{
    stop_keeping_centred();
    const int row = keyboard_row();
    // A window of its own, which screen readers find among the
    // application's, not inside the table.
    QMenu menu;
    menu.setAccessibleName(QString::fromUtf8(text_named("table_menu_name")));
    // Each item with its shortcut, if it has one: the item's own while the
    // menu is open, shown after its words, and said by screen readers after
    // them.
    const auto item = [&menu](std::string_view text, QKeySequence::StandardKey key = QKeySequence::UnknownKey) {
        QAction* action = menu.addAction(QString::fromUtf8(text));
        if (key != QKeySequence::UnknownKey) {
            action->setShortcut(key);
            action->setShortcutVisibleInContextMenu(true);
        }
        return action;
    };
    QAction* copy_chosen = item(text_named("copy_chosen_rows"), QKeySequence::Copy);
    copy_chosen->setEnabled(selectionModel()->hasSelection());
    QAction* copy_table = item(text_named("copy_table"));
    QAction* choose_all = item(text_named("choose_all_rows"), QKeySequence::SelectAll);
    choose_all->setEnabled(model()->rowCount() > 0);
    // The line shows no words, but screen readers read its name.
    menu.addSeparator()->setText(QString::fromUtf8(text_named("menu_separator_name")));
    QAction* whole_row = item(text_named("show_whole_row"));
    whole_row->setEnabled(row >= 0 && row < model()->rowCount());
    // From the keyboard, the menu opens on the keyboard's row.
    QPoint where = event->globalPos();
    if (event->reason() == QContextMenuEvent::Keyboard) {
        const QRect place = row >= 0 ? visualRect(model()->index(row, 0)) : QRect();
        const QPoint inside = viewport()->rect().contains(place.center()) ? place.center()
                                                                            : viewport()->rect().center();
        where = viewport()->mapToGlobal(inside);
        // On its first item, once shown: screen readers hear the menu open
        // (Qt makes no item active until Down).
        QTimer::singleShot(0, &menu, [&menu] {
            const QList<QAction*> items = menu.actions();
            const auto first = std::find_if(items.begin(), items.end(),
                                            [](const QAction* action) { return action->isEnabled() && !action->isSeparator(); });
            if (first != items.end()) {
                menu.setActiveAction(*first);
            }
        });
    }
    const QAction* chosen = menu.exec(where);
    if (chosen == copy_chosen) {
        emit copy_requested();
    } else if (chosen == copy_table) {
        emit copy_table_requested();
    } else if (chosen == choose_all) {
        selectAll();
    } else if (chosen == whole_row) {
        emit whole_row_requested(row);
    }
    event->accept();
}

void ShiftTableView::currentChanged(const QModelIndex& current, const QModelIndex& previous)
{
    // Past QTableView's version, whose event for screen readers points at
    // another cell than the table's interface has there; the row is told here.
    QAbstractItemView::currentChanged(current, previous);
    announce_keyboard_row();
    // Qt repaints the cells that changed; the outline goes round whole rows.
    viewport()->update();
}

void ShiftTableView::selectionChanged(const QItemSelection& selected, const QItemSelection& deselected)
{
    // Past QTableView's version, as for currentChanged. The keyboard's move
    // chooses a row and leaves one: each of their cells is told. A wider
    // change (Ctrl+A, Shift+End, a click in a choice of several) is told as
    // one change of the choice, with its count: the largest table's 98,000
    // cells, told one by one, kept Orca busy for minutes.
    QAbstractItemView::selectionChanged(selected, deselected);
    const auto rows = [](const QItemSelection& ranges) {
        qsizetype count = 0;
        for (const QItemSelectionRange& range : ranges) {
            count += range.height();
        }
        return count;
    };
    if (rows(selected) <= 1 && rows(deselected) <= 1) {
        const std::pair<const QItemSelection&, QAccessible::Event> changes[] = {
            {selected, QAccessible::SelectionAdd}, {deselected, QAccessible::SelectionRemove}};
        for (const auto& [cells, event] : changes) {
            for (const QModelIndex& cell : cells.indexes()) {
                tell_screen_readers(this, cell.row(), cell.column(), event);
            }
        }
    } else {
        tell_screen_readers_of_new_choice(this);
    }
    // A choice of one row or of several: the outline comes or goes.
    viewport()->update();
}

QString ShiftTableView::choice_reading() const
{
    const qsizetype chosen = selectionModel()->selectedRows().size();
    return chosen > 1 ? QString::fromUtf8(text_named("chosen_rows")).arg(chosen) : QString();
}

void ShiftTableView::paintEvent(QPaintEvent* event)
{
    // The outline shows which end of a choice of several rows moves next; a
    // single chosen row is the keyboard's row already.
    const QModelIndex current = currentIndex();
    const QItemSelection chosen = selectionModel()->selection();
    const bool just_that_row = chosen.size() == 1 && chosen.first().top() == current.row() &&
                               chosen.first().bottom() == current.row();
    mark_keyboard_row_ = hasFocus() && current.isValid() && !just_that_row;
    QTableView::paintEvent(event);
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
    const int natural_width = std::max(1, std::accumulate(natural_widths_.begin(), natural_widths_.end(), 0));
    const int width = scrolls_sideways_ ? std::max(viewport()->width(), natural_width) : viewport()->width();
    int given = 0;
    for (int column = 0; column < natural_widths_.size(); ++column) {
        // The last column takes what rounding left, so the row ends at the edge.
        const int share = column + 1 == natural_widths_.size() ? width - given
                                                                : width * natural_widths_[column] / natural_width;
        horizontalHeader()->resizeSection(column, share);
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
        // At most half the screen wide, and never wider than the screen.
        const QScreen* shown_on = screen();
        const int room = shown_on != nullptr ? shown_on->availableGeometry().width() / 2 : 400;
        QToolTip::showText(help->globalPos(),
                           wrapped_value(index.data().toString(), QFontMetrics(QToolTip::font()), room), viewport(),
                           visualRect(index));
    } else {
        QToolTip::hideText();
    }
    return true;
}

QString ShiftTableView::wrapped_value(const QString& value, const QFontMetrics& metrics, int width)
{
    QString wrapped;
    int line_width = 0;
    for (const QChar character : value) {
        const int advance = metrics.horizontalAdvance(character);
        if (line_width > 0 && line_width + advance > width) {
            wrapped += QLatin1Char('\n');
            line_width = 0;
        }
        wrapped += character;
        line_width += advance;
    }
    return wrapped;
}

void show_row_whole(QWidget* parent, const QAbstractItemModel& model, int row)
{
    if (row < 0 || row >= model.rowCount()) {
        return;
    }
    // Each value after its heading, a long one cut into lines that fit.
    const QFontMetrics metrics = parent->fontMetrics();
    const int room = 40 * metrics.horizontalAdvance(QLatin1Char('0'));
    QStringList lines;
    for (int column = 0; column < model.columnCount(); ++column) {
        const QString heading = model.headerData(column, Qt::Horizontal, Qt::DisplayRole).toString();
        const QString value = model.index(row, column).data().toString();
        lines.append(QString::fromUtf8(text_named("whole_row_value"))
                         .arg(heading, ShiftTableView::wrapped_value(value, metrics, room)));
    }
    const QString first = model.index(row, 0).data().toString();
    show_message(parent, QMessageBox::Information, QString::fromUtf8(text_named("whole_row_title")).arg(first),
                 lines.join(QLatin1Char('\n')));
}

}  // namespace tempolift
