#pragma once

#include <csignal>

namespace tempolift {

// While it lives, a crash (SIGSEGV, SIGBUS) ends the program with the French
// line that the window could not be opened and status 1, instead of a core.
// It guards Qt's platform set-up only: Qt 6.4's xcb plugin reads a reply it
// never checked when the X server dies while the screens are set up
// (QXcbScreen::updateColorSpaceAndEdid), and that is a window that could not
// be opened, not a crash of the program. The handlers in place before are
// put back when it ends.
class PlatformCrashGuard {
public:
    PlatformCrashGuard();
    ~PlatformCrashGuard();
    PlatformCrashGuard(const PlatformCrashGuard&) = delete;
    PlatformCrashGuard& operator=(const PlatformCrashGuard&) = delete;

private:
#ifndef _WIN32
    struct sigaction previous_segv_ {};
    struct sigaction previous_bus_ {};
#endif
};

}  // namespace tempolift
