#include "platform_crash_guard.hpp"

#include "report_lines.hpp"

#ifndef _WIN32
#include <unistd.h>
#endif

namespace tempolift {

#ifndef _WIN32
namespace {

volatile sig_atomic_t guard_report_fd = 2;

// Only what may run in a signal handler: write(2), sigaction(2), raise(3)
// and _exit(2).
extern "C" void end_window_start(int signal, siginfo_t* info, void*)
{
    if (info->si_code <= 0) {
        // Sent by a process (kill, sigqueue, raise): its default action.
        struct sigaction original {};
        original.sa_handler = SIG_DFL;
        sigemptyset(&original.sa_mask);
        sigaction(signal, &original, nullptr);
        raise(signal);
        return;
    }
    static const char text[] = "impossible d’ouvrir la fenêtre\n"
                               "Qt s’est arrêté en se connectant à l’affichage\n";
    [[maybe_unused]] const ssize_t prefix_written = write(guard_report_fd, report_prefix, sizeof report_prefix - 1);
    [[maybe_unused]] const ssize_t written = write(guard_report_fd, text, sizeof text - 1);
    _exit(1);
}

}  // namespace

PlatformCrashGuard::PlatformCrashGuard(int report_fd)
{
    guard_report_fd = report_fd;
    struct sigaction action {};
    action.sa_sigaction = end_window_start;
    action.sa_flags = SA_SIGINFO;
    sigemptyset(&action.sa_mask);
    sigaction(SIGSEGV, &action, &previous_segv_);
    sigaction(SIGBUS, &action, &previous_bus_);
    sigset_t faults;
    sigemptyset(&faults);
    sigaddset(&faults, SIGSEGV);
    sigaddset(&faults, SIGBUS);
    pthread_sigmask(SIG_UNBLOCK, &faults, &previous_mask_);
}

PlatformCrashGuard::~PlatformCrashGuard()
{
    pthread_sigmask(SIG_SETMASK, &previous_mask_, nullptr);
    sigaction(SIGSEGV, &previous_segv_, nullptr);
    sigaction(SIGBUS, &previous_bus_, nullptr);
}
#else
// Windows has no such crash to guard against: its platform plugin has no
// server to lose.
PlatformCrashGuard::PlatformCrashGuard(int) {}
PlatformCrashGuard::~PlatformCrashGuard() = default;
#endif

}  // namespace tempolift
