#pragma once

#include <cstdint>

namespace tempolift {

// 2^x and log2(x), each the double nearest the true value, and the same
// double on every platform. The C libraries' exp2, pow and log2 are within
// about half a unit of the last place and differ from one another there:
// glibc's pow gives 2^(11/12) correctly rounded on a processor with fused
// multiply-add, musl's (the WebAssembly build's) one unit above, which
// changes a tempo of the shift table. These use the four basic operations
// only, in double-double arithmetic (about 100 bits), and round once.
//
// Special values are as the C library gives them. Results in the subnormal
// range are rounded twice (to 53 bits, then to the subnormal's width): the
// same on every platform, but not always the nearest.

double exact_exp2(double x);

// exact_exp2(n / 12.0), the same double for every n, in a fraction of the
// time: a shift table asks for thousands of these. 2^(n/12) is 2^q times
// one of 23 powers 2^(r/12) worked out by the compiler (n = 12q + r,
// |r| < 12), and the rounding of n / 12.0 is put back as a factor within
// 2^-43 of 1.
double exact_exp2_twelfths(std::int64_t n);

double exact_log2(double x);

}  // namespace tempolift
