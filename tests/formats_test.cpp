#include "calc/formats.hpp"
#include "calc/table_text.hpp"

#include <gtest/gtest.h>

#include <array>
#include <charconv>
#include <cmath>
#include <limits>
#include <string>
#include <utility>
#include <vector>

namespace tempolift {
namespace {

constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

struct IntCase {
    std::int64_t value;
    const char* expected;
};

TEST(FmtN, ZeroAloneHasNoSign)
{
    // The int64_t minimum has no positive counterpart, so a formatter that negated the value
    // before writing its digits would overflow here.
    const IntCase cases[] = {{0, "0"}, {1, "+1"}, {-1, "-1"}, {12, "+12"}, {-12, "-12"},
                             {std::numeric_limits<std::int64_t>::min(), "-9223372036854775808"},
                             {std::numeric_limits<std::int64_t>::max(), "+9223372036854775807"}};
    for (const auto& c : cases) {
        EXPECT_EQ(fmt_n(c.value), c.expected);
    }
}

TEST(FmtSignedInt, ZeroGetsAPlusSign)
{
    const IntCase cases[] = {{0, "+0"}, {5, "+5"}, {-11, "-11"}, {64, "+64"},
                             {std::numeric_limits<std::int64_t>::min(), "-9223372036854775808"}};
    for (const auto& c : cases) {
        EXPECT_EQ(fmt_signed_int(c.value), c.expected);
    }
}

TEST(AppendSignedHex, SignThenAtLeastTwoUpperCaseDigits)
{
    const IntCase cases[] = {{0, "+00"},   {11, "+0B"},  {-11, "-0B"},  {15, "+0F"},       {16, "+10"},
                             {-128, "-80"}, {127, "+7F"}, {255, "+FF"}, {4095, "+FFF"}, {-16, "-10"},
                             {std::numeric_limits<std::int64_t>::min(), "-8000000000000000"}};
    for (const auto& c : cases) {
        std::string text = "|";
        append_signed_hex(text, c.value);
        EXPECT_EQ(text, std::string("|") + c.expected);
    }
}

// The comparison is made on the text, so NaN, which never equals itself, can be a case like the
// others.
struct DoubleCase {
    double value;
    const char* expected;
};

TEST(FmtRatio, SixDecimalsCorrectlyRounded)
{
    const DoubleCase cases[] = {
        {2.0, "2.000000"},     {0.5, "0.500000"},       {1.0, "1.000000"},
        {std::pow(2.0, 1.0 / 12), "1.059463"},           {0.0000005, "0.000000"},  // below the tie in binary
        {0.0000015, "0.000002"}, {kInf, "inf"},          {kNaN, "nan"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(fmt_ratio(c.value), c.expected) << c.value;
    }
}

TEST(FmtPct, ZeroBandThenSignedTwoDecimals)
{
    // Below 0.005 in magnitude the sign goes too, so -0.004999 does not read "-0.00%". The double
    // nearest 0.005 lies just above it and gives "+0.01%". NaN takes the plus sign.
    const DoubleCase cases[] = {
        {0.0, "0.00%"},      {-0.0, "0.00%"},       {0.004999, "0.00%"},   {-0.004999, "0.00%"},
        {0.005, "+0.01%"},   {-0.005, "-0.01%"},    {0.01, "+0.01%"},      {5, "+5.00%"},
        {-5.5, "-5.50%"},    {100, "+100.00%"},     {-50, "-50.00%"},      {kInf, "+inf%"},
        {-kInf, "-inf%"},    {kNaN, "+nan%"},
        // 0.125 is exact in binary, so the conversion's own tie rule shows.
        {0.125, "+0.12%"},   {0.375, "+0.38%"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(fmt_pct(c.value), c.expected) << c.value;
    }
}

TEST(FmtBpm, WholeNumbersLoseTheirDecimals)
{
    // Rounding comes before the choice of form: 127.999 becomes 128.00 and so "128", while 2.5
    // keeps both decimals. A negative value that rounds to zero keeps its sign, and -5e19 and 1e22
    // lie outside int64_t.
    const DoubleCase cases[] = {
        {128, "128"},
        {64, "64"},
        {2.5, "2.50"},
        {1.5, "1.50"},
        {127.999, "128"},
        {2.9999999, "3"},
        {169.97, "169.97"},
        {1e-9, "0"},
        {-1e-9, "-0"},
        {0.004, "0"},
        {0.005, "0.01"},
        {-64, "-64"},
        {-5e19, "-50000000000000000000"},
        {1e22, "10000000000000000000000"},
        {kInf, "inf"},
        {-kInf, "-inf"},
        {kNaN, "nan"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(fmt_bpm(c.value), c.expected) << c.value;
    }
}

TEST(FmtBpm, AWholeNumberIsTheValueRoundedToNoDecimals)
{
    // Around whole numbers small and huge, just inside and outside the
    // 0.005 that two decimals round away, and at the largest doubles.
    std::vector<double> values = {std::numeric_limits<double>::max(), -std::numeric_limits<double>::max(),
                                  std::ldexp(1.0, 1023), 0x1p52 + 0.5, 0x1p53};
    // Subtracting reaches a whole number from below: 128 - 0.004 must give "128", but 128 - 0.006
    // gives "127.99". At 1e15 doubles are 0.125 apart, so the small offsets vanish and 0.4999
    // becomes 0.5.
    for (const double whole : {0.0, 1.0, 127.0, 128.0, 1e6, 1e15, -3.0}) {
        for (const double offset : {0.0, 0.004, 0.0049999, 0.005, 0.0050001, 0.006, 0.4999}) {
            values.push_back(whole + offset);
            values.push_back(whole - offset);
        }
    }
    for (const double value : values) {
        const std::string two_decimals = fmt_fixed(value, 2);
        const std::string expected = two_decimals.ends_with(".00") ? fmt_fixed(value, 0) : two_decimals;
        EXPECT_EQ(fmt_bpm(value), expected) << two_decimals;
    }
}

TEST(FmtFixed, PrintsEveryDigitOfTheLargestDouble)
{
    const std::string text = fmt_fixed(std::numeric_limits<double>::max(), 6);
    // 309 integer digits, then the point and six decimals; the signed text below has a sign, the
    // same digits, the point and two decimals.
    EXPECT_EQ(text.size(), 309u + 7u);
    EXPECT_TRUE(text.starts_with("17976931348623157"));
    EXPECT_EQ(fmt_signed_fixed(-std::numeric_limits<double>::max(), 2).size(), 1u + 309u + 3u);
}

TEST(FmtSignedFixed, SignFollowsTheWrittenText)
{
    // Unlike the percentage format, this one has no zero band: -0.00001 keeps its minus although
    // every digit written is zero.
    const DoubleCase cases[] = {{0.0, "+0.0000"},      {4.9126912336524216, "+4.9127"}, {-0.0873, "-0.0873"},
                                {-0.00001, "-0.0000"}, {kInf, "+inf"},                  {-kInf, "-inf"}};
    for (const auto& c : cases) {
        EXPECT_EQ(fmt_signed_fixed(c.value, 4), c.expected) << c.value;
    }
}

// Short texts are written in place and long ones through a buffer: around
// every length where one gives way to the other, both agree with
// std::to_chars, rounding that adds a digit included.
TEST(FmtFixed, AgreesWithToCharsAtEveryLength)
{
    for (int decimals = 0; decimals <= 8; ++decimals) {
        for (int exponent = 0; exponent <= 16; ++exponent) {
            const double power = std::pow(10.0, exponent);
            for (const double magnitude : {power, std::nextafter(power, 0.0), std::nextafter(power, kInf),
                                           power - 0.5 * std::pow(10.0, -decimals)}) {
                for (const double value : {magnitude, -magnitude}) {
                    std::array<char, 400> buffer;
                    const auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value,
                                                      std::chars_format::fixed, decimals);
                    const std::string expected(buffer.data(), result.ptr);
                    EXPECT_EQ(fmt_fixed(value, decimals), expected);
                    EXPECT_EQ(fmt_signed_fixed(value, decimals), value < 0 ? expected : "+" + expected);
                    std::string after_text = "x";
                    append_ratio(after_text, value);
                    EXPECT_EQ(after_text, "x" + fmt_ratio(value));
                }
            }
        }
    }
}

// The terminal report writes its rows straight into its text; the window and
// the clipboard join the cells of fmt_shift_row. Both must read the same, on
// whole tables of every size of number and on the special values, after text
// that is already there.
TEST(AppendShiftRow, WritesTheCellsJoinedByTabs)
{
    // Fields are n, ratio, pct and bpm. These rows need not agree with any calculation; they put
    // special values and rounding edges in each column.
    std::vector<ShiftRow> rows = {{0, 1.0, 0.0, 128.0},         {-3, 0.0, -100.0, -0.0},
                                  {7, kInf, kInf, kInf},         {-7, kNaN, -kNaN, kNaN},
                                  {1, 1.0, 0.004999, 128.004999}, {-1, 1.0, -0.005, -128.005},
                                  {48, 1e300, 1e302, 2e-320}};
    // The explicit int64_t keeps all four pairs one type, which the braced list needs.
    // 2^(12287/12) is about 2^1023.9, just under the limit of a double.
    for (const auto& [base, span] : {std::pair{128.0, std::int64_t{12287}}, std::pair{-5e19, std::int64_t{3}},
                                     std::pair{1e300, std::int64_t{12}}, std::pair{0.001, std::int64_t{48}}}) {
        const auto table = compute_rows_in_order(base, span);
        rows.insert(rows.end(), table.begin(), table.end());
    }
    for (const ShiftRow& row : rows) {
        std::string expected = "row\n";
        append_tab_separated(expected, fmt_shift_row(row));
        std::string text = "row\n";
        append_shift_row(text, row);
        // Stops at the first differing row, since the widest table alone has 2 * 12287 + 1 = 24575
        // of them.
        ASSERT_EQ(text, expected) << "n = " << row.n;
    }
}

}  // namespace
}  // namespace tempolift
