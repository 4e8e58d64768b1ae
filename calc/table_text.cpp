#include "table_text.hpp"

#include "formats.hpp"

namespace tempolift {

TableCells fmt_shift_row(const ShiftRow& row)
{
    return {fmt_n(row.n), fmt_ratio(row.ratio), fmt_pct(row.pct), fmt_bpm(row.bpm)};
}

void append_tab_separated(std::string& text, std::span<const std::string> cells)
{
    text += cells[0];
    for (std::size_t i = 1; i < cells.size(); ++i) {
        text += '\t';
        text += cells[i];
    }
}

std::string table_copy_text(std::span<const TableCells> rows)
{
    std::string text(table_header_line);
    for (const TableCells& row : rows) {
        text += '\n';
        append_tab_separated(text, row);
    }
    return text;
}

std::string table_copy_text(const std::vector<TableCells>& table, std::span<const int> chosen)
{
    std::string text(table_header_line);
    for (const int row : chosen) {
        text += '\n';
        append_tab_separated(text, table[static_cast<std::size_t>(row)]);
    }
    return text;
}

std::string chosen_lines(std::string_view table_text, std::span<const int> chosen)
{
    std::vector<std::string_view> lines;
    for (std::size_t from = 0;;) {
        const std::size_t end = table_text.find('\n', from);
        lines.push_back(table_text.substr(from, end == std::string_view::npos ? end : end - from));
        if (end == std::string_view::npos) {
            break;
        }
        from = end + 1;
    }
    std::string text(lines.front());
    for (const int row : chosen) {
        text += '\n';
        text += lines.at(static_cast<std::size_t>(row) + 1);
    }
    return text;
}

void append_shift_row(std::string& text, const ShiftRow& row)
{
    // Column order and formats must stay those of fmt_shift_row, or the two forms diverge.
    append_n(text, row.n);
    text += '\t';
    append_ratio(text, row.ratio);
    text += '\t';
    append_pct(text, row.pct);
    text += '\t';
    append_bpm(text, row.bpm);
}

}  // namespace tempolift
