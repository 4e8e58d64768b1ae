#pragma once

#include <QWidgetItem>

namespace tempolift {

class ShiftTableView;

// The table's place in the panel's layout. The table takes the top of the
// room it is given, as tall as whole rows allow, and the pixels left over
// stay empty below it, so no row is ever cut through its text. A layout item,
// not a widget: screen readers see the table directly inside its frame.
class TableSlot : public QWidgetItem {
public:
    explicit TableSlot(ShiftTableView* table);

    void setGeometry(const QRect& room) override;

private:
    ShiftTableView* table_;
};

}  // namespace tempolift
