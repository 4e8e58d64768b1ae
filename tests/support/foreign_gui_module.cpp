// A window module that is not this build's: it exports the three entry points,
// with or without an interface version (FOREIGN_ABI_VERSION), and says so on
// standard error, ending with status 3, if the executable ever calls it to
// run. With SPEAKS_WHEN_LOADED, it writes a line of its own on standard
// output as it loads, and finds no display.
#include <cstdio>

#include "interface/gui_module.h"

#ifdef SPEAKS_WHEN_LOADED
namespace {
[[maybe_unused]] const int spoken = std::puts("a window module's own line");
}
#endif

extern "C" {

#ifdef FOREIGN_ABI_VERSION
__attribute__((visibility("default"))) extern const int tempolift_gui_abi_version = FOREIGN_ABI_VERSION;
#endif

__attribute__((visibility("default"))) int tempolift_gui_display_reachable()
{
#ifdef SPEAKS_WHEN_LOADED
    return 0;
#else
    return 1;
#endif
}

__attribute__((visibility("default"))) int tempolift_gui_open_display(int)
{
    return 1;
}

__attribute__((visibility("default"))) int tempolift_gui_run(const char*, int)
{
    std::fputs("foreign module ran\n", stderr);
    return 3;
}
}
