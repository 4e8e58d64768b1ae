#pragma once

namespace tempolift {

// Whether the window can be shown here: the window module (and with it Qt)
// loads, and it can reach a display. Decided once; later calls repeat the answer.
bool toolkit_available();

// Opens the window and returns the exit status once it is closed. Only to be
// called after toolkit_available() said yes.
int run_gui();

}  // namespace tempolift
