#include "reports.hpp"

#include "formats.hpp"
#include "program_settings.hpp"
#include "semitones.hpp"
#include "table_text.hpp"

namespace tempolift {

std::string run_cli_table(double base_bpm, std::int64_t span)
{
    const auto rows = compute_rows_in_order(base_bpm, span);
    std::string text(table_header_line);
    text += '\n';
    // About 40 characters a row; one allocation for the longest tables.
    text.reserve(text.size() + rows.size() * 40);
    for (const ShiftRow& row : rows) {
        const auto cells = fmt_shift_row(row);
        text += cells[0];
        for (std::size_t i = 1; i < cells.size(); ++i) {
            text += '\t';
            text += cells[i];
        }
        text += '\n';
    }
    return text;
}

std::string run_cli_delta(double bpm_base, double bpm_target)
{
    const DeltaDetails d = delta_details(bpm_base, bpm_target);
    return "BPM départ: " + fmt_bpm(bpm_base) + "  →  BPM cible: " + fmt_bpm(bpm_target) + "\n"
           "Δ exact: " + fmt_signed_fixed(d.st_exact, 4) + " st   |   Transpose arrondi: " + fmt_signed_int(d.st_round) + " st\n"
           "Reste: " + fmt_signed_fixed(d.rem_st, 4) + " st   (~ " + fmt_signed_fixed(d.rem_st * 100.0, 2) + " base100)\n"
           + fmt_program_settings(d);
}

std::string usage_text()
{
    return "Qt indisponible.\n"
           "Table: tempolift <BPM> [portee]\n"
           "Delta: tempolift <BPM_base> <BPM_cible> --delta\n";
}

}  // namespace tempolift
