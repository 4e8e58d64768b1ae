#pragma once

#include <QString>

namespace tempolift {

// Builds the window with the header image at image_path, runs the event loop
// and returns the exit status once the window is closed.
int run_gui(const QString& image_path);

// Says on standard error, in one French line and the reason (if any) on the
// next, that the window could not be made. Allocates nothing, so it serves
// when memory has run out.
void report_window_failure(const char* reason);

}  // namespace tempolift
