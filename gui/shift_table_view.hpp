#pragma once

#include <QTableView>

namespace tempolift {

// The shift table: four fixed centred columns, rows 22 pixels high, 16 of them
// visible (fewer when the window is too short for them and the comparison's
// report), no row numbers and no scroll bars (wheel and keyboard still scroll).
class ShiftTableView : public QTableView {
    Q_OBJECT

public:
    static constexpr int row_height = 22;
    static constexpr int visible_rows = 16;
    static constexpr int fewest_visible_rows = 4;

    explicit ShiftTableView(QWidget* parent = nullptr);

    void setModel(QAbstractItemModel* model) override;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

    // The tallest height up to available whose body holds whole rows.
    int whole_rows_height(int available) const;

private:
    QSize size_for_rows(int rows) const;
};

}  // namespace tempolift
