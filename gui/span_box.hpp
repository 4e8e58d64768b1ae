#pragma once

#include <QAbstractSpinBox>
#include <cstdint>
#include <optional>

#include "calc/decisions.hpp"

namespace tempolift {

// The span field: its arrows step by 1 between 1 and 48, but what the user
// types stays as typed (0, -3, 100, 12.7 all mean something to the table).
// QSpinBox would clamp typed values, hence this small spin box of our own.
// It draws itself flat in the entries' colours: the style's frame and arrow
// buttons bring shades of their own.
class SpanBox : public QAbstractSpinBox {
    Q_OBJECT
    // What screen readers read as the box's value and range (Qt's accessible
    // spin box asks for these properties by name). The range is the arrows'
    // widened to the value typed, since the box accepts it as it is.
    Q_PROPERTY(int value READ value_for_readers WRITE set_value_from_readers)
    Q_PROPERTY(int minimum READ minimum_for_readers)
    Q_PROPERTY(int maximum READ maximum_for_readers)
    Q_PROPERTY(int stepSize READ arrows_step CONSTANT)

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

    // The typed span as an int (held to int's range), or just below the
    // arrows' range when the text is not a number, as the arrows count it.
    int value_for_readers() const;
    void set_value_from_readers(int value);
    int minimum_for_readers() const;
    int maximum_for_readers() const;
    static int arrows_step() { return 1; }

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

}  // namespace tempolift
