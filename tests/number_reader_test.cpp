#include "calc/number_reader.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <optional>
#include <string>

#include "calc/calc_error.hpp"

namespace tempolift {
namespace {

constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr std::int64_t kMin = std::numeric_limits<std::int64_t>::min();
constexpr std::int64_t kMax = std::numeric_limits<std::int64_t>::max();

// The comparison is exact, so each result must be the very double the compiler gives for the
// literal. Size is judged from digits and exponent together: 1e23 written out with e-30 is 1e-7,
// and a zero mantissa stays 0 under an exponent too big for an integer.
TEST(ParseDecimal, ReadsDecimalNumbers)
{
    const struct {
        const char* text;
        double expected;
    } cases[] = {
        {"128", 128},         {" 128 ", 128},       {"\t128\n", 128},   {"1,5", 1.5},
        {"1.5", 1.5},         {"1e2", 100},         {"1E2", 100},       {"1e+2", 100},
        {"1e-2", 0.01},       {".5", 0.5},          {",5", 0.5},        {"5.", 5},
        {"5,", 5},            {"+12.5", 12.5},      {"-128", -128},     {"172.5", 172.5},
        {"0", 0},             {"007", 7},           {"1,5e1", 15},      {"1e400", kInf},
        {"-1e400", -kInf},    {"1e-400", 0},        {"0.1", 0.1},       {"4.9406564584124654e-324", 4.9406564584124654e-324},
        {"1.7976931348623157e308", std::numeric_limits<double>::max()},
        {"0e99999999999999999999", 0},              {"100000000000000000000000e-30", 1e-7},
        {"1e99999999999999999999999", kInf},        {"0.0000001e-99999999999999", 0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(parse_decimal(c.text), c.expected) << c.text;
    }
    // Negative zero compares equal to 0, so only the sign bit shows that the minus survived.
    EXPECT_TRUE(std::signbit(parse_decimal("-1e-400")));
    EXPECT_TRUE(std::signbit(parse_decimal("-0")));
}

TEST(ParseDecimal, ReadsTheWordsForInfinityAndNotANumber)
{
    for (const char* text : {"inf", "INF", "Infinity", "+inf", " infinity "}) {
        EXPECT_EQ(parse_decimal(text), kInf) << text;
    }
    EXPECT_EQ(parse_decimal("-Inf"), -kInf);
    // NaN is unequal even to itself, which rules out EXPECT_EQ here.
    for (const char* text : {"nan", "NaN", "-nan", "+NAN"}) {
        EXPECT_TRUE(std::isnan(parse_decimal(text))) << text;
    }
}

TEST(ParseDecimal, RefusesEverythingElse)
{
    // A comma is a decimal mark and not a thousands separator, so "1,000.5" has two marks and is
    // refused.
    for (const char* text : {"", "   ", "abc", "128abc", "1.2.3", "1,2,3", "1,000.5", ".", "+", "-", "e5", "1e",
                             "1e+", "++1", "+-1", "1 2", "0x10", "1_000", "infin", "nan(1)", "٣", "1.5 bpm",
                             "12,5,", "--delta", "1e5.5", "inf inity"}) {
        EXPECT_THROW(parse_decimal(text), CalcError) << '"' << text << '"';
    }
    // The explicit length keeps the NUL inside the string; as a plain C string it would end at
    // "12" and be accepted.
    EXPECT_THROW(parse_decimal(std::string("12\0", 3)), CalcError);
}

TEST(ParseDecimal, ReadsAMegabyteOfDigits)
{
    // 1,048,576 sevens exceed the range of double, while the same digits after "0." approach 7/9.
    std::string digits(1 << 20, '7');
    EXPECT_EQ(parse_decimal(digits), kInf);
    digits.insert(0, "0.");
    EXPECT_NEAR(parse_decimal(digits), 7.0 / 9.0, 1e-15);
}

// The digits and the power of ten of what the tempo rule reads, for the
// exact arithmetic of loops; words and refused texts give nothing.
struct Exact {
    bool negative;
    const char* digits;
    std::int64_t exponent;
};

void expect_exact(const std::optional<ExactDecimal>& read, const std::optional<Exact>& expected, const char* text)
{
    ASSERT_EQ(read.has_value(), expected.has_value()) << '"' << text << '"';
    if (read) {
        EXPECT_EQ(read->negative, expected->negative) << text;
        EXPECT_EQ(read->digits, expected->digits) << text;
        EXPECT_EQ(read->exponent, expected->exponent) << text;
    }
}

TEST(ReadExactDecimal, DigitsTimesAPowerOfTenAsTyped)
{
    const struct {
        const char* text;
        std::optional<Exact> exact;
    } cases[] = {
        {"7.5", Exact{false, "75", -1}},      {" 7,5 ", Exact{false, "75", -1}},  {"7.500", Exact{false, "75", -1}},
        {"0007.5", Exact{false, "75", -1}},   {"-7.5", Exact{true, "75", -1}},    {"+7.5", Exact{false, "75", -1}},
        {"75e-1", Exact{false, "75", -1}},    {"1200", Exact{false, "12", 2}},     {".5", Exact{false, "5", -1}},
        {"5.", Exact{false, "5", 0}},         {"0", Exact{false, "", 0}},         {"-0,000", Exact{true, "", 0}},
        {"0e99", Exact{false, "", 0}},        {"1.25E+3", Exact{false, "125", 1}},
        {"0.000001", Exact{false, "1", -6}},  {"1e-400", Exact{false, "1", -400}},
        // The exponent held at 10^12 either way: no double lies so far.
        {"1e99999999999999999999", Exact{false, "1", 1'000'000'000'000}},
        {"1e-99999999999999999999", Exact{false, "1", -1'000'000'000'000}},
        {"inf", std::nullopt},                {"nan", std::nullopt},              {"", std::nullopt},
        {"1,000.5", std::nullopt},            {"7.5 s", std::nullopt},            {"1e", std::nullopt},
    };
    for (const auto& c : cases) {
        expect_exact(read_exact_decimal(c.text), c.exact, c.text);
    }
}

TEST(ReadExactWhole, CountsOfAnySize)
{
    const struct {
        const char* text;
        std::optional<Exact> exact;
    } cases[] = {
        {"16", Exact{false, "16", 0}},   {" 44100 ", Exact{false, "441", 2}}, {"+016", Exact{false, "16", 0}},
        {"-16", Exact{true, "16", 0}},   {"0", Exact{false, "", 0}},          {"000", Exact{false, "", 0}},
        {"123456789012345678901234567890", Exact{false, "12345678901234567890123456789", 1}},
        {"16.0", std::nullopt},          {"1e2", std::nullopt},               {"44,1", std::nullopt},
        {"", std::nullopt},              {"+", std::nullopt},                 {"inf", std::nullopt},
        {"1 6", std::nullopt},
    };
    for (const auto& c : cases) {
        expect_exact(read_exact_whole(c.text), c.exact, c.text);
    }
}

TEST(ParseSpan, WholeNumbersOnly)
{
    // Whole numbers beyond the range are held to its ends: 9223372036854775808 is one more than
    // kMax and gives kMax.
    const struct {
        const char* text;
        std::int64_t expected;
    } cases[] = {
        {"24", 24}, {"-3", -3}, {" 12 ", 12}, {"+7", 7}, {"0", 0}, {"-0", 0}, {"007", 7},
        {"9223372036854775807", kMax}, {"-9223372036854775808", kMin},
        {"9223372036854775808", kMax}, {"-99999999999999999999999", kMin}, {"99999999999999999999999", kMax},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(parse_span(c.text), c.expected) << c.text;
    }
    for (const char* text : {"12.5", "1e2", "abc", "", " ", "12,0", "+", "1 2", "--delta", "0x10"}) {
        EXPECT_THROW(parse_span(text), CalcError) << '"' << text << '"';
    }
}

// Cutting differs from rounding down for negatives: "-3.9" gives -3, not -4. NaN has no nearest
// whole number and counts as unreadable, unlike the infinities.
TEST(ParseSpanField, CutsDecimalsTowardZero)
{
    const struct {
        const char* text;
        std::optional<std::int64_t> expected;
    } cases[] = {
        {"12", 12},     {"12.7", 12},     {"-3.9", -3},    {"0", 0},         {"100", 100},  {"-3", -3},
        {"12,7", 12},   {"1e2", 100},     {"1e18", 1'000'000'000'000'000'000}, {"1e300", kMax},
        {"inf", kMax},  {"-inf", kMin},   {"0.5", 0},      {"abc", std::nullopt}, {"", std::nullopt},
        {"nan", std::nullopt}, {"12a", std::nullopt},
        // 2^63, the first double beyond int64_t, and its neighbours: the
        // decimals make them reach the tempo rule, whose double is then held
        // to the range (converting 2^63 itself would be undefined).
        {"9223372036854775808.5", kMax}, {"9223372036854775807.5", kMax}, {"9.223372036854775808e18", kMax},
        {"9223372036854774784.5", 9'223'372'036'854'774'784}, {"-9223372036854775808.5", kMin},
        {"-9223372036854777856.5", kMin},
    };
    // Near 2^63 the text is first rounded to a double: 9223372036854775807.5 becomes 2^63 and
    // gives kMax, while 9223372036854774784.5 becomes 2^63 - 1024, the largest double below it,
    // and converts exactly.
    for (const auto& c : cases) {
        EXPECT_EQ(parse_span_field(c.text), c.expected) << c.text;
    }
}

}  // namespace
}  // namespace tempolift
