// The C library's conversion, which the WebAssembly build uses in place of
// std::from_chars, held against it on the edges where the two kinds of
// interface differ: the range errors of strtod. The values themselves are
// the web tests' concern, under musl; here glibc reads them, in the "C"
// locale a test runs in. (fixed_digits_test holds the WebAssembly build's
// fixed-point texts against std::to_chars.)
#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <string_view>

#include "calc/double_conversions.hpp"

namespace tempolift {
namespace {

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
