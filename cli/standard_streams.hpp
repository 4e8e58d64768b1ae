#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace tempolift {

// Settles the standard streams before anything else opens a file or a socket.
// On POSIX systems a parent may start the program with descriptor 0, 1 or 2
// closed; the next descriptor opened (the display probe's X connection, say)
// would then stand in for it, and a report would go into that socket. A
// closed one is taken by /dev/null opened the other way round, or by the
// wrong end of a pipe where there is no /dev/null, so that writing a report
// to it still fails as writing to a closed descriptor does.
void prepare_standard_streams();

// Called as the window is about to open. On Windows the executable is a
// console program, so that a shell waits for it and its reports reach the
// shell's console as on any other system; started from Explorer or the Start
// menu, the system makes a console for it alone, which is let go here so
// that no console window stays behind the window. Elsewhere, nothing to do.
void release_own_console();

// Why standard output could not take a text.
struct WriteFailure {
    bool reader_left = false;  // the reader closed the pipe early
    std::string reason;        // why, in French for the common errors, UTF-8
};

// Writes all of text (UTF-8) to standard output, waiting for a slow reader
// when it must.
std::optional<WriteFailure> write_standard_output(std::string_view text);

// Writes text (UTF-8) to standard error, as far as it can be written.
void write_standard_error(std::string_view text);

}  // namespace tempolift
