#pragma once

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace tempolift::testing {

// Where the child's standard output goes.
enum class StdoutTo {
    pipe,         // captured into ProcessResult::out
    dev_full,     // every write fails with "no space left"
    closed_pipe,  // a pipe whose reader is already gone
    nonblocking_pipe,  // captured, through a pipe set O_NONBLOCK that is read only after a while
};

struct ProcessOptions {
    std::vector<std::string> unset_env;
    std::vector<std::pair<std::string, std::string>> set_env;
    StdoutTo stdout_to = StdoutTo::pipe;
    bool ignore_sigpipe = false;
    std::optional<std::uint64_t> address_space_limit;  // bytes (RLIMIT_AS)
    // A program still running after this long is killed (SIGKILL), so that a
    // hang fails its test instead of stalling the suite.
    std::chrono::seconds hang_limit{60};
};

struct ProcessResult {
    int exit_code = -1;  // -1 when ended by a signal
    int signal = 0;
    std::string out;
    std::string err;
};

// Runs a program to its end, feeding it no standard input.
ProcessResult run_process(const std::string& path, const std::vector<std::string>& args,
                          const ProcessOptions& options = {});

// The variables that tell a program (and Qt) where a display is.
std::vector<std::string> display_variables();

std::string read_file(const std::string& path);

}  // namespace tempolift::testing
