#include "result_area.hpp"

#include <QScrollBar>
#include <QTextBlock>
#include <algorithm>
#include <cmath>

namespace tempolift {

ResultArea::ResultArea(QWidget* parent) : QPlainTextEdit(parent)
{
    setReadOnly(true);
    // Read-only, but the keyboard can still move a caret, select and copy.
    setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    // Lines longer than the area (a tempo of 300 digits) can be scrolled to;
    // lines below it only when the window is too short for the report.
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setLineWrapMode(QPlainTextEdit::NoWrap);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Maximum);
    connect(verticalScrollBar(), &QScrollBar::rangeChanged, this, &ResultArea::hold_scroll_range);
}

int ResultArea::height_for_lines(int lines) const
{
    // Lines as the text lays them out, in fractions of a pixel; the pixel Qt
    // keeps below them; room as well for the scroll bar that long lines
    // bring, so that it never covers the last one.
    const int text = static_cast<int>(std::ceil(QFontMetricsF(font()).lineSpacing() * lines)) + 1;
    const int margins = 2 * (static_cast<int>(document()->documentMargin()) + frameWidth());
    return text + margins + horizontalScrollBar()->sizeHint().height();
}

QSize ResultArea::sizeHint() const
{
    return {QPlainTextEdit::sizeHint().width(), height_for_lines(report_lines)};
}

QSize ResultArea::minimumSizeHint() const
{
    return {QPlainTextEdit::minimumSizeHint().width(), height_for_lines(fewest_lines_)};
}

void ResultArea::set_fewest_lines(int lines)
{
    fewest_lines_ = std::clamp(lines, static_cast<int>(fewest_lines), static_cast<int>(report_lines));
    updateGeometry();
}

void ResultArea::hold_scroll_range()
{
    // Qt's range lets the text's last line reach the bottom of the area; when
    // that line is the empty one after the report's last line break, the
    // range stops one line short of it. (The scroll bar counts lines here.)
    QScrollBar* bar = verticalScrollBar();
    const QTextBlock last = document()->lastBlock();
    if (bar->maximum() > 0 && last.isValid() && last.text().isEmpty() && last.previous().isValid()) {
        const QSignalBlocker quiet(bar);
        bar->setMaximum(bar->maximum() - 1);
    }
}

}  // namespace tempolift
