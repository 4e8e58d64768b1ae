// The setting on each instrument of calc/instruments.hpp: a table of cases
// for each (ties in its fine unit, both ends of each range, beyond them,
// 128 -> 170, equal tempos, octaves), then what holds for every instrument of
// the list, whichever are added.
#include "calc/instruments.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <string>
#include <vector>

#include "calc/calc_error.hpp"
#include "calc/instrument_text.hpp"

namespace tempolift {
namespace {

// The instrument whose name starts so; a name that matches none, or two, fails the test.
const Instrument* instrument_named(std::string_view start)
{
    const Instrument* found = nullptr;
    for (const Instrument& instrument : instruments) {
        if (instrument.name.starts_with(start)) {
            if (found != nullptr) {
                ADD_FAILURE() << "two instruments start with " << start;
            }
            found = &instrument;
        }
    }
    if (found == nullptr) {
        ADD_FAILURE() << "no instrument starts with " << start;
    }
    return found;
}

// An instrument's row as the table writes it, cut into its cells.
std::vector<std::string> row_cells(const Instrument& instrument, const InstrumentSetting& setting)
{
    std::string row;
    append_instrument_row(row, instrument, setting);
    std::vector<std::string> cells;
    std::size_t from = 0;
    for (std::size_t end; (end = row.find('\t', from)) != std::string::npos; from = end + 1) {
        cells.push_back(row.substr(from, end - from));
    }
    cells.push_back(row.substr(from));
    return cells;
}

struct SettingCase {
    const char* instrument;  // how its name starts
    double start;
    double target;
    std::int64_t transpose;
    std::int64_t fine;
    const char* bpm;        // as the table writes them
    const char* bpm_off;
    const char* cents_off;
    Reach reach;
};

// Worked out apart from the code, in Python over the same doubles (its
// floats), with 2^x and log2 correctly rounded by mpmath as exact_powers
// rounds them. The targets beside a range's end lie 0.4 and 0.6 of a fine
// step beyond it; 1.1905494989646643 and its like are the tempos whose
// remainder is an exact half of the fine step.
const SettingCase setting_cases[] = {
    // Renoise
    {"Renoise", 128, 170, +5, -11, "170.01", "+0.01", "+0.14", Reach::within},  // 128 -> 170
    {"Renoise", 140, 140, +0, +0, "140", "+0.00", "+0.00", Reach::within},  // equal tempos
    {"Renoise", 64, 128, +12, +0, "128", "+0.00", "+0.00", Reach::within},  // an octave
    {"Renoise", 128, 64, -12, +0, "64", "+0.00", "+0.00", Reach::within},  // an octave down
    {"Renoise", 1, 1.1905494989646643, +3, +2, "1.19", "-0.00", "-0.39", Reach::within},  // 2.5 steps of 1/128: ties to even
    {"Renoise", 1, 1.6339154532410998, +8, +64, "1.63", "+0.00", "+0.00", Reach::within},  // +8.5 st: the even transpose, and half a semitone
    {"Renoise", 1, 0.4857659705768029, -12, -64, "0.49", "+0.00", "+0.00", Reach::within},  // -12.5 st
    {"Renoise", 100, 102400.0, +120, +0, "102400", "+0.00", "+0.00", Reach::within},  // the top of the transpose range
    {"Renoise", 100, 0.09765625, -120, +0, "0.10", "+0.00", "+0.00", Reach::within},  // its bottom
    {"Renoise", 100, 106011.12820135706, +120, +77, "106020.70", "+9.57", "+0.16", Reach::transpose_held},  // beyond it: the fine value covers the rest
    {"Renoise", 100, 108440.07431676907, +120, +127, "108440.07", "-0.00", "+0.00", Reach::transpose_held},  // the top of the fine range
    {"Renoise", 100, 108459.65028449867, +120, +127, "108440.07", "-19.58", "-0.31", Reach::transpose_held},  // beyond it, by less than half a step
    {"Renoise", 100, 108469.43959354349, +120, +127, "108440.07", "-29.37", "-0.47", Reach::out_of_reach},  // out of reach
    {"Renoise", 100, 0.09221683093639867, -120, -127, "0.09", "+0.00", "+0.00", Reach::transpose_held},  // the bottom of the fine range
    {"Renoise", 100, 0.09219186563028245, -120, -127, "0.09", "+0.00", "+0.47", Reach::out_of_reach},  // out of reach
    {"Renoise", 60, 1000, +49, -38, "999.79", "-0.21", "-0.36", Reach::within},  // +49 st
    // Ableton Live
    {"Ableton Live", 128, 170, +5, -9, "169.97", "-0.03", "-0.27", Reach::within},  // 128 -> 170
    {"Ableton Live", 140, 140, +0, +0, "140", "+0.00", "+0.00", Reach::within},  // equal tempos
    {"Ableton Live", 64, 128, +12, +0, "128", "+0.00", "+0.00", Reach::within},  // an octave
    {"Ableton Live", 128, 64, -12, +0, "64", "+0.00", "+0.00", Reach::within},  // an octave down
    {"Ableton Live", 1, 1.1978245999773924, +3, +12, "1.20", "-0.00", "-0.50", Reach::within},  // 12.5 steps of 1/100: ties to even
    {"Ableton Live", 1, 1.6339154532410998, +8, +50, "1.63", "+0.00", "+0.00", Reach::within},  // +8.5 st: the even transpose, and half a semitone
    {"Ableton Live", 1, 0.4857659705768029, -12, -50, "0.49", "+0.00", "+0.00", Reach::within},  // -12.5 st
    {"Ableton Live", 100, 1600.0, +48, +0, "1600", "+0.00", "+0.00", Reach::within},  // the top of the transpose range
    {"Ableton Live", 100, 6.25, -48, +0, "6.25", "+0.00", "+0.00", Reach::within},  // its bottom
    {"Ableton Live", 100, 1656.423878146204, +48, +50, "1646.88", "-9.54", "-10.00", Reach::out_of_reach},  // beyond it: the fine value covers the rest
    {"Ableton Live", 100, 1646.8835786295872, +48, +50, "1646.88", "+0.00", "+0.00", Reach::within},  // the top of the fine range
    {"Ableton Live", 100, 1647.2641334943953, +48, +50, "1646.88", "-0.38", "-0.40", Reach::transpose_held},  // beyond it, by less than half a step
    {"Ableton Live", 100, 1647.4544439019055, +48, +50, "1646.88", "-0.57", "-0.60", Reach::out_of_reach},  // out of reach
    {"Ableton Live", 100, 6.072074632210037, -48, -50, "6.07", "-0.00", "+0.00", Reach::within},  // the bottom of the fine range
    {"Ableton Live", 100, 6.0699705761304985, -48, -50, "6.07", "+0.00", "+0.60", Reach::out_of_reach},  // out of reach
    {"Ableton Live", 60, 1000, +48, +50, "988.13", "-11.87", "-20.67", Reach::out_of_reach},  // +49 st
    // FastTracker 2
    {"FastTracker 2", 128, 170, +5, -11, "170.01", "+0.01", "+0.14", Reach::within},  // 128 -> 170
    {"FastTracker 2", 140, 140, +0, +0, "140", "+0.00", "+0.00", Reach::within},  // equal tempos
    {"FastTracker 2", 64, 128, +12, +0, "128", "+0.00", "+0.00", Reach::within},  // an octave
    {"FastTracker 2", 128, 64, -12, +0, "64", "+0.00", "+0.00", Reach::within},  // an octave down
    {"FastTracker 2", 1, 1.1905494989646643, +3, +2, "1.19", "-0.00", "-0.39", Reach::within},  // 2.5 steps of 1/128: ties to even
    {"FastTracker 2", 1, 1.6339154532410998, +8, +64, "1.63", "+0.00", "+0.00", Reach::within},  // +8.5 st: the even transpose, and half a semitone
    {"FastTracker 2", 1, 0.4857659705768029, -12, -64, "0.49", "+0.00", "+0.00", Reach::within},  // -12.5 st
    {"FastTracker 2", 60, 1000, +49, -38, "999.79", "-0.21", "-0.36", Reach::within},  // +49 st, no range
    {"FastTracker 2", 1, 10000000000.0, +399, -47, "10000832454.46", "+832454.46", "+0.14", Reach::within},  // +399 st
    {"FastTracker 2", 10000000000.0, 1, -399, +47, "1", "-0.00", "-0.14", Reach::within},  // -399 st
    // ProTracker
    {"ProTracker", 128, 170, +5, -1, "169.63", "-0.37", "-3.77", Reach::within},  // 128 -> 170
    {"ProTracker", 140, 140, +0, +0, "140", "+0.00", "+0.00", Reach::within},  // equal tempos
    {"ProTracker", 64, 128, +12, +0, "128", "+0.00", "+0.00", Reach::within},  // an octave
    {"ProTracker", 128, 64, -12, +0, "64", "+0.00", "+0.00", Reach::within},  // an octave down
    {"ProTracker", 1, 0.825853812997868, -3, -2, "0.83", "+0.00", "+6.25", Reach::within},  // -2.5 steps of 1/8: ties to even
    {"ProTracker", 1, 1.6339154532410998, +8, +4, "1.63", "+0.00", "+0.00", Reach::within},  // +8.5 st: the even transpose, and half a semitone
    {"ProTracker", 1, 0.4857659705768029, -12, -4, "0.49", "+0.00", "+0.00", Reach::within},  // -12.5 st
    {"ProTracker", 60, 1000, +49, -2, "1002.50", "+2.50", "+4.33", Reach::within},  // +49 st, no range
    {"ProTracker", 1, 10000000000.0, +399, -3, "9996320419.98", "-3679580.02", "-0.64", Reach::within},  // +399 st
    {"ProTracker", 10000000000.0, 1, -399, +3, "1", "+0.00", "+0.64", Reach::within},  // -399 st
    // Elektron Analog Rytm
    {"Elektron Analog Rytm", 128, 170, +5, -6, "169.94", "-0.06", "-0.64", Reach::within},  // 128 -> 170
    {"Elektron Analog Rytm", 140, 140, +0, +0, "140", "+0.00", "+0.00", Reach::within},  // equal tempos
    {"Elektron Analog Rytm", 64, 128, +12, +0, "128", "+0.00", "+0.00", Reach::within},  // an octave
    {"Elektron Analog Rytm", 128, 64, -12, +0, "64", "+0.00", "+0.00", Reach::within},  // an octave down
    {"Elektron Analog Rytm", 1, 0.8405170314743601, -3, +0, "0.84", "+0.00", "+0.78", Reach::within},  // -0.5 steps of 1/64: ties to even
    {"Elektron Analog Rytm", 1, 1.6339154532410998, +8, +32, "1.63", "+0.00", "+0.00", Reach::within},  // +8.5 st: the even transpose, and half a semitone
    {"Elektron Analog Rytm", 1, 0.4857659705768029, -12, -32, "0.49", "+0.00", "+0.00", Reach::within},  // -12.5 st
    {"Elektron Analog Rytm", 100, 400.0, +24, +0, "400", "+0.00", "+0.00", Reach::within},  // the top of the transpose range
    {"Elektron Analog Rytm", 100, 25.0, -24, +0, "25", "+0.00", "+0.00", Reach::within},  // its bottom
    {"Elektron Analog Rytm", 100, 414.105969536551, +24, +38, "413.96", "-0.15", "-0.63", Reach::transpose_held},  // beyond it: the fine value covers the rest
    {"Elektron Analog Rytm", 100, 423.40292911780506, +24, +63, "423.40", "+0.00", "+0.00", Reach::transpose_held},  // the top of the fine range
    {"Elektron Analog Rytm", 100, 423.5558111637688, +24, +63, "423.40", "-0.15", "-0.63", Reach::transpose_held},  // beyond it, by less than half a step
    {"Elektron Analog Rytm", 100, 423.63227288646004, +24, +63, "423.40", "-0.23", "-0.94", Reach::out_of_reach},  // out of reach
    {"Elektron Analog Rytm", 100, 23.596857817042338, -24, -64, "23.60", "-0.00", "+0.00", Reach::transpose_held},  // the bottom of the fine range
    {"Elektron Analog Rytm", 100, 23.58408307666833, -24, -64, "23.60", "+0.01", "+0.94", Reach::out_of_reach},  // out of reach
    {"Elektron Analog Rytm", 60, 1000, +24, +63, "254.04", "-745.96", "-2372.23", Reach::out_of_reach},  // +49 st
    // Akai MPC
    {"Akai MPC", 128, 170, +5, -9, "169.97", "-0.03", "-0.27", Reach::within},  // 128 -> 170
    {"Akai MPC", 140, 140, +0, +0, "140", "+0.00", "+0.00", Reach::within},  // equal tempos
    {"Akai MPC", 64, 128, +12, +0, "128", "+0.00", "+0.00", Reach::within},  // an octave
    {"Akai MPC", 128, 64, -12, +0, "64", "+0.00", "+0.00", Reach::within},  // an octave down
    {"Akai MPC", 1, 1.1978245999773924, +3, +12, "1.20", "-0.00", "-0.50", Reach::within},  // 12.5 steps of 1/100: ties to even
    {"Akai MPC", 1, 1.6339154532410998, +8, +50, "1.63", "+0.00", "+0.00", Reach::within},  // +8.5 st: the even transpose, and half a semitone
    {"Akai MPC", 1, 0.4857659705768029, -12, -50, "0.49", "+0.00", "+0.00", Reach::within},  // -12.5 st
    {"Akai MPC", 100, 800.0, +36, +0, "800", "+0.00", "+0.00", Reach::within},  // the top of the transpose range
    {"Akai MPC", 100, 12.5, -36, +0, "12.50", "+0.00", "+0.00", Reach::within},  // its bottom
    {"Akai MPC", 100, 828.211939073102, +36, +60, "828.21", "+0.00", "+0.00", Reach::transpose_held},  // beyond it: the fine value covers the rest
    {"Akai MPC", 100, 847.0810409507733, +36, +99, "847.08", "+0.00", "+0.00", Reach::transpose_held},  // the top of the fine range
    {"Akai MPC", 100, 847.2767808410749, +36, +99, "847.08", "-0.20", "-0.40", Reach::transpose_held},  // beyond it, by less than half a step
    {"Akai MPC", 100, 847.3746677471012, +36, +99, "847.08", "-0.29", "-0.60", Reach::out_of_reach},  // out of reach
    {"Akai MPC", 100, 11.805245916938345, -36, -99, "11.81", "+0.00", "+0.00", Reach::transpose_held},  // the bottom of the fine range
    {"Akai MPC", 100, 11.801155239378124, -36, -99, "11.81", "+0.00", "+0.60", Reach::out_of_reach},  // out of reach
    {"Akai MPC", 60, 1000, +36, +99, "508.25", "-491.75", "-1171.67", Reach::out_of_reach},  // +49 st
    // SFZ
    {"SFZ", 128, 170, +5, -9, "169.97", "-0.03", "-0.27", Reach::within},  // 128 -> 170
    {"SFZ", 140, 140, +0, +0, "140", "+0.00", "+0.00", Reach::within},  // equal tempos
    {"SFZ", 64, 128, +12, +0, "128", "+0.00", "+0.00", Reach::within},  // an octave
    {"SFZ", 128, 64, -12, +0, "64", "+0.00", "+0.00", Reach::within},  // an octave down
    {"SFZ", 1, 1.1978245999773924, +3, +12, "1.20", "-0.00", "-0.50", Reach::within},  // 12.5 steps of 1/100: ties to even
    {"SFZ", 1, 1.6339154532410998, +8, +50, "1.63", "+0.00", "+0.00", Reach::within},  // +8.5 st: the even transpose, and half a semitone
    {"SFZ", 1, 0.4857659705768029, -12, -50, "0.49", "+0.00", "+0.00", Reach::within},  // -12.5 st
    {"SFZ", 100, 153426.64467217217, +127, +0, "153426.64", "+0.00", "+0.00", Reach::within},  // the top of the transpose range
    {"SFZ", 100, 0.0651777272543962, -127, +0, "0.07", "-0.00", "+0.00", Reach::within},  // its bottom
    {"SFZ", 100, 158837.22361177442, +127, +60, "158837.22", "-0.00", "+0.00", Reach::transpose_held},  // beyond it: the fine value covers the rest
    {"SFZ", 100, 162549.86772154362, +127, +100, "162549.87", "-0.00", "+0.00", Reach::transpose_held},  // the top of the fine range
    {"SFZ", 100, 162587.42905480243, +127, +100, "162549.87", "-37.56", "-0.40", Reach::transpose_held},  // beyond it, by less than half a step
    {"SFZ", 100, 162606.21297612402, +127, +100, "162549.87", "-56.35", "-0.60", Reach::out_of_reach},  // out of reach
    {"SFZ", 100, 0.061519582514398104, -127, -100, "0.06", "+0.00", "+0.00", Reach::transpose_held},  // the bottom of the fine range
    {"SFZ", 100, 0.06149826514604538, -127, -100, "0.06", "+0.00", "+0.60", Reach::out_of_reach},  // out of reach
    {"SFZ", 60, 1000, +49, -29, "1000.19", "+0.19", "+0.33", Reach::within},  // +49 st
    // Cents
    {"Cents", 128, 170, +5, -9, "169.97", "-0.03", "-0.27", Reach::within},  // 128 -> 170
    {"Cents", 140, 140, +0, +0, "140", "+0.00", "+0.00", Reach::within},  // equal tempos
    {"Cents", 64, 128, +12, +0, "128", "+0.00", "+0.00", Reach::within},  // an octave
    {"Cents", 128, 64, -12, +0, "64", "+0.00", "+0.00", Reach::within},  // an octave down
    {"Cents", 1, 1.1978245999773924, +3, +12, "1.20", "-0.00", "-0.50", Reach::within},  // 12.5 steps of 1/100: ties to even
    {"Cents", 1, 1.6339154532410998, +8, +50, "1.63", "+0.00", "+0.00", Reach::within},  // +8.5 st: the even transpose, and half a semitone
    {"Cents", 1, 0.4857659705768029, -12, -50, "0.49", "+0.00", "+0.00", Reach::within},  // -12.5 st
    {"Cents", 60, 1000, +49, -29, "1000.19", "+0.19", "+0.33", Reach::within},  // +49 st, no range
    {"Cents", 1, 10000000000.0, +399, -37, "9999207887.48", "-792112.52", "-0.14", Reach::within},  // +399 st
    {"Cents", 10000000000.0, 1, -399, +37, "1", "+0.00", "+0.14", Reach::within},  // -399 st
};

TEST(InstrumentSetting, EachInstrumentsCases)
{
    for (const SettingCase& c : setting_cases) {
        const Instrument* instrument = instrument_named(c.instrument);
        if (instrument == nullptr) {
            continue;
        }
        SCOPED_TRACE(::testing::Message() << c.instrument << ": " << c.start << " -> " << c.target);
        const InstrumentSetting setting =
            instrument_setting(*instrument, c.start, c.target, delta_details(c.start, c.target));
        EXPECT_EQ(setting.transpose, c.transpose);
        EXPECT_EQ(setting.fine, c.fine);
        EXPECT_EQ(setting.reach, c.reach);
        const std::vector<std::string> cells = row_cells(*instrument, setting);
        ASSERT_EQ(cells.size(), 10u);
        EXPECT_EQ(cells[6], c.bpm);
        EXPECT_EQ(cells[7], c.bpm_off);
        EXPECT_EQ(cells[8], c.cents_off);
    }
}

// Random comparisons over the whole range of the tempos, and a few at the
// ends of the ranges, for every instrument of the list.
std::vector<std::pair<double, double>> comparisons()
{
    std::mt19937_64 random(0x1e57);
    std::uniform_real_distribution<double> exponent(-3.0, 7.0);
    std::vector<std::pair<double, double>> pairs = {{128, 170}, {1, 1e300}, {1e300, 1}, {1e-300, 1e-10}};
    for (int i = 0; i < 20000; ++i) {
        pairs.emplace_back(std::pow(10.0, exponent(random)), std::pow(10.0, exponent(random)));
    }
    return pairs;
}

TEST(InstrumentSetting, NeverASettingTheInstrumentCannotTake)
{
    const auto pairs = comparisons();
    for (const Instrument& instrument : instruments) {
        const double step = 1.0 / static_cast<double>(instrument.fine_steps);
        for (const auto& [start, target] : pairs) {
            const DeltaDetails d = delta_details(start, target);
            const InstrumentSetting s = instrument_setting(instrument, start, target, d);
            SCOPED_TRACE(::testing::Message() << instrument.name << ": " << start << " -> " << target);
            ASSERT_GE(s.transpose, instrument.transpose.lowest);
            ASSERT_LE(s.transpose, instrument.transpose.highest);
            ASSERT_GE(s.fine, instrument.fine.lowest);
            ASSERT_LE(s.fine, instrument.fine.highest);
            // The transpose is the nearest one wherever its range holds it,
            // and the fine value then delta_details's rule in its unit.
            if (d.st_round >= instrument.transpose.lowest && d.st_round <= instrument.transpose.highest) {
                ASSERT_EQ(s.reach, Reach::within);
                ASSERT_EQ(s.transpose, d.st_round);
                ASSERT_EQ(s.fine, round_half_even(d.rem_st * static_cast<double>(instrument.fine_steps)));
            } else {
                ASSERT_NE(s.reach, Reach::within);
                ASSERT_TRUE(s.transpose == instrument.transpose.lowest || s.transpose == instrument.transpose.highest);
            }
            // Within reach, within half a fine step of the target; out of
            // reach, the end of every range on the target's side.
            const double off = std::fabs(s.cents_off) / 100.0;
            if (s.reach == Reach::out_of_reach) {
                ASSERT_GT(off, step / 2 * (1 - 1e-9));
                const bool above = d.st_exact > 0;
                ASSERT_EQ(s.transpose, above ? instrument.transpose.highest : instrument.transpose.lowest);
                ASSERT_EQ(s.fine, above ? instrument.fine.highest : instrument.fine.lowest);
            } else {
                ASSERT_LE(off, step / 2 * (1 + 1e-9));
            }
            ASSERT_EQ(s.bpm, bpm_for_semitones(start, static_cast<double>(s.transpose) +
                                                          static_cast<double>(s.fine) / static_cast<double>(instrument.fine_steps)));
            ASSERT_EQ(s.bpm_off, s.bpm - target);
        }
    }
}

// The two programs of the comparison report: within their transpose
// ranges, the report's settings and tempos, to the bit.
TEST(InstrumentSetting, RenoiseAndAbletonGiveTheReportsSettings)
{
    const Instrument& renoise = *instrument_named("Renoise");
    const Instrument& ableton = *instrument_named("Ableton Live");
    for (const auto& [start, target] : comparisons()) {
        const DeltaDetails d = delta_details(start, target);
        SCOPED_TRACE(::testing::Message() << start << " -> " << target);
        if (std::abs(d.st_round) <= 48) {
            const InstrumentSetting s = instrument_setting(ableton, start, target, d);
            ASSERT_EQ(s.transpose, d.st_round);
            ASSERT_EQ(s.fine, d.ableton_fine);
            ASSERT_EQ(s.bpm, d.bpm_near_ableton);
        }
        if (std::abs(d.st_round) <= 120) {
            const InstrumentSetting s = instrument_setting(renoise, start, target, d);
            ASSERT_EQ(s.transpose, d.st_round);
            ASSERT_EQ(s.fine, d.renoise_fine);
            ASSERT_EQ(s.bpm, d.bpm_near_renoise);
        }
    }
}

TEST(InstrumentTable, AllOrAFailureAsTheComparison)
{
    const struct {
        double start;
        double target;
    } failing[] = {{0, 170}, {128, 0}, {128, -170}, {-128, 170}, {1e-300, 1e300}, {NAN, 128}, {128, INFINITY}};
    for (const auto& c : failing) {
        EXPECT_THROW(delta_details(c.start, c.target), CalcError) << c.start << " " << c.target;
        EXPECT_THROW(instrument_table_text(c.start, c.target), CalcError) << c.start << " " << c.target;
    }
    EXPECT_NO_THROW(instrument_table_text(-128, -170));
}

// A record of the tests' own, whose fine value is written in hexadecimal.
constexpr Instrument hexadecimal_tracker{
    "Tracker", TransposeBy::parameter, {-12, 12}, 16, {-128, 127}, FineWriting::hexadecimal, "the tests"};

TEST(InstrumentRow, TheCellsOfASettingAsTheInstrumentWritesThem)
{
    const struct {
        InstrumentSetting setting;
        std::vector<std::string> cells;
    } cases[] = {
        {{5, -11, 170.0134657998, 0.0134657998, 0.1371266, Reach::within},
         {"Tracker", "-12..+12", "1/16", "-80..+7F", "+5", "-0B", "170.01", "+0.01", "+0.14", ""}},
        {{12, 127, 1e22, 1e21, -25000.5, Reach::out_of_reach},
         {"Tracker", "-12..+12", "1/16", "-80..+7F", "+12", "+7F", "1" + std::string(22, '0'),
          "+1" + std::string(21, '0') + ".00", "-25000.50",
          "Hors de portée : le réglage le plus proche."}},
        {{-12, 0, 0.5, -0.25, -0.0, Reach::transpose_held},
         {"Tracker", "-12..+12", "1/16", "-80..+7F", "-12", "+00", "0.50", "-0.25", "-0.00",
          "Transpose au bout de sa plage, le fine fait le reste."}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(row_cells(hexadecimal_tracker, c.setting), c.cells);
    }
}

TEST(InstrumentRow, TheTransposeRangeSaysHowTheInstrumentTransposes)
{
    const InstrumentSetting setting{0, 0, 128, 0, 0, Reach::within};
    const struct {
        TransposeBy by;
        SettingRange range;
        const char* cell;
    } cases[] = {{TransposeBy::parameter, {-24, 24}, "-24..+24"},
                 {TransposeBy::note_played, any_transpose, "note jouée"},
                 {TransposeBy::any, any_transpose, "sans limite"}};
    for (const auto& c : cases) {
        Instrument instrument = hexadecimal_tracker;
        instrument.transpose_by = c.by;
        instrument.transpose = c.range;
        EXPECT_EQ(row_cells(instrument, setting)[1], c.cell);
        EXPECT_EQ(row_cells(instrument, setting)[9], "");
    }
}

TEST(InstrumentTable, OneLineForEachInstrumentUnderTheHeader)
{
    const std::string text = instrument_table_text(128, 170);
    std::vector<std::string> lines;
    std::size_t from = 0;
    for (std::size_t end; (end = text.find('\n', from)) != std::string::npos; from = end + 1) {
        lines.push_back(text.substr(from, end - from));
    }
    lines.push_back(text.substr(from));
    ASSERT_EQ(lines.size(), std::size(instruments) + 1);
    EXPECT_EQ(lines[0], "instrument\ttranspose_range\tfine_step\tfine_range\ttranspose\tfine\tbpm\tbpm_off\tcents_off\tnote");
    for (std::size_t i = 0; i < std::size(instruments); ++i) {
        EXPECT_TRUE(lines[i + 1].starts_with(std::string(instruments[i].name) + '\t')) << lines[i + 1];
        EXPECT_EQ(std::count(lines[i + 1].begin(), lines[i + 1].end(), '\t'), 9) << lines[i + 1];
    }
}

TEST(InstrumentTable, TheHeadingNamesBothTempos)
{
    EXPECT_EQ(instruments_heading(128, 170.5),
              "De 128 à 170.50 BPM, le réglage le plus proche sur chaque instrument :");
}

}  // namespace
}  // namespace tempolift
