// The tests' own way of running a program (tests/support/process.cpp): what
// the program under test finds open, and its status through the test's own
// signals.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/time.h>

#include <string>

#include "support/process.hpp"

namespace tempolift::testing {
namespace {

// The descriptors the program finds open, on standard error: its three
// standard streams and nothing of the test's, whatever its output goes to.
TEST(RunProcess, GivesTheProgramItsThreeStreamsOnly)
{
    for (const StdoutTo stdout_to : {StdoutTo::pipe, StdoutTo::dev_full, StdoutTo::closed_pipe,
                                     StdoutTo::nonblocking_pipe}) {
        ProcessOptions options;
        options.stdout_to = stdout_to;
        options.ignore_sigpipe = true;
        // The shell's own, listed while no redirection of its holds one; 3
        // is the listing's, the first descriptor free.
        const ProcessResult result = run_process("/bin/sh", {"-c", "cd /proc/$$/fd && set -- * && echo \"$@\" >&2"}, options);
        EXPECT_EQ(result.err, "0 1 2 3\n") << "stdout to " << static_cast<int>(stdout_to);
        EXPECT_EQ(result.exit_code, 0) << "stdout to " << static_cast<int>(stdout_to);
    }
}

extern "C" void count_tick(int) {}

// A test's timer interrupts the waits for the program (poll, waitpid) over
// and over: its status is still the program's own.
TEST(RunProcess, KeepsTheStatusThroughInterruptedWaits)
{
    struct sigaction tick {};
    tick.sa_handler = count_tick;  // without SA_RESTART: waits end in EINTR
    sigemptyset(&tick.sa_mask);
    struct sigaction before {};
    ASSERT_EQ(sigaction(SIGALRM, &tick, &before), 0);
    const itimerval every_millisecond{{0, 1000}, {0, 1000}};
    ASSERT_EQ(setitimer(ITIMER_REAL, &every_millisecond, nullptr), 0);
    // Its outputs closed early, so that the test waits for its end alone.
    const ProcessResult result = run_process("/bin/sh", {"-c", "exec >&- 2>&-; sleep 0.3; exit 3"});
    const itimerval stopped{};
    setitimer(ITIMER_REAL, &stopped, nullptr);
    sigaction(SIGALRM, &before, nullptr);
    EXPECT_EQ(result.signal, 0);
    EXPECT_EQ(result.exit_code, 3);
}

}  // namespace
}  // namespace tempolift::testing
