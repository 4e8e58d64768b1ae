#pragma once

// The web page's binding of the core: the window's handlers as C functions
// over the fields' texts, deciding as calc/decisions decides for the window.
// Each call leaves its answer, which tempolift_message, tempolift_text and
// tempolift_base_row read back until the next call; every text is UTF-8.

extern "C" {

// Refills the shift table from the "Base BPM" and span texts; 1 when the
// answer's text replaces the shown table: the new table as the clipboard
// takes it, the header line, then each row's four cells, tab separated,
// lines joined by line feeds with none after the last.
int tempolift_shift_table(const char* bpm_text, const char* span_text);

// The comparison of the start and target texts (of the table's tempo text
// when the start field is empty); 1 when the answer's text, the window's
// twelve-line report, replaces the shown one.
int tempolift_comparison(const char* start_text, const char* target_text, const char* table_bpm_text);

// The setting on every instrument for the start and target texts (of the
// table's tempo text when the start field is empty), as "Instruments"
// shows it in the window; 1 when there is one to show: the text is the
// instruments' table as the clipboard takes it (the command line's without
// its last line feed), and tempolift_heading what the view says above it.
int tempolift_instruments(const char* start_text, const char* target_text, const char* table_bpm_text);

// What the view of the instruments says above its rows, for the last call
// of tempolift_instruments that showed one.
const char* tempolift_heading();

// The text is the copy of rows first to last (both included) of the table
// last shown, under the header line, as Ctrl+C in the table copies them.
void tempolift_chosen_rows(int first, int last);

// The text is what the span field shows after `steps` presses of its up
// arrow (down for negative steps).
void tempolift_stepped_span(const char* span_text, int steps);

// 1 when the span field's up arrow (direction 1) or down arrow (-1) is live.
int tempolift_span_arrow_live(const char* span_text, int direction);

// The name of the message box the last table or comparison shows (calc/texts
// names them), "" for none.
const char* tempolift_message();

// The last answer's text, NUL-terminated.
const char* tempolift_text();

// The place among the rows of the table last shown of the row for 0
// semitones, drawn in red; -1 for a table without rows.
int tempolift_base_row();
}
