#pragma once

#include <array>
#include <span>
#include <string>
#include <string_view>
#include <vector>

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

// The ten cells of an instrument's row, as every front end shows them.
using InstrumentCells = std::array<std::string, 10>;

// The headings the window and the page show above the cells, in their order.
inline constexpr std::array<std::string_view, 10> instrument_headings = {
    text_named("instrument_heading"),   text_named("transpose_range_heading"), text_named("fine_step_heading"),
    text_named("fine_range_heading"),   text_named("transpose_heading"),       text_named("fine_heading"),
    text_named("obtained_bpm_heading"), text_named("bpm_off_heading"),         text_named("cents_off_heading"),
    text_named("note_heading"),
};

// The instrument's name and ranges, then its setting: the transpose, the
// fine value as the instrument writes it, the tempo it gives, how far that
// lies from the target in BPM and in cents, and in French why the setting
// is not the nearest transpose and fine value, if it is not.
InstrumentCells fmt_instrument_row(const Instrument& instrument, const InstrumentSetting& setting);

// Every instrument's row for the comparison of start with target, in the
// list's order. Throws CalcError as instrument_settings does.
std::vector<InstrumentCells> instrument_rows(double bpm_start, double bpm_target);

// The rows as the clipboard takes them: the header line, then each row's
// cells tab-separated, lines joined by line feeds with none after the last.
std::string instrument_table_text(std::span<const InstrumentCells> rows);

// What the view says above the rows, with the two tempos as the reports
// write them.
std::string instruments_heading(double bpm_start, double bpm_target);

}  // namespace tempolift
