#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace tempolift {

// Takes a report's text piece by piece; false once the output has failed,
// and the report then stops writing.
using TextSink = std::function<bool(std::string_view)>;

// A report ready to be written. Everything that can fail, the calculation
// included, is settled before one exists, so a CalcError leaves the output
// untouched; what writing it still computes cannot fail.
using Report = std::function<void(const TextSink&)>;

// The command line's text reports.

// Tab-separated shift table: a header line, then one line per row. Whether
// its last row overflows is settled at once; the rows are computed and
// their text made while it is written, in pieces of whole lines up to
// 64 KiB, so the largest table (6 MB) is never held whole.
Report run_cli_table(double base_bpm, std::int64_t span);

// The eleven-line comparison of two tempos.
std::string run_cli_delta(double bpm_base, double bpm_target);

// Tab-separated table of instruments: a header line, then one line for each
// instrument with its setting for the comparison of base with target.
std::string run_cli_instruments(double bpm_base, double bpm_target);
// A loop's tempo alone, on a line of its own.
std::string run_cli_loop(double loop_tempo);

// What standard error says when a report cannot be made: the line of every
// message (message_prefix), with the reason.
std::string failure_line(std::string_view reason);

// Why "--loop" was not followed by a loop's two words and maybe a target,
// with the call that it takes.
std::string loop_arguments_failure();

// Why a loop's tempo and a target have no comparison.
std::string_view tempos_too_far_apart();

// Printed when no window can be shown and the arguments ask for no report.
std::string usage_text();

// The answer to --help: how to call it, what the program does, and one example
// of each report with its output.
std::string help_text();

// The answer to --version: the program's name and version (the release and
// the build number), its copyright and its licence.
std::string version_text();

// A report whose text is already whole.
Report whole_text(std::string text);

// The whole text of a report, gathered from its pieces.
std::string report_text(const Report& report);

}  // namespace tempolift
