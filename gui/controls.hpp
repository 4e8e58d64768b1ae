#pragma once

#include <QString>
#include <string_view>

class QAbstractScrollArea;
class QLabel;
class QLineEdit;
class QPushButton;
class QWidget;

namespace tempolift {

// A push button that Return and Enter press when it has focus, as Space does,
// with a text of the core's list: its & marks the access key (Alt and that
// letter), as for labels.
QPushButton* make_button(std::string_view text, QWidget* parent);

// An entry in the fields' colours, ten characters wide.
QLineEdit* make_entry(const QString& text, QWidget* parent);

// Fixes a field's width to hold about this many characters of its font, as
// the entries and the span box are sized.
void set_width_in_characters(QWidget* field, int characters);

// The label before a field, with a text of the core's list; screen readers
// name the field by it. Its & marks the access key that takes the keyboard
// to the field.
QLabel* make_field_label(std::string_view text, QWidget* field, QWidget* parent);

// Names for screen readers the parts Qt gives a scroll area of its own: the
// visible area and the holders of its two scroll bars, which they would
// otherwise list without a name. Each name ends with whose they are ("du
// résultat"), so that two scroll areas never share one.
void name_scroll_area_parts(QAbstractScrollArea* area, std::string_view whose);

}  // namespace tempolift
