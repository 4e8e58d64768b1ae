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
    // The access key's & is no part of the name.
    field->setAccessibleName(QString(text).remove(QLatin1Char('&')));
    return label;
}

}  // namespace tempolift
