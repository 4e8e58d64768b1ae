// A window module that is not this build's: it exports the three entry points,
// with or without an interface version (FOREIGN_ABI_VERSION), and says so on
// standard output if the executable ever calls it.
#include <cstdio>

#include "interface/gui_module.h"

extern "C" {

#ifdef FOREIGN_ABI_VERSION
__attribute__((visibility("default"))) extern const int tempolift_gui_abi_version = FOREIGN_ABI_VERSION;
#endif

__attribute__((visibility("default"))) int tempolift_gui_display_reachable()
{
    return 1;
}

__attribute__((visibility("default"))) int tempolift_gui_open_display(int)
{
    return 1;
}

__attribute__((visibility("default"))) int tempolift_gui_run(const char*, int)
{
    std::puts("foreign module ran");
    return 0;
}
}
