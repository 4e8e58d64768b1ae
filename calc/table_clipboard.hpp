#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "table_text.hpp"

namespace tempolift {

// A copy of the shown table in every format the clipboard offers. The text
// is what a terminal, an editor or a chat takes; a spreadsheet pastes one of
// the others, whose number cells carry their values in the C locale's
// notation, so that the digits land as numbers whatever the decimal
// separator of the sheet's language (pasted as text into a French sheet,
// "67.81" stays text).
struct TableCopy {
    std::string text;      // table_copy_text: tab-separated, for text/plain
    std::string html;      // an HTML table, for text/html (LibreOffice, Excel)
    std::string gnumeric;  // Gnumeric's own cells: it prefers them, and reads an HTML table's numbers by the locale
};

// The clipboard's names of the typed formats.
inline constexpr std::string_view html_clipboard_type = "text/html";
inline constexpr std::string_view gnumeric_clipboard_type = "application/x-gnumeric";

// The header line, then these rows (a whole table or a run of it), or the
// chosen ones of the table in the order given, in every format. A number
// cell's value is the number its text shows, exactly: the digits themselves,
// a pitch change as a fraction ("-5.61%" is -0.0561, shown as a
// percentage); a cell that is no number ("inf") stays text.
TableCopy table_copy(std::span<const TableCells> rows);
TableCopy table_copy(const std::vector<TableCells>& table, std::span<const int> chosen);

// The HTML alone, for the page: a browser offers the text and HTML only.
std::string table_copy_html(std::span<const TableCells> rows);

}  // namespace tempolift
