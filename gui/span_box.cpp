#include "span_box.hpp"

#include <QKeyEvent>
#include <QLineEdit>
#include <algorithm>
#include <string>

#include "entry_width.hpp"
#include "number_reader.hpp"
#include "palette.hpp"

namespace tempolift {

SpanBox::SpanBox(QWidget* parent) : QAbstractSpinBox(parent)
{
    setAlignment(Qt::AlignRight);
    setPalette(palette::spin_box_palette(palette()));
    // Five characters of text, and room for the arrow buttons beside them.
    constexpr int arrows_width = 20;
    set_width_in_characters(this, 5);
    setFixedWidth(width() + arrows_width);
    setKeyboardTracking(true);
}

QString SpanBox::text_value() const
{
    return lineEdit()->text();
}

void SpanBox::set_text_value(const QString& text)
{
    lineEdit()->setText(text);
}

std::optional<std::int64_t> SpanBox::span() const
{
    return parse_span_field(text_value().toStdString());
}

void SpanBox::stepBy(int steps)
{
    // Arrows start from the typed value brought into range, or from the bottom
    // of the range when the text is not a number.
    const std::int64_t current = std::clamp(span().value_or(minimum), minimum, maximum);
    const std::int64_t next = std::clamp(current + steps, minimum, maximum);
    set_text_value(QString::fromStdString(std::to_string(next)));
}

QAbstractSpinBox::StepEnabled SpanBox::stepEnabled() const
{
    const auto value = span();
    StepEnabled enabled = StepNone;
    if (!value || *value < maximum) {
        enabled |= StepUpEnabled;
    }
    if (!value || *value > minimum) {
        enabled |= StepDownEnabled;
    }
    return enabled;
}

void SpanBox::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        emit returnPressed();
        event->accept();
        return;
    }
    QAbstractSpinBox::keyPressEvent(event);
}

}  // namespace tempolift
