#include "reports.hpp"

#include <utility>

#include "formats.hpp"
#include "program_settings.hpp"
#include "semitones.hpp"
#include "table_text.hpp"

namespace tempolift {

Report run_cli_table(double base_bpm, std::int64_t span)
{
    return [rows = compute_rows_in_order(base_bpm, span)](const TextSink& sink) {
        // Memory touched for the first time costs more than formatting into
        // it, so one piece is filled and written again and again.
        constexpr std::size_t piece_size = 64 * 1024;
        std::string piece(table_header_line);
        piece += '\n';
        for (const ShiftRow& row : rows) {
            append_tab_separated(piece, fmt_shift_row(row));
            piece += '\n';
            if (piece.size() >= piece_size) {
                if (!sink(piece)) {
                    return;
                }
                piece.clear();
            }
        }
        sink(piece);
    };
}

std::string run_cli_delta(double bpm_base, double bpm_target)
{
    const DeltaDetails d = delta_details(bpm_base, bpm_target);
    return "BPM départ: " + fmt_bpm(bpm_base) + "  →  BPM cible: " + fmt_bpm(bpm_target) + "\n"
           "Δ exact: " + fmt_signed_fixed(d.st_exact, 4) + " st   |   Transpose arrondi: " + fmt_signed_int(d.st_round) + " st\n"
           "Reste: " + fmt_signed_fixed(d.rem_st, 4) + " st   (~ " + fmt_signed_fixed(d.rem_st * 100.0, 2) + " base100)\n"
           + fmt_program_settings(d);
}

Report whole_text(std::string text)
{
    return [text = std::move(text)](const TextSink& sink) { sink(text); };
}

std::string usage_text()
{
    return "Qt indisponible.\n"
           "Table: tempolift <BPM> [portee]\n"
           "Delta: tempolift <BPM_base> <BPM_cible> --delta\n";
}

}  // namespace tempolift
