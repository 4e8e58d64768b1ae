#pragma once

#include <cstdint>
#include <string>

namespace tempolift {

// The command line's two text reports. Each is computed whole before any of it
// is printed, so a calculation that fails (CalcError) leaves the output untouched.

// Tab-separated shift table: a header line, then one line per row.
std::string run_cli_table(double base_bpm, std::int64_t span);

// The eleven-line comparison of two tempos.
std::string run_cli_delta(double bpm_base, double bpm_target);

// Printed when no window can be shown and the arguments ask for no report.
std::string usage_text();

// The answer to --help: what the program does, how to call it, and one example
// of each report with its output.
std::string help_text();

// The answer to --version: the program's name and version.
std::string version_text();

}  // namespace tempolift
