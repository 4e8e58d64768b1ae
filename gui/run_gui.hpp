#pragma once

#include <QString>

namespace tempolift {

// Makes the application object: Qt connects to the display and sets its
// screens up. True when there is a screen to put the window on. From here
// on, the French lines of a window that cannot be made, or that fails, go
// to report_fd; running out of memory before the window is up ends the
// program with them and status 1.
bool open_display(int report_fd);

// Builds the window with the header image at image_path, runs the event loop
// and returns the exit status once the window is closed. Unless watch_fd is
// negative, writes 'u' to it once the window is shown and its events run,
// and a zero byte once the window is closed and the event loop ended with
// status 0. Only after open_display said yes.
int run_gui(const QString& image_path, int watch_fd);

// Says in one French line and the reason (if any) on the next that the
// window could not be made, or once it was up, that it stopped. Allocates
// nothing, so it serves when memory has run out.
void report_window_failure(const char* reason);

}  // namespace tempolift
