#include "span_box.hpp"

#include <QKeyEvent>
#include <QLineEdit>
#include <QPainter>
#include <QPolygonF>
#include <QStyleOptionSpinBox>
#include <algorithm>
#include <limits>

#include "accessible_field.hpp"
#include "calc/number_reader.hpp"
#include "controls.hpp"
#include "palette.hpp"
#include "window_style.hpp"

namespace tempolift {
namespace {

// A small triangle in the arrow's half of the box, on the pressed colour while
// the mouse holds it down, dimmed when that arrow cannot step.
void draw_arrow(QPainter& painter, const QWidget& box, const QStyleOptionSpinBox& option, QStyle::SubControl arrow,
                bool live)
{
    // Inside the border, so that neither the press nor the arrow covers the focus line.
    const int edge = palette::focus_line;
    const QRect area = box.style()
                           ->subControlRect(QStyle::CC_SpinBox, &option, arrow, &box)
                           .intersected(box.rect().adjusted(edge, edge, -edge, -edge));
    if (option.activeSubControls == arrow && (option.state & QStyle::State_Sunken)) {
        painter.fillRect(area, QColor(QLatin1String(palette::button)));
    }
    const QPointF centre = QRectF(area).center();
    const qreal half_width = 3.5;
    const qreal tip = arrow == QStyle::SC_SpinBoxUp ? -2.0 : 2.0;
    const QPolygonF triangle(
        {centre + QPointF(-half_width, -tip), centre + QPointF(half_width, -tip), centre + QPointF(0, tip)});
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(QLatin1String(live ? palette::text : palette::placeholder)));
    painter.drawPolygon(triangle);
}

// A spin button whose value and range are the box's own reading of its text.
class AccessibleSpanBox : public AccessibleField, public QAccessibleValueInterface {
public:
    explicit AccessibleSpanBox(SpanBox* box) : AccessibleField(box, box->text_field(), QAccessible::SpinBox) {}

    void* interface_cast(QAccessible::InterfaceType type) override
    {
        return type == QAccessible::ValueInterface ? static_cast<QAccessibleValueInterface*>(this)
                                                   : AccessibleField::interface_cast(type);
    }

    QVariant currentValue() const override { return box().value_for_readers(); }
    void setCurrentValue(const QVariant& value) override { box().set_value_from_readers(value.toInt()); }
    QVariant maximumValue() const override { return box().maximum_for_readers(); }
    QVariant minimumValue() const override { return box().minimum_for_readers(); }
    QVariant minimumStepSize() const override { return SpanBox::arrows_step(); }

private:
    SpanBox& box() const { return *static_cast<SpanBox*>(widget()); }
};

}  // namespace

QAccessibleInterface* accessible_span_box(const QString& class_name, QObject* object)
{
    if (class_name == QLatin1String("tempolift::SpanBox")) {
        if (auto* box = qobject_cast<SpanBox*>(object)) {
            return new AccessibleSpanBox(box);
        }
    }
    return nullptr;
}

SpanBox::SpanBox(QWidget* parent) : QAbstractSpinBox(parent)
{
    QAccessible::installFactory(accessible_span_box);  // Qt keeps one copy of a factory
    setAlignment(Qt::AlignRight);
    setFrame(false);
    setPalette(palette::field_palette(palette()));
    // Five characters of text, and room for the arrow buttons beside them.
    constexpr int arrows_width = 20;
    set_width_in_characters(this, 5);
    setFixedWidth(width() + arrows_width);
    setKeyboardTracking(true);
    // Each new text may dim an arrow or bring it back.
    connect(lineEdit(), &QLineEdit::textChanged, this, qOverload<>(&QWidget::update));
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
    set_text_value(QString::fromStdString(stepped_span_text(text_value().toStdString(), steps)));
}

int SpanBox::value_for_readers() const
{
    const std::int64_t value = span().value_or(minimum - 1);
    return static_cast<int>(
        std::clamp<std::int64_t>(value, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

void SpanBox::set_value_from_readers(int value)
{
    set_text_value(QString::number(value));
}

int SpanBox::minimum_for_readers() const
{
    return std::min(static_cast<int>(minimum), value_for_readers());
}

int SpanBox::maximum_for_readers() const
{
    return std::max(static_cast<int>(maximum), value_for_readers());
}

QAbstractSpinBox::StepEnabled SpanBox::stepEnabled() const
{
    const std::string text = text_value().toStdString();
    StepEnabled enabled = StepNone;
    if (span_arrow_live(text, 1)) {
        enabled |= StepUpEnabled;
    }
    if (span_arrow_live(text, -1)) {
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

void SpanBox::focusInEvent(QFocusEvent* event)
{
    QAbstractSpinBox::focusInEvent(event);
    // An access key selects the text too, as Tab does, and both leave the
    // caret after it, as in the other fields (Qt's spin box selects from the
    // end back to the start).
    const Qt::FocusReason reason = event->reason();
    if (reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason || reason == Qt::ShortcutFocusReason) {
        lineEdit()->selectAll();
    }
}

void SpanBox::paintEvent(QPaintEvent*)
{
    // The field's colour behind the text and the arrows, and the entries'
    // border, in the focus colour while the box has the keyboard; the text
    // itself is the line edit's, caret included.
    QStyleOptionSpinBox option;
    initStyleOption(&option);
    QPainter painter(this);
    painter.fillRect(rect(), QColor(QLatin1String(palette::field)));
    if (hasFocus()) {
        draw_focus_ring(&painter, rect());
    }
    painter.setRenderHint(QPainter::Antialiasing);
    const StepEnabled enabled = stepEnabled();
    draw_arrow(painter, *this, option, QStyle::SC_SpinBoxUp, enabled & StepUpEnabled);
    draw_arrow(painter, *this, option, QStyle::SC_SpinBoxDown, enabled & StepDownEnabled);
}

void SpanBox::resizeEvent(QResizeEvent* event)
{
    QAbstractSpinBox::resizeEvent(event);
    inset_text_field();
}

void SpanBox::changeEvent(QEvent* event)
{
    QAbstractSpinBox::changeEvent(event);
    inset_text_field();
}

void SpanBox::inset_text_field()
{
    // A pixel of the field's colour between the focus line and a selection.
    const int edge = palette::focus_line + 1;
    const QRect inside = rect().adjusted(edge, edge, -edge, -edge);
    lineEdit()->setGeometry(lineEdit()->geometry().intersected(inside));
}

}  // namespace tempolift
