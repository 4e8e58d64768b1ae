#pragma once

#include <string>

#include "semitones.hpp"

namespace tempolift {

// The window's twelve-line comparison of two tempos (laid out differently from
// the terminal's report, with the same closing lines).
std::string comparison_report(double bpm_start, double bpm_target, const DeltaDetails& d);

}  // namespace tempolift
