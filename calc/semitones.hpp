#pragma once

#include <cstdint>
#include <vector>

namespace tempolift {

// One row of the shift table.
struct ShiftRow {
    std::int64_t n;  // shift in semitones
    double ratio;    // speed factor, 2^(n/12)
    double pct;      // pitch change in percent, (ratio - 1) * 100
    double bpm;      // base tempo * ratio
};

// The distance from a base tempo to a target, as a whole-semitone transpose
// plus a fine-tune remainder in the units of Renoise (1/128) and Ableton (1/100).
struct DeltaDetails {
    double st_exact;
    std::int64_t st_round;
    double rem_st;
    std::int64_t renoise_fine;
    std::int64_t ableton_fine;
    double bpm_near_renoise;
    double bpm_near_ableton;
};

// 2^(n_st/12). Throws CalcError when the result overflows a double.
double ratio_for_semitones(double n_st);

// base_bpm * ratio_for_semitones(n_st); an overflowing product is an infinite tempo.
double bpm_for_semitones(double base_bpm, double n_st);

// 12 * log2(target / base). Throws CalcError for a zero base and for a quotient
// that is zero or negative.
double semitones_between(double bpm_base, double bpm_target);

// (ratio_for_semitones(n_st) - 1) * 100.
double pitch_percent_for_semitones(double n_st);

// Rows for n = -span .. +span in ascending order; empty for a negative span.
// Throws CalcError, computing nothing, when the ratio of the last row overflows.
std::vector<ShiftRow> compute_rows_in_order(double base_bpm, std::int64_t span = 12);

// Throws CalcError when the ratio of a table's last row, 2^(span/12), overflows.
void check_table_fits(std::int64_t span);

// Row n of compute_rows_in_order(base_bpm, span), for a table written as it
// is computed, without holding its rows. check_table_fits(span) first.
ShiftRow shift_row(double base_bpm, std::int64_t n);

// The whole breakdown or a CalcError, never a partial record.
DeltaDetails delta_details(double bpm_base, double bpm_target);

// Nearest integer with ties to the even neighbour, on the double itself.
// The argument must be finite and within the range of int64_t.
std::int64_t round_half_even(double x);

}  // namespace tempolift
