// A crash while Qt sets up its platform (Qt 6.4's xcb plugin, when the X
// server dies at that moment) is a window that could not be opened: the
// French line and status 1, no core. Outside the guard, crashes are left to
// whoever handled them before.
#include <gtest/gtest.h>

#include <csignal>

#include "gui/platform_crash_guard.hpp"

namespace tempolift {
namespace {

TEST(PlatformCrashGuardDeathTest, ACrashInsideEndsWithTheFrenchLineAndStatusOne)
{
    EXPECT_EXIT(
        {
            const PlatformCrashGuard guard;
            std::raise(SIGSEGV);
        },
        testing::ExitedWithCode(1), "tempolift : impossible d.ouvrir la fen.tre\nQt s.est arr.t. en se connectant");
}

TEST(PlatformCrashGuard, PutsTheHandlersBeforeItBack)
{
    struct sigaction before {};
    sigaction(SIGSEGV, nullptr, &before);
    {
        const PlatformCrashGuard guard;
        struct sigaction during {};
        sigaction(SIGSEGV, nullptr, &during);
        EXPECT_NE(during.sa_handler, before.sa_handler);
    }
    struct sigaction after {};
    sigaction(SIGSEGV, nullptr, &after);
    EXPECT_EQ(after.sa_handler, before.sa_handler);
}

}  // namespace
}  // namespace tempolift
