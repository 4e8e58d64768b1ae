#pragma once

#include <QString>
#include <initializer_list>
#include <string_view>

class QAbstractScrollArea;
class QLabel;
class QLineEdit;
class QPushButton;
class QVBoxLayout;
class QWidget;

namespace tempolift {

// A push button that Return and Enter press when it has focus, as Space does,
// with a text of the core's list: its & marks the access key (Alt and that
// letter), as for labels.
QPushButton* make_button(std::string_view text, QWidget* parent);

// An entry in the fields' colours, ten characters wide, read by screen
// readers through accessible_entry.
QLineEdit* make_entry(const QString& text, QWidget* parent);

// Fixes a field's width to hold about this many characters of its font, as
// the entries and the span box are sized.
void set_width_in_characters(QWidget* field, int characters);

// The label of a field: a text of the core's list, by which screen readers
// name the field too, its & marking the access key that takes the keyboard
// to the field.
QLabel* make_field_label(std::string_view label, QWidget* field, QWidget* parent);

// A field of a panel's row of controls, after its label (make_field_label).
// gap pixels stand before the label.
struct LabelledField {
    std::string_view label;
    QWidget* field;
    int gap;
};

// Lays a panel out as both are: the row of controls at the top (each field
// after its label, 8 pixels between them, then the buttons, the first 18
// pixels on and the others 6 after it, and the width left over after them),
// 10 pixels, then what the panel adds below to the layout returned. Inside
// the frame's margins. Screen readers walk the row in the order the eye reads
// it (order_for_screen_readers).
QVBoxLayout* lay_out_panel(QWidget* panel, std::initializer_list<LabelledField> fields,
                           std::initializer_list<QPushButton*> buttons);

// Names for screen readers the parts Qt gives a scroll area of its own: the
// visible area and the holders of its two scroll bars, which they would
// otherwise list without a name. Each name ends with whose they are ("du
// résultat"), so that two scroll areas never share one. The visible area
// never reads as focused.
void name_scroll_area_parts(QAbstractScrollArea* area, std::string_view whose);

// Screen readers walk a widget's parts in the order of its children, which
// is the order they were made in: this puts these parts, children of one
// widget, in the order given, after the others, the order the eye reads
// them in.
void order_for_screen_readers(std::initializer_list<QWidget*> parts);

}  // namespace tempolift
