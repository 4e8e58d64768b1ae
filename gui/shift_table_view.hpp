#pragma once

#include <QList>
#include <QTableView>

namespace tempolift {

// The shift table: four centred columns that share the table's width in the
// proportions of their natural widths, rows 22 pixels high, 16 of them
// visible (fewer when the window is too short for them and the comparison's
// report), no row numbers. A thin scroll bar shows when rows lie out of sight.
// It selects whole rows: Home and End go to the first and the last, Ctrl+A
// selects them all, Ctrl+C asks for the selected ones to be copied. A value
// too long for its cell ends in an ellipsis and shows whole in a tooltip.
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

    // The tallest height up to available whose body holds whole rows.
    int whole_rows_height(int available) const;

    // Makes row the current one and shows it in the middle of the view (at the
    // top when every row fits), and keeps it there through resizes until the
    // user scrolls; -1 shows the top.
    void centre_on_row(int row);

    // The selected rows, in display order.
    QList<int> selected_rows() const;

signals:
    // Ctrl+C (or the platform's copy key) in the table.
    void copy_requested();

protected:
    QModelIndex moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers) override;
    void keyPressEvent(QKeyEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool viewportEvent(QEvent* event) override;

private slots:
    void stop_keeping_centred();

private:
    QSize size_for_rows(int rows) const;
    void share_width();
    void scroll_to_centred_row();
    bool is_elided(const QModelIndex& index) const;

    int centred_row_ = -1;
    bool keep_centred_ = false;
};

}  // namespace tempolift
