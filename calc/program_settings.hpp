#pragma once

#include <string>

#include "semitones.hpp"

namespace tempolift {

// The Renoise and Ableton settings that reach the target, with the tempo each
// rounded setting really gives: the seven lines (two of them blank, each ending
// in a line feed) that close both the terminal's and the window's comparison.
std::string fmt_program_settings(const DeltaDetails& d);

}  // namespace tempolift
