#pragma once

#include <QString>

namespace tempolift {

// Builds the window with the header image at image_path, runs the event loop
// and returns the exit status once the window is closed.
int run_gui(const QString& image_path);

}  // namespace tempolift
