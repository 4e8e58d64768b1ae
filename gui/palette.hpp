#pragma once

#include <QMargins>
#include <QPalette>
#include <QString>

// Every colour of the window: the palettes its widgets are drawn with, and
// the style sheet of the menus and message boxes it opens.
namespace tempolift::palette {

inline constexpr const char* background = "#000";     // window, banner, frames, labels
inline constexpr const char* text = "#e6e6e6";        // titles, labels, buttons, table, result
inline constexpr const char* field = "#111";          // entries, spin box, table headings, menus, pressed buttons
inline constexpr const char* field_text = "#eee";     // entry and spin-box text, insertion cursor
inline constexpr const char* button = "#1e1e1e";      // buttons, frame borders, pressed arrows
inline constexpr const char* button_hover = "#333";   // a button under the mouse
inline constexpr const char* body = "#0d0d0d";        // table body, result area
inline constexpr const char* placeholder = "#888";    // text in place of the header image, arrows that cannot step
inline constexpr const char* base_row = "#ff5252";    // the table row for 0 semitones: its text, its fill when chosen
// Behind selected text, the table's chosen rows and a menu's chosen item,
// with dark text on it: a light colour, so that the selection stands out
// from the dark around it (7.2:1 on the fields, 7.4:1 on the table) and its
// text reads (8:1); 4.5:1 is the least for either. The base row, chosen,
// is filled with its own red instead, under the same dark text (6.6:1).
inline constexpr const char* selection = "#4da3ff";
inline constexpr const char* selection_text = "#000";
// A selection in a control the keyboard has left: a quiet grey under the
// usual text (10:1), and under a lighter red on the base row (5.6:1).
inline constexpr const char* resting_selection = "#333";
inline constexpr const char* resting_base_row = "#ff8a8a";
// The line around the control the keyboard is in, focus_line pixels wide:
// 8:1 against the black around it, 7.2:1 on the fields, 7.4:1 on the table
// and the report, 6.4:1 on the buttons, 4.8:1 on a button under the mouse.
inline constexpr const char* focus = "#4da3ff";
inline constexpr int focus_line = 2;
// The message boxes' own signs: white on these.
inline constexpr const char* error_sign = "#d93f3f";
inline constexpr const char* information_sign = "#2f73c0";

// Inside each titled frame: clear of the title above, close to the border elsewhere.
inline const QMargins frame_margins{10, 14, 10, 4};

// The window's colours, which its widgets inherit: black behind light text,
// the buttons in their own grey. The selection's colours are the fields'
// alone.
QPalette window_palette(QPalette base);

// The entries' and the spin box's: their own dark behind the text, and the
// selection's colours.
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
