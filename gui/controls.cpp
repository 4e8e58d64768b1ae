#include "controls.hpp"

#include <QLabel>
#include <QPushButton>

namespace tempolift {

QPushButton* make_button(const QString& text, QWidget* parent)
{
    auto* button = new QPushButton(text, parent);
    // Outside a dialog a button takes Return only when it is auto-default.
    button->setAutoDefault(true);
    return button;
}

QLabel* make_field_label(const QString& text, QWidget* field, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    label->setBuddy(field);
    field->setAccessibleName(text);
    return label;
}

}  // namespace tempolift
