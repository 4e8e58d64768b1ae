// Preloaded into the program by display_faults: once the process gets
// SIGUSR1, every malloc in the thread Qt reads X events in fails, as it
// does when memory runs out. libxcb then marks its connection broken, but
// its reader keeps waiting on the socket, so only the event loop can notice.
#include <sys/prctl.h>

#include <cerrno>
#include <csignal>
#include <cstddef>
#include <cstring>

extern "C" void* __libc_malloc(std::size_t size);

namespace {

volatile std::sig_atomic_t armed = 0;

void arm(int)
{
    armed = 1;
}

[[gnu::constructor]] void install_trigger()
{
    struct sigaction action {};
    action.sa_handler = arm;
    sigaction(SIGUSR1, &action, nullptr);
}

bool in_event_reader()
{
    char name[16] = {};
    prctl(PR_GET_NAME, name);
    return std::strcmp(name, "QXcbEventQueue") == 0;
}

}  // namespace

extern "C" void* malloc(std::size_t size)
{
    if (armed != 0 && in_event_reader()) {
        errno = ENOMEM;
        return nullptr;
    }
    return __libc_malloc(size);
}
