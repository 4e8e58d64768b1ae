#include "entry_width.hpp"

#include <QFontMetrics>
#include <QWidget>

namespace tempolift {

void set_width_in_characters(QWidget* field, int characters)
{
    // Room for the characters, plus the border and padding the window's style gives fields.
    constexpr int padding = 8;
    field->setFixedWidth(field->fontMetrics().horizontalAdvance(QLatin1Char('0')) * characters + padding);
}

}  // namespace tempolift
