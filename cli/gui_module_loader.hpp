#pragma once

#include <optional>

#include "interface/gui_module.h"

namespace tempolift {

// The window module's entry points, from a module of this very interface.
struct GuiModule {
    tempolift_gui_display_reachable_fn display_reachable;
    tempolift_gui_open_display_fn open_display;
    tempolift_gui_run_fn run;
};

// Loads the window module from beside the executable, or from its folder
// once installed; nothing when there is none, when it is no regular file (on
// Windows, a DLL short of what its headers declare), or one of another build.
std::optional<GuiModule> load_gui_module();

#ifndef _WIN32
// Whether the environment names a display at all: without one there is no
// display to probe, and loading Qt to find that out would cost every text
// report a good part of its run time. Windows always has its desktop.
bool display_named();
#endif

}  // namespace tempolift
