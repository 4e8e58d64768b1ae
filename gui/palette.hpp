#pragma once

#include <QMargins>
#include <QPalette>
#include <QString>

// Every colour of the window, and the one style sheet that uses them.
namespace tempolift::palette {

inline constexpr const char* background = "#000";     // window, banner, frames, labels
inline constexpr const char* text = "#e6e6e6";        // titles, labels, buttons, table, result
inline constexpr const char* field = "#111";          // entries, spin box, table headings
inline constexpr const char* field_text = "#eee";     // entry and spin-box text, insertion cursor
inline constexpr const char* button = "#1e1e1e";      // buttons, frame borders, selections
inline constexpr const char* body = "#0d0d0d";        // table body, result area
inline constexpr const char* placeholder = "#888";    // text in place of the header image
inline constexpr const char* base_row = "#ff5252";    // the table row for 0 semitones

// Inside each titled frame: clear of the title above, close to the border elsewhere.
inline const QMargins frame_margins{10, 14, 10, 4};

// The flat dark look of the banner and the two panels. It is set on those
// blocks, not on the window, so that message boxes keep the system's look.
QString panel_style_sheet();

// The spin box takes its colours from a palette instead: a style sheet would
// replace the style's own arrow buttons with blank ones.
QPalette spin_box_palette(QPalette base);

}  // namespace tempolift::palette
