#pragma once

class QWidget;

namespace tempolift {

// Fixes a field's width to hold about this many characters of its font, as
// entries and spin boxes are sized in the window.
void set_width_in_characters(QWidget* field, int characters);

}  // namespace tempolift
