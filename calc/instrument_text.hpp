#pragma once

#include <array>
#include <string>
#include <string_view>

#include "instruments.hpp"
#include "texts.hpp"

namespace tempolift {

// The table of instruments for a comparison: one row for each instrument of
// calc/instruments.hpp, with its ranges and the setting that reaches the
// target, as the command line prints it and the window and the page show it.

// Its header as text: the terminal report and the clipboard copy start with
// it (the window and the page show instrument_headings instead).
inline constexpr std::string_view instrument_header_line =
    "instrument\ttranspose_range\tfine_step\tfine_range\ttranspose\tfine\tbpm\tbpm_off\tcents_off\tnote";

// The headings the window and the page show above the cells, in their order.
inline constexpr std::array<std::string_view, 10> instrument_headings = {
    text_named("instrument_heading"),   text_named("transpose_range_heading"), text_named("fine_step_heading"),
    text_named("fine_range_heading"),   text_named("transpose_heading"),       text_named("fine_heading"),
    text_named("obtained_bpm_heading"), text_named("bpm_off_heading"),         text_named("cents_off_heading"),
    text_named("note_heading"),
};

// Appends an instrument's row, its cells joined by tabs, no line feed: its
// name and ranges, then its setting: the transpose, the fine value as the
// instrument writes it, the tempo it gives, how far that lies from the
// target in BPM and in cents, and in French why the setting is not the
// nearest transpose and fine value, if it is not (an empty cell otherwise).
void append_instrument_row(std::string& text, const Instrument& instrument, const InstrumentSetting& setting);

// The table for the comparison of start with target as the clipboard takes
// it: the header line, then every instrument's row in the list's order,
// lines joined by line feeds with none after the last. Throws CalcError as
// delta_details does, writing nothing.
std::string instrument_table_text(double bpm_start, double bpm_target);

// What the view says above the rows, with the two tempos as the reports
// write them.
std::string instruments_heading(double bpm_start, double bpm_target);

}  // namespace tempolift
