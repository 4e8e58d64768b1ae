#pragma once

#include <array>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "semitones.hpp"

namespace tempolift {

// The header of the table as text: the terminal report and the clipboard copy
// both start with it (the window's own headings differ).
inline constexpr std::string_view table_header_line = "semitones\tratio\tpitch%\tbpm";

// The four cells of a shift-table row, as every front end shows them.
using TableCells = std::array<std::string, 4>;
TableCells fmt_shift_row(const ShiftRow& row);

// Appends the cells of a row joined by tabs, as the terminal reports and the
// clipboard copies write them; no line feed.
void append_tab_separated(std::string& text, std::span<const std::string> cells);

// Rows of a shown table as the clipboard takes them: the header line, then
// each row's cells tab-separated, lines joined by line feeds with none after
// the last. These rows (a whole table, or a run of it), or the chosen ones of
// the table in the order given.
std::string table_copy_text(std::span<const TableCells> rows);
std::string table_copy_text(const std::vector<TableCells>& table, std::span<const int> chosen);

// The header line of a table as the clipboard takes it (one line for each
// row after the header), then these of its rows, in the order given: the
// copy of a view's chosen rows, a view that keeps the table's text.
std::string chosen_lines(std::string_view table_text, std::span<const int> chosen);

// append_tab_separated(text, fmt_shift_row(row)), without a string for each
// cell: the terminal report of the largest table writes 24,575 rows.
void append_shift_row(std::string& text, const ShiftRow& row);

}  // namespace tempolift
