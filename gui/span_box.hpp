#pragma once

#include <QAbstractSpinBox>
#include <QAccessible>
#include <cstdint>
#include <optional>

#include "calc/decisions.hpp"

namespace tempolift {

// The span field: its arrows step by 1 between 1 and 48, but what the user
// types stays as typed (0, -3, 100, 12.7 all mean something to the table).
// QSpinBox would clamp typed values, hence this small spin box of our own.
// It draws itself flat in the entries' colours: the style's frame and arrow
// buttons bring shades of their own. Screen readers read it through an
// interface of its own (accessible_span_box).
class SpanBox : public QAbstractSpinBox {
    Q_OBJECT

public:
    static constexpr std::int64_t minimum = span_arrow_minimum;
    static constexpr std::int64_t maximum = span_arrow_maximum;

    explicit SpanBox(QWidget* parent = nullptr);

    QString text_value() const;
    void set_text_value(const QString& text);

    // The typed span read as a whole number (decimals cut toward zero); empty
    // when the text is not a number.
    std::optional<std::int64_t> span() const;

    void stepBy(int steps) override;

    // What screen readers read as the box's value and range: the typed span
    // as an int (held to int's range), or just below the arrows' range when
    // the text is not a number, as the arrows count it; the range is the
    // arrows' widened to the value typed, since the box accepts it as it is.
    int value_for_readers() const;
    void set_value_from_readers(int value);
    int minimum_for_readers() const;
    int maximum_for_readers() const;
    static int arrows_step() { return 1; }

    // The text field inside the box.
    QLineEdit* text_field() const { return lineEdit(); }

signals:
    // Return or Enter; losing focus is not a request to refill the table.
    void returnPressed();

protected:
    StepEnabled stepEnabled() const override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    // The text field sits inside the box's border, so that the focus line
    // painted around it shows.
    void inset_text_field();
};

// An accessibility factory (QAccessible::installFactory): the interface for
// a SpanBox, its text read as the entries' is (AccessibleField), nullptr for
// anything else.
QAccessibleInterface* accessible_span_box(const QString& class_name, QObject* object);

}  // namespace tempolift
