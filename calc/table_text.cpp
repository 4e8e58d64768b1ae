#include "table_text.hpp"

#include "formats.hpp"

namespace tempolift {

std::array<std::string, 4> fmt_shift_row(const ShiftRow& row)
{
    return {fmt_n(row.n), fmt_ratio(row.ratio), fmt_pct(row.pct), fmt_bpm(row.bpm)};
}

}  // namespace tempolift
