#pragma once

namespace tempolift {

// Whether the window can be shown here: the window module (and with it Qt)
// loads, it can reach a display, and Qt opens it with a screen. On Linux all
// that happens in the window's own process, which then waits for
// run_window(). Decided once; later calls repeat the answer.
bool toolkit_available();

// Opens the window and returns the exit status once it is closed. Only to be
// called after toolkit_available() said yes.
int run_window();

}  // namespace tempolift
