#pragma once

#include <QPlainTextEdit>

namespace tempolift {

// The comparison's read-only text: ten lines tall by nature, and never
// shorter than the twelve-line report it shows, so the settings at its end
// stay in sight when the window is short. A scroll bar shows only for lines
// too long for it.
class ResultArea : public QPlainTextEdit {
    Q_OBJECT

public:
    static constexpr int natural_lines = 10;
    static constexpr int report_lines = 12;

    explicit ResultArea(QWidget* parent = nullptr);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

private:
    int height_for_lines(int lines) const;
};

}  // namespace tempolift
