// Any double with any count of decimals, up to past the longest exact
// expansion (1074 decimals), through the WebAssembly build's fixed-point
// writer, held to std::to_chars: the same text in a wide range and in one
// just long enough, and a refusal, writing nothing past its end, in one a
// byte too short. The input's first 8 bytes are the double's bits, the next
// 2 the decimals; shorter inputs count as padded with zeros.
#include <algorithm>
#include <array>
#include <bit>
#include <charconv>
#include <cstdint>
#include <cstring>
#include <string_view>

#include "calc/fixed_digits.hpp"
#include "fuzz_support.hpp"

namespace {

constexpr int most_decimals = 1100;
// A sign, 309 whole digits, the point and the decimals, with room to spare.
constexpr std::size_t wide = 1500;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    std::array<std::uint8_t, 10> input{};
    std::memcpy(input.data(), data, std::min(size, input.size()));
    std::uint64_t bits;
    std::memcpy(&bits, input.data(), sizeof bits);
    const double value = std::bit_cast<double>(bits);
    const int decimals = (input[8] | input[9] << 8) % (most_decimals + 1);

    std::array<char, wide> standard;
    const auto [standard_end, standard_ec] =
        std::to_chars(standard.data(), standard.data() + wide, value, std::chars_format::fixed, decimals);
    FUZZ_CHECK(standard_ec == std::errc{});
    const std::string_view expected(standard.data(), static_cast<std::size_t>(standard_end - standard.data()));

    std::array<char, wide> own;
    for (const std::size_t room : {wide, expected.size()}) {
        const auto [end, ec] = tempolift::exact_fixed_to_chars(own.data(), own.data() + room, value, decimals);
        FUZZ_CHECK(ec == std::errc{});
        FUZZ_CHECK(std::string_view(own.data(), static_cast<std::size_t>(end - own.data())) == expected);
    }
    own.fill('#');
    const std::size_t short_room = expected.size() - 1;
    const auto refused = tempolift::exact_fixed_to_chars(own.data(), own.data() + short_room, value, decimals);
    FUZZ_CHECK(refused.ec == std::errc::value_too_large && refused.ptr == own.data() + short_room);
    FUZZ_CHECK(own[short_room] == '#');
    return 0;
}
