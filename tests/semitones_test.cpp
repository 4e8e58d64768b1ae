/*
 * Pins down the arithmetic between semitones, frequency ratios, percentages and tempos, including
 * where doubles overflow, underflow or have no logarithm. The tests go from single conversions to
 * the table of shift rows and then to delta_details, which splits a tempo distance into a whole
 * transpose and fine values. Most comparisons are exact rather than within a tolerance, so a
 * change in the order of floating-point operations can fail them.
 */
#include "calc/semitones.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "calc/calc_error.hpp"

namespace tempolift {
namespace {

constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

TEST(RoundHalfEven, ExactHalvesGoToTheEvenNeighbour)
{
    // The two long values are the doubles directly below and above 2.5, so they show that only an
    // exact half is a tie. A tie goes to the even side: 2.5 gives 2, but 3.5 gives 4.
    const struct {
        double x;
        std::int64_t expected;
    } cases[] = {
        {2.5, 2}, {3.5, 4}, {-2.5, -2}, {1.5, 2}, {0.5, 0}, {-0.5, 0}, {8.5, 8}, {-12.5, -12},
        {64.5, 64}, {-63.5, -64}, {2.4999999999999996, 2}, {2.5000000000000004, 3}, {-7.2, -7},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(round_half_even(c.x), c.expected) << c.x;
    }
}

TEST(RatioForSemitones, OctavesAndUnisonAreExact)
{
    const struct {
        double n;
        double ratio;
    } cases[] = {{0, 1.0}, {12, 2.0}, {-12, 0.5}, {24, 4.0}, {-24, 0.25}, {120, 1024.0}};
    for (const auto& c : cases) {
        EXPECT_EQ(ratio_for_semitones(c.n), c.ratio) << c.n;
        // The percentage must come out exactly as this expression computes it: a ratio of 0.5
        // gives -50, and 2.0 gives 100.
        EXPECT_EQ(pitch_percent_for_semitones(c.n), (c.ratio - 1.0) * 100.0) << c.n;
    }
}

TEST(RatioForSemitones, OverflowFailsAndUnderflowIsZero)
{
    // The ratio is 2^(n/12). 12287/12 is just under 1024 and still fits a double, while 12288/12
    // is exactly 1024, one power of two too many.
    EXPECT_TRUE(std::isfinite(ratio_for_semitones(12287)));
    EXPECT_THROW(ratio_for_semitones(12288), CalcError);
    EXPECT_THROW(ratio_for_semitones(kInf), CalcError);
    // 2^(-20000/12) is about 2^-1667, below the smallest subnormal 2^-1074, so it becomes zero
    // without an error.
    EXPECT_EQ(ratio_for_semitones(-20000), 0.0);
    EXPECT_EQ(ratio_for_semitones(-kInf), 0.0);
}

TEST(BpmForSemitones, AnOverflowingProductIsAnInfiniteTempo)
{
    EXPECT_EQ(bpm_for_semitones(128, 12), 256.0);
    // The ratio 2 is finite and only the product 2e308 is too large, so the result is infinity.
    // The next line throws because the ratio itself overflows.
    EXPECT_EQ(bpm_for_semitones(1e308, 12), kInf);
    EXPECT_THROW(bpm_for_semitones(1, 12288), CalcError);
}

TEST(SemitonesBetween, FailsWithoutALogarithm)
{
    EXPECT_EQ(semitones_between(128, 256), 12.0);
    // Two negative tempos have a positive quotient: -64/-128 is 0.5, whose log2 is -1, hence -12
    // semitones.
    EXPECT_EQ(semitones_between(-128, -64), -12.0);
    // These pairs give a quotient that is zero or negative, or divide by zero, also when the zero
    // is negative.
    const struct {
        double base;
        double target;
    } failing[] = {{0, 170}, {128, 0}, {-128, 170}, {128, -170}, {0, 0}, {-0.0, 1}, {128, -0.0}};
    for (const auto& c : failing) {
        EXPECT_THROW(semitones_between(c.base, c.target), CalcError) << c.base << " " << c.target;
    }
    // The quotient 1e600 overflows to infinity and is passed on, as is a NaN input below; neither
    // throws here, unlike in delta_details.
    EXPECT_EQ(semitones_between(1e-300, 1e300), kInf);
    EXPECT_TRUE(std::isnan(semitones_between(kNaN, 128)));
}

TEST(ComputeRowsInOrder, RowCountFollowsTheSpan)
{
    // A span s covers -s to s, which is 2s + 1 rows: 12 gives 25. A negative span gives none, and
    // the smallest int64 must be caught before anything negates it, since its negation does not
    // fit the type.
    const struct {
        std::int64_t span;
        std::size_t rows;
    } cases[] = {{0, 1}, {-3, 0}, {1, 3}, {12, 25}, {48, 97}, {std::numeric_limits<std::int64_t>::min(), 0}};
    for (const auto& c : cases) {
        EXPECT_EQ(compute_rows_in_order(128, c.span).size(), c.rows) << c.span;
    }
    EXPECT_EQ(compute_rows_in_order(128).size(), 25u);
}

TEST(ComputeRowsInOrder, DefaultTableHasExactOctavesAndUnison)
{
    const auto rows = compute_rows_in_order(128, 12);
    ASSERT_EQ(rows.size(), 25u);
    for (std::size_t i = 0; i < rows.size(); ++i) {
        // Row i holds shift i - 12, so indexes 0, 12 and 24 below are an octave down, unison and
        // an octave up.
        EXPECT_EQ(rows[i].n, static_cast<std::int64_t>(i) - 12);
    }
    EXPECT_EQ(rows[0].ratio, 0.5);
    EXPECT_EQ(rows[0].pct, -50.0);
    EXPECT_EQ(rows[0].bpm, 64.0);
    EXPECT_EQ(rows[12].ratio, 1.0);
    EXPECT_EQ(rows[12].pct, 0.0);
    EXPECT_EQ(rows[12].bpm, 128.0);
    EXPECT_EQ(rows[24].ratio, 2.0);
    EXPECT_EQ(rows[24].pct, 100.0);
    EXPECT_EQ(rows[24].bpm, 256.0);
}

TEST(ComputeRowsInOrder, EveryRowAgreesWithTheSingleOperations)
{
    // 12287 is the widest span that does not fail, so this compares every shift a table can hold.
    // ASSERT stops at the first mismatch instead of reporting thousands.
    for (const ShiftRow& row : compute_rows_in_order(128, 12287)) {
        const double n = static_cast<double>(row.n);
        ASSERT_EQ(row.ratio, ratio_for_semitones(n)) << row.n;
        ASSERT_EQ(row.pct, pitch_percent_for_semitones(n)) << row.n;
        ASSERT_EQ(row.bpm, bpm_for_semitones(128, n)) << row.n;
    }
}

TEST(ComputeRowsInOrder, AnyBaseIsScaled)
{
    // Index 24 is the shift of +12, where the ratio is 2. A tempo too large for a double becomes
    // infinite in its row and does not fail the table.
    EXPECT_EQ(compute_rows_in_order(-128, 12)[24].bpm, -256.0);
    EXPECT_EQ(compute_rows_in_order(0, 12)[24].bpm, 0.0);
    EXPECT_EQ(compute_rows_in_order(1e308, 12)[24].bpm, kInf);
}

TEST(ComputeRowsInOrder, AnOverflowingTableFailsWhole)
{
    EXPECT_EQ(compute_rows_in_order(128, 12287).size(), 24575u);
    EXPECT_THROW(compute_rows_in_order(128, 12288), CalcError);
    // Must fail at once, not after walking (or allocating) trillions of rows.
    EXPECT_THROW(compute_rows_in_order(128, std::numeric_limits<std::int64_t>::max()), CalcError);
    // The row count for this span, 8e18 + 1, still fits a signed 64-bit integer, so checking the
    // count for overflow would not be enough to refuse it.
    EXPECT_THROW(compute_rows_in_order(128, 4'000'000'000'000'000'000), CalcError);
}

// The fine values express the remainder after the whole transpose, in 1/128 semitone for
// renoise_fine and 1/100 for ableton_fine. From 128 to 170 is about 4.913 semitones: the transpose
// is 5, the remainder -0.087, and the fine values -11.18 and -8.73 round to -11 and -9.
struct DeltaCase {
    double base;
    double target;
    std::int64_t st_round;
    std::int64_t renoise_fine;
    std::int64_t ableton_fine;
};

TEST(DeltaDetails, TransposeThenFineValues)
{
    const DeltaCase cases[] = {
        {128, 170, 5, -11, -9},
        {140, 140, 0, 0, 0},
        {120, 240, 12, 0, 0},
        {120, 60, -12, 0, 0},
        {-128, -170, 5, -11, -9},
        // 12*log2 of these quotients is exactly 8.5 and -12.5: the transpose
        // takes the even neighbour and the fine values the whole half.
        {1, 1.6339154532410998, 8, 64, 50},
        {1, 0.4857659705768029, -12, -64, -50},
        // Just under and just over half a semitone.
        {100, 100 * std::pow(2.0, 0.49 / 12), 0, 63, 49},
        {100, 100 * std::pow(2.0, 0.51 / 12), 1, -63, -49},
    };
    for (const auto& c : cases) {
        const DeltaDetails d = delta_details(c.base, c.target);
        EXPECT_EQ(d.st_round, c.st_round) << c.base << " -> " << c.target;
        EXPECT_EQ(d.renoise_fine, c.renoise_fine) << c.base << " -> " << c.target;
        EXPECT_EQ(d.ableton_fine, c.ableton_fine) << c.base << " -> " << c.target;
        // The remainder is taken from the rounded transpose, so it is negative when rounding went
        // up. Its size can reach 0.5 exactly, in the two tie cases.
        EXPECT_EQ(d.rem_st, d.st_exact - static_cast<double>(d.st_round));
        EXPECT_LE(std::fabs(d.rem_st), 0.5);
    }
}

TEST(DeltaDetails, ExactDistancesReachTheTargetExactly)
{
    const DeltaDetails same = delta_details(140, 140);
    EXPECT_EQ(same.st_exact, 0.0);
    EXPECT_EQ(same.rem_st, 0.0);
    EXPECT_EQ(same.bpm_near_renoise, 140.0);
    EXPECT_EQ(same.bpm_near_ableton, 140.0);
    const DeltaDetails octave = delta_details(128, 256);
    EXPECT_EQ(octave.st_exact, 12.0);
    EXPECT_EQ(octave.bpm_near_renoise, 256.0);
    EXPECT_EQ(octave.bpm_near_ableton, 256.0);
    const DeltaDetails defaults = delta_details(128, 170);
    EXPECT_LT(defaults.rem_st, 0.0);
    // The tempo is rebuilt from the rounded settings, not from the exact distance, so it lies near
    // 170 without having to equal it.
    EXPECT_EQ(defaults.bpm_near_renoise, 128 * std::pow(2.0, (5 - 11 / 128.0) / 12));
    EXPECT_EQ(defaults.bpm_near_ableton, 128 * std::pow(2.0, (5 - 9 / 100.0) / 12));
}

TEST(DeltaDetails, FailsWithoutAFiniteDistance)
{
    // A distance that is infinite or NaN cannot be rounded to a whole transpose, so cases that
    // semitones_between returns as a value must throw here.
    const struct {
        double base;
        double target;
    } failing[] = {
        {0, 170}, {128, 0}, {-128, 170}, {128, -170},  // no logarithm
        {1e-300, 1e300}, {1e300, 1e-300},              // quotient overflows or underflows
        {kNaN, 128}, {128, kNaN}, {128, kInf}, {kInf, kInf},
    };
    for (const auto& c : failing) {
        EXPECT_THROW(delta_details(c.base, c.target), CalcError) << c.base << " -> " << c.target;
    }
}

TEST(DeltaDetails, APowerOverflowInTheResultFails)
{
    // A quotient near the top of the double range: the distance is finite but
    // the rounded setting's ratio is beyond the largest double.
    const double top = std::numeric_limits<double>::max();
    // The distance is about 12288 semitones and the transpose rounds to 12288, whose ratio 2^1024
    // overflows.
    EXPECT_THROW(delta_details(1, top), CalcError);
    // The quotient 1e305 is about 12158 semitones, below that limit, and scaling by 1e-5 brings
    // the tempo back near 1e300.
    const DeltaDetails d = delta_details(1e-5, 1e300);
    EXPECT_TRUE(std::isfinite(d.bpm_near_ableton));
}

}  // namespace
}  // namespace tempolift
