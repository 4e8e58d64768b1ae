#include "gui_module.hpp"

namespace tempolift {

// This build has no window yet.
bool toolkit_available()
{
    return false;
}

int run_gui()
{
    return 1;
}

}  // namespace tempolift
