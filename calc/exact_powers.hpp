#pragma once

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

double exact_log2(double x);

}  // namespace tempolift
