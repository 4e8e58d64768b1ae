#pragma once

#include <cstdint>

namespace tempolift::bench {

// The widest span whose table exists: its fastest ratio, 2^(12287/12), is the
// last below the largest double (2^1024 overflows). Its 24575 rows print
// numbers of up to 309 digits, some 6 MB of text.
inline constexpr std::int64_t largest_span = 12287;

}  // namespace tempolift::bench
