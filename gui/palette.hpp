#pragma once

#include <QMargins>
#include <QPalette>
#include <QString>

// The colours by name (palette::background, text, field, base_row, focus...)
// and every_colour, which lists them all: made from resources/colours.txt as
// the window is built, as the page's style sheet is.
#include "palette_colours.hpp"

// Every colour of the window: the palettes its widgets are drawn with, and
// the style sheet of the menus and message boxes it opens.
namespace tempolift::palette {

// The focus line's width (draw_focus_ring), in pixels.
inline constexpr int focus_line = 2;

// Inside each titled frame: clear of the title above, close to the border elsewhere.
inline const QMargins frame_margins{10, 14, 10, 4};

// The window's colours, which its widgets inherit: black behind light text,
// the buttons in their own grey, the text of what does not count (a
// disabled label or button) dimmed. The selection's colours are the fields'
// alone.
QPalette window_palette(QPalette base);

// The entries' and the spin box's: their own dark behind the text, dimmed
// in a field that does not count, and the selection's colours.
QPalette field_palette(QPalette base);

// The tooltips'.
QPalette tip_palette(QPalette base);

// The table's body and the report: their own dark behind the text. A
// selection there shows in the selection's colour while the keyboard is in,
// in a quiet grey once it has left (Qt draws a text's selection with the
// inactive colours then).
QPalette body_palette(QPalette base);

// The table's headings, on the fields' colour.
QPalette heading_palette(QPalette base);

// The flat dark look of the context menus and the message boxes, given to
// each one as it is made (they show after the window).
QString popup_style_sheet();

}  // namespace tempolift::palette
