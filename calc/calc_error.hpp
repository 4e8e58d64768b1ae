#pragma once

#include <stdexcept>

namespace tempolift {

// The one failure type of the calculations and the number reader. Callers
// catch it only where they face the user: a window handler shows a message
// box, the command line moves on to its next rule.
class CalcError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

}  // namespace tempolift
