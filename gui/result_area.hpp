#pragma once

#include <QPlainTextEdit>

namespace tempolift {

// The comparison's read-only text: as tall as the twelve-line report it
// shows, no taller, so that a taller window gives its height to the table.
// It never scrolls past its own text: the line break after the report's
// last line makes one more, empty line, which is never scrolled to. Where
// the screen is too short for the window's least height, the window may make
// the area shorter (set_fewest_lines), and a scroll bar then reaches the rest.
// Another scroll bar shows only for lines too long for it (a tempo of 300
// digits), and the area grows by its height then.
class ResultArea : public QPlainTextEdit {
    Q_OBJECT

public:
    static constexpr int report_lines = 12;
    static constexpr int fewest_lines = 3;
    // Between the border and the text, on every side.
    static constexpr int text_margin = 4;

    explicit ResultArea(QWidget* parent = nullptr);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

    // The fewest lines the area shows, from fewest_lines to report_lines (the default).
    void set_fewest_lines(int lines);

    int height_for_lines(int lines) const;

    // The tallest height up to available whose lines show whole: the report
    // never shows half a line (its panel's layout holds it to that height).
    int whole_lines_height(int available) const;

protected:
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private slots:
    void hold_scroll_range();
    void note_long_lines();

private:
    int fewest_lines_ = report_lines;
    bool has_long_lines_ = false;
};

}  // namespace tempolift
