#include "instruments.hpp"

#include <algorithm>

namespace tempolift {
namespace {

constexpr bool holds(const SettingRange& range, std::int64_t value)
{
    return range.lowest <= value && value <= range.highest;
}

constexpr bool one_line_of_text(std::string_view text)
{
    return text.find_first_of("\t\n\r") == std::string_view::npos;
}

// What instrument_setting relies on, and what the reports need of a record:
// a fine range that holds the remainder of the nearest transpose, from
// minus to plus half a semitone (ties to even make either half a fine step
// more: 1/2 with 8 steps is +4, never +5); a transpose range of its own
// exactly where there is a parameter; a name that a tab-separated line can
// hold.
constexpr bool well_formed(const Instrument& instrument)
{
    const std::int64_t half = (instrument.fine_steps + 1) / 2;
    return !instrument.name.empty() && one_line_of_text(instrument.name) &&
           !instrument.source.empty() && instrument.fine_steps > 0 && holds(instrument.fine, -half) &&
           holds(instrument.fine, half) && holds(instrument.transpose, 0) &&
           (instrument.transpose_by == TransposeBy::parameter) ==
               (instrument.transpose.lowest != any_transpose.lowest ||
                instrument.transpose.highest != any_transpose.highest);
}

static_assert(std::all_of(std::begin(instruments), std::end(instruments), well_formed));

}  // namespace

InstrumentSetting instrument_setting(const Instrument& instrument, double bpm_start, double bpm_target,
                                     const DeltaDetails& d)
{
    InstrumentSetting setting{};
    setting.transpose = std::clamp(d.st_round, instrument.transpose.lowest, instrument.transpose.highest);
    // With the nearest transpose this is rem_st, to the bit; held at an end
    // of its range, the rest for the fine value to cover, exact as well.
    const double left = d.st_exact - static_cast<double>(setting.transpose);
    const double steps = static_cast<double>(instrument.fine_steps);
    const std::int64_t nearest_fine = round_half_even(left * steps);
    setting.fine = std::clamp(nearest_fine, instrument.fine.lowest, instrument.fine.highest);
    // The shift as delta_details writes its two settings', so that theirs
    // and these give the same tempos.
    const double shift = static_cast<double>(setting.transpose) + static_cast<double>(setting.fine) / steps;
    setting.bpm = bpm_for_semitones(bpm_start, shift);
    setting.bpm_off = setting.bpm - bpm_target;
    setting.cents_off = (shift - d.st_exact) * 100.0;
    setting.reach = setting.fine != nearest_fine          ? Reach::out_of_reach
                    : setting.transpose != d.st_round ? Reach::transpose_held
                                                          : Reach::within;
    return setting;
}

}  // namespace tempolift
