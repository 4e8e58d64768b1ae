#include "result_area.hpp"

#include <QScrollBar>
#include <QTextBlock>
#include <algorithm>
#include <cmath>

#include "calc/texts.hpp"
#include "controls.hpp"
#include "palette.hpp"

namespace tempolift {

ResultArea::ResultArea(QWidget* parent) : QPlainTextEdit(parent)
{
    setPalette(palette::body_palette(palette()));
    setAutoFillBackground(true);  // inside the style's border
    setReadOnly(true);
    // Read-only, but the keyboard can still move a caret, select and copy.
    setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    // Lines longer than the area (a tempo of 300 digits) can be scrolled to;
    // lines below it only when the window is too short for the report.
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setLineWrapMode(QPlainTextEdit::NoWrap);
    // The text's margin lies round the visible part, not in the document: a
    // plain text edit keeps the document's margin above the first line only,
    // and below the last line in sight, or once scrolled, the next line
    // showed its top in the margin left over (the top of "Ableton (base
    // 100):" under a report of nine lines).
    document()->setDocumentMargin(0);
    setViewportMargins(text_margin, text_margin, text_margin, text_margin);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Maximum);
    name_scroll_area_parts(this, text_named("of_the_report"));
    connect(verticalScrollBar(), &QScrollBar::rangeChanged, this, &ResultArea::hold_scroll_range);
    connect(horizontalScrollBar(), &QScrollBar::rangeChanged, this, &ResultArea::note_long_lines);
    // A new report is laid out after this signal, and its range set then.
    connect(this, &QPlainTextEdit::textChanged, this, &ResultArea::hold_scroll_range, Qt::QueuedConnection);
}

int ResultArea::height_for_lines(int lines) const
{
    // Lines as the text lays them out, in fractions of a pixel; room as well
    // for the scroll bar that lines too long for the area bring, so that it
    // never covers the last one.
    const int text = static_cast<int>(std::ceil(QFontMetricsF(font()).lineSpacing() * lines));
    const int margins = 2 * (text_margin + frameWidth());
    const int long_lines = has_long_lines_ ? horizontalScrollBar()->sizeHint().height() : 0;
    return text + margins + long_lines;
}

int ResultArea::whole_lines_height(int available) const
{
    for (int lines = report_lines; lines > 1; --lines) {
        if (height_for_lines(lines) <= available) {
            return height_for_lines(lines);
        }
    }
    return std::min(available, height_for_lines(1));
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

void ResultArea::showEvent(QShowEvent* event)
{
    QPlainTextEdit::showEvent(event);
    note_long_lines();
    hold_scroll_range();
}

void ResultArea::resizeEvent(QResizeEvent* event)
{
    // Qt keeps its range when only the height changed; the one here depends on it.
    QPlainTextEdit::resizeEvent(event);
    hold_scroll_range();
}

void ResultArea::note_long_lines()
{
    // Until the area is shown its width means nothing.
    const bool long_lines = isVisible() && horizontalScrollBar()->maximum() > 0;
    if (long_lines != has_long_lines_) {
        has_long_lines_ = long_lines;
        updateGeometry();
    }
}

void ResultArea::hold_scroll_range()
{
    // Qt's range lets the text's last line reach the bottom of the area; when
    // that line is the empty one after the report's last line break, the
    // range stops where the last line of the report is in sight. (The
    // scroll bar counts lines here.)
    const QTextBlock last = document()->lastBlock();
    if (!last.isValid() || !last.text().isEmpty() || !last.previous().isValid()) {
        return;
    }
    const int text_lines = document()->lineCount() - 1;
    const qreal room = viewport()->height();
    const int in_sight = std::max(1, static_cast<int>(room / QFontMetricsF(font()).lineSpacing()));
    QScrollBar* bar = verticalScrollBar();
    const int furthest = std::max(0, text_lines - in_sight);
    if (bar->maximum() > furthest) {
        const QSignalBlocker quiet(bar);
        bar->setMaximum(furthest);
    }
}

}  // namespace tempolift
