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
// when the start field is empty, of start_tempo when it is a number: the
// exact tempo the page put in the start field with its text, unchanged
// since; NaN for none); 1 when the answer's text, the window's twelve-line
// report, replaces the shown one.
int tempolift_comparison(const char* start_text, const char* target_text, const char* table_bpm_text,
                         double start_tempo);

// The tempo of the loop in the loop dialog's fields, a length in samples
// when length_in_samples is 1 (else in seconds), beats in bars when in_bars
// is 1; 1 when it has one: the text is the tempo as the start field shows
// it, and tempolift_loop_value the exact tempo. Otherwise the message names
// the box to show and tempolift_field_at_fault the field.
int tempolift_loop_tempo(const char* length_text, const char* sample_rate_text, const char* beats_text,
                         const char* beats_per_bar_text, int length_in_samples, int in_bars);

// The exact tempo of the last loop that had one.
double tempolift_loop_value();

// The setting on every instrument for the start and target texts, read as
// tempolift_comparison reads them (start_tempo too), as "Instruments" shows
// it in the window; 1 when there is one to show: the text is the
// instruments' table as the clipboard takes it (the command line's without
// its last line feed), and tempolift_heading what the view says above it.
int tempolift_instruments(const char* start_text, const char* target_text, const char* table_bpm_text,
                          double start_tempo);

// What the view of the instruments says above its rows, for the last call
// of tempolift_instruments that showed one.
const char* tempolift_heading();

// The text is the copy of rows first to last (both included) of the table
// last shown, under the header line, as Ctrl+C in the table copies them.
void tempolift_chosen_rows(int first, int last);

// The text is the same copy as the HTML table the clipboard offers beside
// it (text/html), whose number cells carry their values for spreadsheets.
void tempolift_chosen_rows_html(int first, int last);

// The text is what the span field shows after `steps` presses of its up
// arrow (down for negative steps).
void tempolift_stepped_span(const char* span_text, int steps);

// 1 when the span field's up arrow (direction 1) or down arrow (-1) is live.
int tempolift_span_arrow_live(const char* span_text, int direction);

// The name of the message box the last table, comparison or loop shows
// (calc/texts names them), "" for none.
const char* tempolift_message();

// The field the last table, comparison or loop finds at fault, which takes
// the keyboard with its text selected once the message box closes: "bpm",
// "start", "target", the loop dialog's "loop_length", "loop_rate",
// "loop_beats" or "loop_beats_per_bar", or "" for none.
const char* tempolift_field_at_fault();

// The last answer's text, NUL-terminated.
const char* tempolift_text();

// The place among the rows of the table last shown of the row for 0
// semitones, drawn in red; -1 for a table without rows.
int tempolift_base_row();
}
