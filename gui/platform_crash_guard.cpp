#include "platform_crash_guard.hpp"

#ifndef _WIN32
#include <unistd.h>
#endif

namespace tempolift {

#ifndef _WIN32
namespace {

// Only what may run in a signal handler: write(2) and _exit(2).
extern "C" void end_window_start(int)
{
    static const char text[] = "tempolift : impossible d’ouvrir la fenêtre\n"
                               "Qt s’est arrêté en se connectant à l’affichage\n";
    [[maybe_unused]] const ssize_t written = write(STDERR_FILENO, text, sizeof text - 1);
    _exit(1);
}

}  // namespace

PlatformCrashGuard::PlatformCrashGuard()
{
    struct sigaction action {};
    action.sa_handler = end_window_start;
    sigemptyset(&action.sa_mask);
    sigaction(SIGSEGV, &action, &previous_segv_);
    sigaction(SIGBUS, &action, &previous_bus_);
}

PlatformCrashGuard::~PlatformCrashGuard()
{
    sigaction(SIGSEGV, &previous_segv_, nullptr);
    sigaction(SIGBUS, &previous_bus_, nullptr);
}
#else
// Windows has no such crash to guard against: its platform plugin has no
// server to lose.
PlatformCrashGuard::PlatformCrashGuard() = default;
PlatformCrashGuard::~PlatformCrashGuard() = default;
#endif

}  // namespace tempolift
