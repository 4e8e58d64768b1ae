/*
 * Writes a shift row as four cells, either as separate strings or appended straight to one text
 * with tabs between.
 */
#include "table_text.hpp"

#include "formats.hpp"

namespace tempolift {

std::array<std::string, 4> fmt_shift_row(const ShiftRow& row)
{
    return {fmt_n(row.n), fmt_ratio(row.ratio), fmt_pct(row.pct), fmt_bpm(row.bpm)};
}

void append_tab_separated(std::string& text, const std::array<std::string, 4>& cells)
{
    text += cells[0];
    for (std::size_t i = 1; i < cells.size(); ++i) {
        text += '\t';
        text += cells[i];
    }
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
