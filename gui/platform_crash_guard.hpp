#pragma once

#include <csignal>

namespace tempolift {

// While it lives, a crash (SIGSEGV, SIGBUS) ends the program with the French
// line that the window could not be opened, written to report_fd, and status
// 1, instead of a core. It guards Qt's platform set-up only: Qt 6.4's xcb
// plugin reads a reply it never checked when the X server dies while the
// screens are set up (QXcbScreen::updateColorSpaceAndEdid), and that is a
// window that could not be opened, not a crash of the program. Both signals
// are unblocked meanwhile (a blocked fault kills at once, whatever the
// handler); one sent by another process (kill) is no crash of Qt's and
// keeps its default action. The handlers and the signal mask in place
// before are put back when it ends.
class PlatformCrashGuard {
public:
    explicit PlatformCrashGuard(int report_fd);
    ~PlatformCrashGuard();
    PlatformCrashGuard(const PlatformCrashGuard&) = delete;
    PlatformCrashGuard& operator=(const PlatformCrashGuard&) = delete;

private:
#ifndef _WIN32
    struct sigaction previous_segv_ {};
    struct sigaction previous_bus_ {};
    sigset_t previous_mask_ {};
#endif
};

}  // namespace tempolift
