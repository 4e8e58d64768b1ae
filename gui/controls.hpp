#pragma once

#include <QString>
#include <initializer_list>

class QAbstractScrollArea;
class QLabel;
class QLineEdit;
class QPushButton;
class QWidget;

namespace tempolift {

// A push button that Return and Enter press when it has focus, as Space does.
// A & in the text marks its access key (Alt and that letter), as for labels.
QPushButton* make_button(const QString& text, QWidget* parent);

// An entry in the fields' colours, read by screen readers through
// accessible_entry.
QLineEdit* make_entry(const QString& text, QWidget* parent);

// The label before a field; screen readers name the field by its text. A &
// in the text marks the access key that takes the keyboard to the field.
QLabel* make_field_label(const QString& text, QWidget* field, QWidget* parent);

// Names for screen readers the parts Qt gives a scroll area of its own: the
// visible area and the holders of its two scroll bars, which they would
// otherwise list without a name. Each name ends with whose they are ("du
// résultat"), so that two scroll areas never share one. The visible area
// never reads as focused.
void name_scroll_area_parts(QAbstractScrollArea* area, const QString& whose);

// Screen readers walk a widget's parts in the order of its children, which
// is the order they were made in: this puts these parts, children of one
// widget, in the order given, the order the eye reads them in.
void order_for_screen_readers(std::initializer_list<QWidget*> parts);

}  // namespace tempolift
