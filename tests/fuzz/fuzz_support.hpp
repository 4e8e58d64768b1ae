#pragma once

#include <cstdio>
#include <cstdlib>
#include <optional>

#include "calc/calc_error.hpp"

// Stops the run on a broken invariant; libFuzzer then saves the input that
// broke it. Active in every build type, unlike assert().
#define FUZZ_CHECK(condition)                                                                      \
    do {                                                                                           \
        if (!(condition)) {                                                                        \
            std::fprintf(stderr, "%s:%d: invariant broken: %s\n", __FILE__, __LINE__, #condition); \
            std::abort();                                                                          \
        }                                                                                          \
    } while (false)

namespace tempolift::fuzz {

// The result of a reader or calculation, or nothing where it fails with the
// program's own failure; anything else it throws escapes and counts as a crash.
template <typename Compute>
auto unless_refused(Compute compute) -> std::optional<decltype(compute())>
{
    try {
        return compute();
    } catch (const CalcError&) {
        return std::nullopt;
    }
}

}  // namespace tempolift::fuzz
