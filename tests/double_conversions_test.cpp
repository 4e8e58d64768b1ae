// The C library's conversions, which the WebAssembly build uses in place of
// std::to_chars and std::from_chars, held against those on the edges where
// the two kinds of interface differ: the room for snprintf's NUL, and the
// range errors of strtod. The digits themselves are the web tests' concern,
// under musl; here glibc writes them, in the "C" locale a test runs in.
#include <gtest/gtest.h>

#include <array>
#include <bit>
#include <cstdint>
#include <limits>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "calc/double_conversions.hpp"

namespace tempolift {
namespace {

using Limits = std::numeric_limits<double>;

struct Written {
    std::errc ec;
    std::string text;  // what was written, up to the returned end
    bool operator==(const Written&) const = default;
};

void PrintTo(const Written& written, std::ostream* out)
{
    *out << static_cast<int>(written.ec) << " \"" << written.text << '"';
}

template <typename Conversion>
Written write_into(std::size_t room, double value, int decimals, Conversion conversion)
{
    std::vector<char> buffer(room + 1, '#');
    const auto [end, ec] = conversion(buffer.data(), buffer.data() + room, value, decimals);
    EXPECT_EQ(buffer[room], '#') << "wrote past the end of the range";
    return {ec, ec == std::errc{} ? std::string(buffer.data(), end) : std::string()};
}

Written standard(std::size_t room, double value, int decimals)
{
    return write_into(room, value, decimals, [](char* first, char* last, double v, int d) {
        return std::to_chars(first, last, v, std::chars_format::fixed, d);
    });
}

Written c_library(std::size_t room, double value, int decimals)
{
    return write_into(room, value, decimals, c_library_fixed_to_chars);
}

TEST(CLibraryFixedToChars, FillsTheRangeToTheLastByteAndRefusesOneByteLess)
{
    // The widest texts (309 integer digits, 1074 decimals) go beyond the
    // 512-byte buffer the conversion starts with.
    for (const double value : {0.0, -1.5, 128.0, -Limits::max(), Limits::denorm_min(), Limits::infinity(),
                               -Limits::quiet_NaN()}) {
        for (const int decimals : {0, 2, 6, 200, 1074}) {
            const std::size_t length = standard(2000, value, decimals).text.size();
            for (const std::size_t room : {length - 1, length, length + 1, std::size_t{2000}}) {
                EXPECT_EQ(c_library(room, value, decimals), standard(room, value, decimals))
                    << value << " with " << decimals << " decimals in " << room << " bytes";
            }
        }
    }
}

TEST(CLibraryFixedToChars, WritesRandomDoublesAsToCharsDoes)
{
    std::mt19937_64 rng(0x5eed);
    for (int i = 0; i < 20'000; ++i) {
        const double value = std::bit_cast<double>(rng());
        const int decimals = static_cast<int>(rng() % 18);
        ASSERT_EQ(c_library(512, value, decimals), standard(512, value, decimals)) << value;
    }
}

struct Read {
    std::errc ec;
    std::size_t used;  // characters read
    std::uint64_t bits;  // the value's, or the untouched variable's
    bool operator==(const Read&) const = default;
};

void PrintTo(const Read& read, std::ostream* out)
{
    *out << static_cast<int>(read.ec) << ", " << read.used << " characters, bits " << std::hex << read.bits;
}

template <typename Conversion>
Read read_with(std::string_view text, Conversion conversion)
{
    double value = -7.0;  // from_chars leaves it as it is on a failure
    const auto [end, ec] = conversion(text.data(), text.data() + text.size(), value);
    return {ec, static_cast<std::size_t>(end - text.data()), std::bit_cast<std::uint64_t>(value)};
}

TEST(CLibraryDecimalFromChars, ReadsAndFailsAsFromCharsDoes)
{
    const char* const texts[] = {
        "128", "0", "0.000", ".5", "5.", "12.5e3",
        "1e400", "1e-400", "0e999999",                                // overflow, underflow, an exact zero
        "1.7976931348623157e308", "1.7976931348623159e308",           // the largest double, then past it
        "2.2250738585072014e-308", "4.9406564584124654e-324",         // the smallest normal, the smallest subnormal
        "2.4703282292062327e-324", "2.4703282292062328e-324",         // below and above half the smallest subnormal
        "12x", "1e", "1e+", "x", "",                                  // trailing text, no number at all
    };
    for (const std::string_view text : texts) {
        const Read expected = read_with(text, [](const char* first, const char* last, double& value) {
            return std::from_chars(first, last, value);
        });
        EXPECT_EQ(read_with(text, c_library_decimal_from_chars), expected) << '"' << text << '"';
    }
}

}  // namespace
}  // namespace tempolift
