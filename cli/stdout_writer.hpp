#pragma once

#include "reports.hpp"

namespace tempolift {

// Writes the whole report to standard output. Returns the exit status: 0 when
// it was written; 1, with one line on standard error, when the output could
// not be written (closed, full disk); 141 (as a process ended by SIGPIPE) and
// no message when the reader closed the pipe early.
int print_report(const Report& report);

}  // namespace tempolift
