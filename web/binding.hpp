#pragma once

// The web page's binding of the core: the window's handlers as C functions
// over the fields' texts. Each leaves its text in one buffer that stays
// valid until the next call; the page reads it back as UTF-8.

extern "C" {

// What a refill of the shift table came to, as the window's handler decides.
enum TempoliftTableOutcome {
    tempolift_table_filled = 0,        // the text holds the new table
    tempolift_table_invalid_bpm = 1,   // "BPM invalide"; the table keeps its rows
    tempolift_table_span_unread = 2,   // the span is no number: nothing changes
    tempolift_table_too_large = 3,     // the table is emptied: the text holds only the header
};

// What a comparison came to.
enum TempoliftComparisonOutcome {
    tempolift_comparison_done = 0,          // the text holds the twelve-line report
    tempolift_comparison_invalid = 1,       // "Entrées invalides"; the report stays
    tempolift_comparison_out_of_range = 2,  // tempos too far apart for a double: the report stays
};

// Refills the table from the "Base BPM" text (trimmed of white space by the
// page, as the window trims it) and the span text. The text is the table as
// the clipboard takes it: the header line, then each row's four cells, tab
// separated, lines joined by line feeds with none after the last.
int tempolift_shift_table(const char* bpm_text, const char* span_text);

// The position among the rows of the last filled table of the row for 0
// semitones, drawn in red; -1 for a table without rows.
int tempolift_base_row();

// The comparison of a start and a target tempo (both trimmed by the page;
// the page also puts the table's tempo in place of an empty start text). The
// text is the window's twelve-line report.
int tempolift_comparison(const char* start_text, const char* target_text);

// What the span field shows after `steps` presses of its up arrow (down for
// negative steps); the text is the new field text.
void tempolift_stepped_span(const char* span_text, int steps);

// The text the last call left, NUL-terminated UTF-8.
const char* tempolift_text();
}
