#pragma once

#include <QWidget>

namespace tempolift {

class ShiftTableView;

// The room the panel's layout gives the table. The table takes the top of it,
// as tall as whole rows allow, and the pixels left over stay empty below it,
// so no row is ever cut through its text.
class TableSlot : public QWidget {
    Q_OBJECT

public:
    TableSlot(ShiftTableView* table, QWidget* parent);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    ShiftTableView* table_;
};

}  // namespace tempolift
