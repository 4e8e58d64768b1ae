#pragma once

#include <QList>
#include <QTableView>

namespace tempolift {

// The shift table: four centred columns that share the table's width in the
// proportions of their natural widths, rows 22 pixels high, 16 of them
// visible by nature (more in a taller window, fewer in a shorter one), no
// row numbers. A thin scroll bar shows when rows lie out of sight. The
// instruments' table is one too, with columns and rows of its own
// (set_shape), which keep their natural widths at the least and scroll
// sideways.
//
// It chooses whole rows. Every key that moves the keyboard's row chooses the
// row it moves to, Ctrl or not, even a key that lands on the row it left,
// and Shift extends the choice from the row chosen last; Home and End go
// to the first and the last row, Ctrl+A chooses them all, Ctrl+C asks for the
// chosen ones to be copied. Inside a choice of several rows, an outline marks
// the keyboard's row. The keyboard's row exists only while the table has the
// keyboard (so screen readers see one control focused); the table remembers
// it meanwhile. Its context menu (right button or the Menu key) copies the
// chosen rows or the whole table, chooses all, and shows the keyboard's row
// whole.
//
// A value too long for its cell keeps its first and last characters around
// an ellipsis in the middle, and shows whole in a tooltip that wraps within
// the screen.
class ShiftTableView : public QTableView {
    Q_OBJECT

public:
    static constexpr int row_height = 22;
    static constexpr int visible_rows = 16;
    static constexpr int fewest_visible_rows = 2;

    explicit ShiftTableView(QWidget* parent = nullptr);

    void setModel(QAbstractItemModel* model) override;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

    // The columns' natural widths, in whose proportions they share the
    // table's width, and the rows in sight by nature, in place of the shift
    // table's. In a table narrower than their sum they keep them, and a
    // scroll bar (or Left and Right) shows the rest.
    void set_shape(const QList<int>& natural_widths, int rows_in_sight);

    // The tallest height up to available whose body holds whole rows.
    int whole_rows_height(int available) const;

    // Makes row the keyboard's row and shows it in the middle of the view (at
    // the top when every row fits), and keeps it there through resizes until
    // the user scrolls; -1 shows the top.
    void centre_on_row(int row);

    // The selected rows, in display order.
    QList<int> selected_rows() const;

    // The row the keyboard is on, or comes back to when it returns; -1 when none.
    int keyboard_row() const;

    // How many rows a choice of several holds, as screen readers say it;
    // empty for a choice of one row or none.
    QString choice_reading() const;

    // Whether the keyboard's row is drawn with an outline: while the table has
    // the keyboard and its choice is other than that one row.
    bool marks_keyboard_row() const { return mark_keyboard_row_; }

    // The tooltip's text for a value: the value cut into lines that fit in
    // width pixels of this font.
    static QString wrapped_value(const QString& value, const QFontMetrics& metrics, int width);

signals:
    // Ctrl+C (or the platform's copy key) in the table, or its menu.
    void copy_requested();
    // The context menu's "Copier le tableau".
    void copy_table_requested();
    // The context menu's "Voir la ligne entière".
    void whole_row_requested(int row);

protected:
    QModelIndex moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers) override;
    QItemSelectionModel::SelectionFlags selectionCommand(const QModelIndex& index,
                                                         const QEvent* event = nullptr) const override;
    void keyPressEvent(QKeyEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void currentChanged(const QModelIndex& current, const QModelIndex& previous) override;
    void selectionChanged(const QItemSelection& selected, const QItemSelection& deselected) override;
    void resizeEvent(QResizeEvent* event) override;
    bool viewportEvent(QEvent* event) override;

private slots:
    void stop_keeping_centred();

private:
    QSize size_for_rows(int rows) const;
    void share_width();
    void scroll_to_centred_row();
    bool is_elided(const QModelIndex& index) const;
    // Tells screen readers which row the keyboard is on.
    void announce_keyboard_row();

    QList<int> natural_widths_;
    int rows_in_sight_ = visible_rows;
    bool scrolls_sideways_ = false;
    int centred_row_ = -1;
    bool keep_centred_ = false;
    int resting_row_ = -1;  // the keyboard's row while the keyboard is elsewhere
    bool mark_keyboard_row_ = false;
};

// Shows every value of a row whole, each after its heading, in a message box
// over parent titled by the row's first value: the view elides values too
// long for their cells. Nothing for a row the model does not have.
void show_row_whole(QWidget* parent, const QAbstractItemModel& model, int row);

}  // namespace tempolift
