// A crash while Qt sets up its platform (Qt 6.4's xcb plugin, when the X
// server dies at that moment) is a window that could not be opened: the
// French line and status 1, no core, even when the faults were blocked at
// start. A signal another process sends is no crash, and keeps its default
// action. Outside the guard, crashes are left to whoever handled them before.
#include <gtest/gtest.h>
#include <sys/mman.h>
#include <unistd.h>

#include <csignal>

#include "gui/platform_crash_guard.hpp"

namespace tempolift {
namespace {

// A real fault: a write to a page that may not be written.
void fault()
{
    void* page = mmap(nullptr, 4096, PROT_READ, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    *static_cast<volatile int*>(page) = 1;
}

void block(int signal)
{
    sigset_t set;
    sigemptyset(&set);
    sigaddset(&set, signal);
    sigprocmask(SIG_BLOCK, &set, nullptr);
}

constexpr const char* french_lines = "tempolift : impossible d.ouvrir la fen.tre\nQt s.est arr.t. en se connectant";

TEST(PlatformCrashGuardDeathTest, ACrashInsideEndsWithTheFrenchLineAndStatusOne)
{
    EXPECT_EXIT(
        {
            const PlatformCrashGuard guard(STDERR_FILENO);
            fault();
        },
        testing::ExitedWithCode(1), french_lines);
}

TEST(PlatformCrashGuardDeathTest, ACrashWithTheFaultsBlockedAtStartEndsTheSame)
{
    EXPECT_EXIT(
        {
            block(SIGSEGV);
            block(SIGBUS);
            const PlatformCrashGuard guard(STDERR_FILENO);
            fault();
        },
        testing::ExitedWithCode(1), french_lines);
}

TEST(PlatformCrashGuardDeathTest, ASignalSentByAProcessKeepsItsDefaultAction)
{
    for (const int signal : {SIGSEGV, SIGBUS}) {
        EXPECT_EXIT(
            {
                const PlatformCrashGuard guard(STDERR_FILENO);
                kill(getpid(), signal);
            },
            testing::KilledBySignal(signal), "")
            << signal;
    }
}

TEST(PlatformCrashGuard, PutsTheHandlersAndTheMaskBeforeItBack)
{
    block(SIGBUS);
    struct sigaction before {};
    sigaction(SIGSEGV, nullptr, &before);
    {
        const PlatformCrashGuard guard(STDERR_FILENO);
        struct sigaction during {};
        sigaction(SIGSEGV, nullptr, &during);
        EXPECT_NE(during.sa_handler, before.sa_handler);
    }
    struct sigaction after {};
    sigaction(SIGSEGV, nullptr, &after);
    EXPECT_EQ(after.sa_handler, before.sa_handler);
    sigset_t mask;
    sigprocmask(SIG_BLOCK, nullptr, &mask);
    EXPECT_EQ(sigismember(&mask, SIGBUS), 1);
    sigset_t set;
    sigemptyset(&set);
    sigaddset(&set, SIGBUS);
    sigprocmask(SIG_UNBLOCK, &set, nullptr);
}

}  // namespace
}  // namespace tempolift
