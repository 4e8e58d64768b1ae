#include "result_area.hpp"

namespace tempolift {

ResultArea::ResultArea(QWidget* parent) : QPlainTextEdit(parent)
{
    setReadOnly(true);
    // Read-only, but the keyboard can still move a caret, select and copy.
    setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    // Lines longer than the area (a tempo of 300 digits) can be scrolled to.
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setLineWrapMode(QPlainTextEdit::NoWrap);
}

int ResultArea::height_for_lines(int lines) const
{
    const int margins = 2 * (static_cast<int>(document()->documentMargin()) + frameWidth());
    return fontMetrics().lineSpacing() * lines + margins;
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
