#pragma once

#include <QString>

class QLabel;
class QPushButton;
class QWidget;

namespace tempolift {

// A push button that Return and Enter press when it has focus, as Space does.
QPushButton* make_button(const QString& text, QWidget* parent);

// The label before a field; screen readers name the field by its text.
QLabel* make_field_label(const QString& text, QWidget* field, QWidget* parent);

}  // namespace tempolift
