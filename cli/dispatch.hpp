#pragma once

#include <functional>
#include <span>
#include <string>
#include <string_view>

#include "reports.hpp"

namespace tempolift {

// What the command line decided: print a text, say why it cannot, or hand
// over to the window.
struct Outcome {
    bool opens_window = false;
    Report report;        // the report or usage text to print when no window opens
    std::string failure;  // else the lines for standard error, and status 1
};

// Answers an argument list that is exactly "--help", "-h" or "--version" with
// its text; one whose first argument is "--loop" with the loop's tempo or the
// comparison from it, or with the failure; one whose first argument is
// "--instruments" followed by two tempos with the table of instruments; and
// one whose first argument is "--table" with the table of the arguments
// after it, read as rule 1 reads a table's, whatever the display.
// Otherwise, or when those tempos cannot be compared or that table cannot be
// read or computed, applies the three rules in order: text reports without a window, the comparison whenever an
// argument is "--delta", then usage text or window.
// A rule whose argument cannot be read or whose calculation fails passes to the
// next one. toolkit_available is asked at most once, and only when the outcome
// depends on it.
Outcome dispatch(std::span<const std::string_view> args, const std::function<bool()>& toolkit_available);

}  // namespace tempolift
