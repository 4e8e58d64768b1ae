#include "semitones.hpp"

#include <cmath>

#include "calc_error.hpp"
#include "exact_powers.hpp"

namespace tempolift {

std::int64_t round_half_even(double x)
{
    // nearbyint follows the current rounding mode, which is round-to-nearest,
    // ties-to-even unless someone changed it; std::round would send ties away
    // from zero and give other transposes at exact halves.
    return static_cast<std::int64_t>(std::nearbyint(x));
}

double ratio_for_semitones(double n_st)
{
    const double ratio = exact_exp2(n_st / 12.0);
    if (std::isinf(ratio)) {
        throw CalcError("speed ratio overflows a double");
    }
    return ratio;
}

double bpm_for_semitones(double base_bpm, double n_st)
{
    return base_bpm * ratio_for_semitones(n_st);
}

double semitones_between(double bpm_base, double bpm_target)
{
    if (bpm_base == 0.0) {
        throw CalcError("base tempo is zero");
    }
    const double quotient = bpm_target / bpm_base;
    if (quotient <= 0.0) {
        throw CalcError("tempo quotient has no logarithm");
    }
    return 12.0 * exact_log2(quotient);
}

double pitch_percent_for_semitones(double n_st)
{
    return (ratio_for_semitones(n_st) - 1.0) * 100.0;
}

void check_table_fits(std::int64_t span)
{
    ratio_for_semitones(static_cast<double>(span));
}

ShiftRow shift_row(double base_bpm, std::int64_t n)
{
    // ratio_for_semitones(n), the same double, without its general power.
    const double ratio = exact_exp2_twelfths(n);
    // pitch_percent_for_semitones(st), without computing the power again.
    return {n, ratio, (ratio - 1.0) * 100.0, base_bpm * ratio};
}

std::vector<ShiftRow> compute_rows_in_order(double base_bpm, std::int64_t span)
{
    std::vector<ShiftRow> rows;
    if (span < 0) {
        return rows;
    }
    // The ratio grows with n, so checking the fastest row first rejects an
    // overflowing table before any memory or time is spent on it.
    check_table_fits(span);
    rows.reserve(static_cast<std::size_t>(span) * 2 + 1);
    for (std::int64_t n = -span; n <= span; ++n) {
        rows.push_back(shift_row(base_bpm, n));
    }
    return rows;
}

DeltaDetails delta_details(double bpm_base, double bpm_target)
{
    DeltaDetails d{};
    d.st_exact = semitones_between(bpm_base, bpm_target);
    if (!std::isfinite(d.st_exact)) {
        throw CalcError("semitone distance is not finite");
    }
    d.st_round = round_half_even(d.st_exact);
    d.rem_st = d.st_exact - static_cast<double>(d.st_round);
    d.renoise_fine = round_half_even(d.rem_st * 128.0);
    d.ableton_fine = round_half_even(d.rem_st * 100.0);
    const double st = static_cast<double>(d.st_round);
    d.bpm_near_renoise = bpm_for_semitones(bpm_base, st + static_cast<double>(d.renoise_fine) / 128.0);
    d.bpm_near_ableton = bpm_for_semitones(bpm_base, st + static_cast<double>(d.ableton_fine) / 100.0);
    return d;
}

}  // namespace tempolift
