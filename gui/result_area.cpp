#include "result_area.hpp"

#include <QScrollBar>

namespace tempolift {

ResultArea::ResultArea(QWidget* parent) : QPlainTextEdit(parent)
{
    setReadOnly(true);
    // Read-only, but the keyboard can still move a caret, select and copy.
    setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    // Lines longer than the area (a tempo of 300 digits) can be scrolled to;
    // the area is always tall enough for the report's lines.
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setLineWrapMode(QPlainTextEdit::NoWrap);
}

int ResultArea::height_for_lines(int lines) const
{
    // Room as well for the scroll bar that long lines bring, so that it never
    // covers the last one.
    const int margins = 2 * (static_cast<int>(document()->documentMargin()) + frameWidth());
    return fontMetrics().lineSpacing() * lines + margins + horizontalScrollBar()->sizeHint().height();
}

QSize ResultArea::sizeHint() const
{
    return {QPlainTextEdit::sizeHint().width(), height_for_lines(natural_lines)};
}

QSize ResultArea::minimumSizeHint() const
{
    return {QPlainTextEdit::minimumSizeHint().width(), height_for_lines(report_lines)};
}

}  // namespace tempolift
