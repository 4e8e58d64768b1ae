#pragma once

#include <QWidgetItem>
#include <functional>

namespace tempolift {

// The place in a panel's layout of a widget that shows whole lines of text
// (the table's rows, the report's lines). The widget takes the top of the
// room it is given, as tall as whole lines allow, and the pixels left over
// stay empty below it, so no line is ever cut through its text. A layout
// item, not a widget: screen readers see the widget directly inside its
// frame.
class WholeLinesSlot : public QWidgetItem {
public:
    // tallest_whole gives the tallest height up to the room's whose lines
    // show whole.
    WholeLinesSlot(QWidget* widget, std::function<int(int room)> tallest_whole);

    void setGeometry(const QRect& room) override;

private:
    std::function<int(int)> tallest_whole_;
};

}  // namespace tempolift
