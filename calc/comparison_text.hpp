#pragma once

#include <string>

#include "calc/semitones.hpp"

namespace tempolift {

// The two layouts of the comparison of two tempos. They differ in their first
// lines and close with the same eight: the Renoise and Ableton settings that
// reach the target, with the tempo each rounded setting really gives.

// The terminal's eleven lines, each ending in a line feed.
std::string terminal_comparison_text(double bpm_base, double bpm_target, const DeltaDetails& d);

// The window's twelve lines, each ending in a line feed.
std::string window_comparison_text(double bpm_start, double bpm_target, const DeltaDetails& d);

}  // namespace tempolift
