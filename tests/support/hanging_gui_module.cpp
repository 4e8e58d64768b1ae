// A window module of this build's interface whose process hangs with its
// memory used up, as Qt and the X library can when an allocation fails:
// while the display is opened (HANG_OPENING), while the window is made
// (HANG_STARTING), or once the window is closed (HANG_ENDING).
#include <sys/mman.h>
#include <unistd.h>

#include <cstddef>

#include "interface/gui_module.h"

namespace {

// Maps memory until the address-space limit refuses more, then waits for
// what never comes.
[[noreturn]] void hang_at_memory_limit()
{
    for (std::size_t chunk = std::size_t{1} << 30; chunk >= 4096;) {
        if (mmap(nullptr, chunk, PROT_NONE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0) == MAP_FAILED) {
            chunk /= 2;
        }
    }
    for (;;) {
        pause();
    }
}

}  // namespace

extern "C" {

__attribute__((visibility("default"))) extern const int tempolift_gui_abi_version = TEMPOLIFT_GUI_ABI_VERSION;

__attribute__((visibility("default"))) int tempolift_gui_display_reachable()
{
    return 1;
}

__attribute__((visibility("default"))) int tempolift_gui_open_display(int)
{
#ifdef HANG_OPENING
    hang_at_memory_limit();
#endif
    return 1;
}

__attribute__((visibility("default"))) int tempolift_gui_run(const char*, int watch_fd)
{
#ifdef HANG_ENDING
    const char up_then_closed[] = {'u', '\0'};
    if (write(watch_fd, up_then_closed, sizeof up_then_closed) == sizeof up_then_closed) {
        hang_at_memory_limit();
    }
#else
    static_cast<void>(watch_fd);
#endif
    hang_at_memory_limit();
}
}
