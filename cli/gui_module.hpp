#pragma once

namespace tempolift {

// Whether the window can be shown on this machine.
bool toolkit_available();

// Opens the window and returns the exit status once it is closed.
int run_gui();

}  // namespace tempolift
