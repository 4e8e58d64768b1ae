// Whole-process figures: tempolift's text paths and its window against the
// cheapest programs this build makes, A and B alternating run by run.
//
// A text path is timed with steady_clock from fork to the end of the child,
// its whole standard output drained through a pipe; the window is timed from
// fork to the X server's MapNotify of its top-level window, in wall time and
// in the CPU time of all the threads of the child and of the processes it
// started (tempolift shows its window from a process of its own) at that
// moment, which swings far less on a shared machine. The window runs with a session bus of the bench's
// own and with none. Peak memory is the child's ru_maxrss (its VmHWM when it
// ends), read by wait4.
//
// With TEMPOLIFT_BENCH_WINE, TEMPOLIFT_BENCH_WINDOWS_EXE and
// TEMPOLIFT_BENCH_WINDOWS_BARE_WINDOW set, the Windows program's window is
// timed the same way under wine, in the WINEPREFIX of the environment.
//
//   process_bench [TEXT_RUNS [WINDOW_RUNS [WINE_WINDOW_RUNS]]]     defaults 200, 30 and 10
// A count of 0 leaves those rows out.
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <xcb/xcb.h>

#include <chrono>
#include <cstdio>
#include <ctime>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <system_error>
#include <utility>
#include <vector>

#include "largest_table.hpp"
#include "ratio_table.hpp"

extern char** environ;

namespace tempolift::bench {
namespace {

using Clock = std::chrono::steady_clock;

struct Command {
    std::string label;  // as a user would type it
    std::vector<std::string> argv;
};

struct Finished {
    double milliseconds;
    double peak_mib;
    std::size_t bytes;  // of standard output
};

[[noreturn]] void fail(const std::string& what)
{
    throw std::system_error(errno, std::generic_category(), what);
}

std::vector<char*> pointers(std::vector<std::string>& strings)
{
    std::vector<char*> result;
    for (auto& s : strings) {
        result.push_back(s.data());
    }
    result.push_back(nullptr);
    return result;
}

// Our own environment without the variables that name a display or a
// session bus, plus the display and the bus given, if any.
std::vector<std::string> environment_with(const std::string& display, const std::string& bus = "")
{
    std::vector<std::string> entries;
    for (char** entry = environ; *entry != nullptr; ++entry) {
        const std::string_view text = *entry;
        if (!text.starts_with("DISPLAY=") && !text.starts_with("WAYLAND_DISPLAY=") &&
            !text.starts_with("QT_QPA_PLATFORM=") && !text.starts_with("DBUS_SESSION_BUS_ADDRESS=")) {
            entries.emplace_back(text);
        }
    }
    if (!display.empty()) {
        entries.push_back("DISPLAY=" + display);
    }
    if (!bus.empty()) {
        entries.push_back("DBUS_SESSION_BUS_ADDRESS=" + bus);
    }
    return entries;
}

// Starts argv with no input, standard output to out_fd (or /dev/null when
// negative) and standard error to /dev/null.
pid_t spawn(std::vector<char*>& argv, std::vector<char*>& envp, int out_fd)
{
    const pid_t pid = fork();
    if (pid < 0) {
        fail("fork");
    }
    if (pid == 0) {
        const int null_fd = open("/dev/null", O_RDWR);
        dup2(null_fd, STDIN_FILENO);
        dup2(out_fd >= 0 ? out_fd : null_fd, STDOUT_FILENO);
        dup2(null_fd, STDERR_FILENO);
        execve(argv[0], argv.data(), envp.data());
        _exit(127);
    }
    return pid;
}

int wait_for(pid_t pid, rusage& usage)
{
    int status = 0;
    if (wait4(pid, &status, 0, &usage) != pid) {
        fail("wait4");
    }
    return status;
}

Finished run_to_end(const Command& command, std::vector<std::string> env)
{
    std::vector<std::string> args = command.argv;
    auto argv = pointers(args);
    auto envp = pointers(env);
    int out[2];
    if (pipe2(out, O_CLOEXEC) != 0) {
        fail("pipe");
    }
    static char sink[1 << 16];

    const auto start = Clock::now();
    const pid_t pid = spawn(argv, envp, out[1]);
    close(out[1]);
    std::size_t bytes = 0;
    for (ssize_t n = 0; (n = read(out[0], sink, sizeof sink)) > 0;) {
        bytes += static_cast<std::size_t>(n);
    }
    rusage usage{};
    const int status = wait_for(pid, usage);
    const auto end = Clock::now();

    close(out[0]);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        throw std::runtime_error(command.label + " did not end with status 0");
    }
    return {std::chrono::duration<double, std::milli>(end - start).count(), static_cast<double>(usage.ru_maxrss) / 1024.0, bytes};
}

// A server of our own (Xvfb, a session bus), which writes the line that
// names its address on the descriptor given by the argument that reads
// "{fd}" once it accepts connections.
class Server {
public:
    explicit Server(std::vector<std::string> argv)
    {
        int ready[2];
        if (pipe2(ready, O_CLOEXEC) != 0) {
            fail("pipe");
        }
        for (std::string& arg : argv) {
            if (const auto at = arg.find("{fd}"); at != std::string::npos) {
                arg.replace(at, 4, std::to_string(ready[1]));
            }
        }
        auto args = pointers(argv);
        pid_ = fork();
        if (pid_ < 0) {
            fail("fork");
        }
        if (pid_ == 0) {
            // Ends with us even when we are killed (a closed pipe, Ctrl-C).
            prctl(PR_SET_PDEATHSIG, SIGTERM);
            fcntl(ready[1], F_SETFD, 0);
            const int null_fd = open("/dev/null", O_RDWR);
            dup2(null_fd, STDOUT_FILENO);
            dup2(null_fd, STDERR_FILENO);
            execvp(args[0], args.data());
            _exit(127);
        }
        close(ready[1]);
        char c = 0;
        pollfd wait{ready[0], POLLIN, 0};
        while (poll(&wait, 1, 10'000) == 1 && read(ready[0], &c, 1) == 1 && c != '\n') {
            address_ += c;
        }
        close(ready[0]);
        if (address_.empty()) {
            stop();
            throw std::runtime_error(argv[0] + " did not start");
        }
    }
    ~Server() { stop(); }
    Server(const Server&) = delete;
    Server& operator=(const Server&) = delete;

    const std::string& address() const { return address_; }

private:
    void stop()
    {
        kill(pid_, SIGTERM);
        waitpid(pid_, nullptr, 0);
    }

    pid_t pid_ = -1;
    std::string address_;
};

// Watches the root window for top-level windows being mapped.
class TopLevelMaps {
public:
    explicit TopLevelMaps(const std::string& display) : connection_(xcb_connect(display.c_str(), nullptr))
    {
        if (xcb_connection_has_error(connection_) != 0) {
            throw std::runtime_error("cannot connect to " + display);
        }
        root_ = xcb_setup_roots_iterator(xcb_get_setup(connection_)).data->root;
        const uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
        std::free(xcb_request_check(connection_,
                                    xcb_change_window_attributes_checked(connection_, root_, XCB_CW_EVENT_MASK, &mask)));
    }
    ~TopLevelMaps() { xcb_disconnect(connection_); }
    TopLevelMaps(const TopLevelMaps&) = delete;
    TopLevelMaps& operator=(const TopLevelMaps&) = delete;

    // Forgets the events of earlier runs (their windows' unmapping and destruction).
    void discard_pending()
    {
        while (xcb_generic_event_t* event = xcb_poll_for_event(connection_)) {
            std::free(event);
        }
    }

    // When the next top-level window was mapped; throws after the time limit.
    Clock::time_point next_map(std::chrono::seconds limit)
    {
        const auto deadline = Clock::now() + limit;
        for (;;) {
            if (xcb_generic_event_t* event = xcb_poll_for_event(connection_)) {
                const auto seen = Clock::now();
                const bool top_level_map =
                    (event->response_type & 0x7f) == XCB_MAP_NOTIFY &&
                    reinterpret_cast<xcb_map_notify_event_t*>(event)->event == root_ &&
                    reinterpret_cast<xcb_map_notify_event_t*>(event)->override_redirect == 0;
                std::free(event);
                if (top_level_map) {
                    return seen;
                }
                continue;
            }
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
            pollfd readable{xcb_get_file_descriptor(connection_), POLLIN, 0};
            if (xcb_connection_has_error(connection_) != 0 || left.count() <= 0 ||
                poll(&readable, 1, static_cast<int>(left.count())) < 0) {
                throw std::runtime_error("no window was mapped");
            }
        }
    }

private:
    xcb_connection_t* connection_;
    xcb_window_t root_ = 0;
};

struct Shown {
    double wall_ms;  // from fork to the first top-level window mapped
    double cpu_ms;   // of all the program's threads when that was seen
};

// The process root and all the processes it started, and they started, that
// still run: parents read from /proc/N/stat, since this kernel may lack
// /proc/N/task/N/children.
std::vector<pid_t> process_tree(pid_t root)
{
    std::vector<std::pair<pid_t, pid_t>> parents;  // (process, its parent)
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator("/proc", error)) {
        const std::string name = entry.path().filename().string();
        if (name.find_first_not_of("0123456789") != std::string::npos) {
            continue;
        }
        std::ifstream stat_file(entry.path() / "stat");
        std::string stat;
        std::getline(stat_file, stat);
        // pid (comm) state ppid ...: the name may hold spaces and parentheses.
        const auto after_name = stat.rfind(')');
        if (after_name == std::string::npos) {
            continue;
        }
        char state = 0;
        pid_t parent = 0;
        if (std::sscanf(stat.c_str() + after_name + 1, " %c %d", &state, &parent) == 2) {
            parents.emplace_back(static_cast<pid_t>(std::stol(name)), parent);
        }
    }
    std::vector<pid_t> tree{root};
    for (std::size_t i = 0; i < tree.size(); ++i) {
        for (const auto& [process, parent] : parents) {
            if (parent == tree[i]) {
                tree.push_back(process);
            }
        }
    }
    return tree;
}

// The CPU time of all the threads of these processes so far, in ms.
double cpu_ms_of(const std::vector<pid_t>& processes)
{
    double total = 0;
    for (const pid_t process : processes) {
        clockid_t cpu_clock{};
        timespec cpu{};
        if (clock_getcpuclockid(process, &cpu_clock) == 0 && clock_gettime(cpu_clock, &cpu) == 0) {
            total += static_cast<double>(cpu.tv_sec) * 1e3 + static_cast<double>(cpu.tv_nsec) / 1e6;
        }
    }
    return total;
}

// Starts the program, waits for its window to be mapped, then kills it.
Shown time_to_window(const Command& command, std::vector<std::string> env, TopLevelMaps& maps)
{
    std::vector<std::string> args = command.argv;
    auto argv = pointers(args);
    auto envp = pointers(env);
    maps.discard_pending();

    const auto start = Clock::now();
    const pid_t pid = spawn(argv, envp, -1);
    Shown shown{};
    try {
        const auto mapped = maps.next_map(std::chrono::seconds(30));
        shown = {std::chrono::duration<double, std::milli>(mapped - start).count(), cpu_ms_of(process_tree(pid))};
    } catch (...) {
        kill(pid, SIGKILL);
        waitpid(pid, nullptr, 0);
        throw;
    }
    kill(pid, SIGKILL);
    rusage usage{};
    wait_for(pid, usage);
    return shown;
}

// Runs a and b alternately, runs times each, after one run of each that warms
// the caches and is not kept.
template <typename Sample>
std::pair<std::vector<Sample>, std::vector<Sample>> interleave(std::size_t runs, const std::function<Sample()>& a,
                                                               const std::function<Sample()>& b)
{
    a();
    b();
    std::pair<std::vector<Sample>, std::vector<Sample>> samples;
    for (std::size_t i = 0; i < runs; ++i) {
        samples.first.push_back(a());
        samples.second.push_back(b());
    }
    return samples;
}

// A and B's windows, interleaved: one line for wall time and, unless
// cpu_goal is negative, one for CPU time.
void compare_windows(const Command& a, const Command& b, const std::vector<std::string>& env,
                     const std::string& setting, TopLevelMaps& maps, std::size_t runs, double wall_goal, double cpu_goal)
{
    const auto [a_runs, b_runs] = interleave<Shown>(
        runs, [&] { return time_to_window(a, env, maps); }, [&] { return time_to_window(b, env, maps); });
    Comparison wall{a.label, b.label, setting + ", fork to MapNotify", {}, {}, "ms", wall_goal};
    Comparison cpu{a.label, b.label, setting + ", CPU of all threads at MapNotify", {}, {}, "ms", cpu_goal};
    for (const Shown& run : a_runs) {
        wall.a_samples.push_back(run.wall_ms);
        cpu.a_samples.push_back(run.cpu_ms);
    }
    for (const Shown& run : b_runs) {
        wall.b_samples.push_back(run.wall_ms);
        cpu.b_samples.push_back(run.cpu_ms);
    }
    print_comparison(wall);
    if (cpu_goal >= 0) {
        print_comparison(cpu);
    }
}

struct TextFigures {
    Comparison time;
    Comparison memory;
};

TextFigures compare_to_end(const Command& a, const Command& b, const std::vector<std::string>& env,
                           const std::string& setting, std::size_t runs, double time_goal)
{
    const auto [a_runs, b_runs] = interleave<Finished>(
        runs, [&] { return run_to_end(a, env); }, [&] { return run_to_end(b, env); });
    TextFigures figures{{a.label, b.label, setting, {}, {}, "ms", time_goal},
                        {"peak RSS of " + a.label, b.label, setting, {}, {}, "MiB", 0}};
    for (const Finished& run : a_runs) {
        figures.time.a_samples.push_back(run.milliseconds);
        figures.memory.a_samples.push_back(run.peak_mib);
    }
    for (const Finished& run : b_runs) {
        figures.time.b_samples.push_back(run.milliseconds);
        figures.memory.b_samples.push_back(run.peak_mib);
    }
    return figures;
}

}  // namespace

int run(int argc, char** argv)
{
    const std::size_t text_runs = argc > 1 ? std::stoul(argv[1]) : 200;
    const std::size_t window_runs = argc > 2 ? std::stoul(argv[2]) : 30;
    const std::size_t windows_runs = argc > 3 ? std::stoul(argv[3]) : 10;
    const std::string largest = std::to_string(largest_span);

    const Command floor{"floor", {TEMPOLIFT_BENCH_FLOOR}};
    const Command delta{"tempolift 128 170 --delta", {TEMPOLIFT_BENCH_EXE, "128", "170", "--delta"}};
    const Command table_48{"tempolift 128 48", {TEMPOLIFT_BENCH_EXE, "128", "48"}};
    const Command table_largest{"tempolift 128 " + largest, {TEMPOLIFT_BENCH_EXE, "128", largest}};

    const auto no_display = environment_with("");
    std::optional<TextFigures> largest_table;
    if (text_runs > 0) {
        print_comparison(compare_to_end(delta, floor, no_display, "no display", text_runs, 1.3).time);
        print_comparison(compare_to_end(table_48, floor, no_display, "no display", text_runs, 1.3).time);
        largest_table = compare_to_end(table_largest, floor, no_display, "no display", text_runs, 4.0);
        print_comparison(largest_table->time);
        // How much of that is sending megabytes rather than computing them.
        const std::string table_bytes = std::to_string(run_to_end(table_largest, no_display).bytes);
        const Command floor_as_long{"floor printing " + table_bytes + " bytes", {TEMPOLIFT_BENCH_FLOOR, table_bytes}};
        print_comparison(compare_to_end(table_largest, floor_as_long, no_display, "no display", text_runs, 0).time);
        // And how much of it is converting the numbers with std::to_chars,
        // which the table's digits must go through: a floor that does only
        // that against the one-line floor, and tempolift against it.
        const Command floor_converting{"floor converting the same rows with std::to_chars",
                                       {TEMPOLIFT_BENCH_FLOOR, "--table", "128", largest}};
        print_comparison(compare_to_end(floor_converting, floor, no_display, "no display", text_runs, 0).time);
        print_comparison(compare_to_end(table_largest, floor_converting, no_display, "no display", text_runs, 0).time);
    }

    const Server x_server({"Xvfb", "-displayfd", "{fd}", "-screen", "0", "1024x768x24", "-nolisten", "tcp", "-noreset"});
    const std::string display = ":" + x_server.address();
    // No program reaches a session bus unless its row says so: the address
    // given names a socket that cannot exist. With no address at all, libdbus
    // would start dbus-launch, which leaves a bus running and writes into the
    // home folder.
    const auto with_display = environment_with(display, "unix:path=/dev/null/no-bus");
    if (text_runs > 0) {
        print_comparison(compare_to_end(delta, floor, with_display, "Xvfb", text_runs, 1.3).time);
    }

    TopLevelMaps maps(display);
    if (window_runs > 0) {
        const Command window{"tempolift (window shown)", {TEMPOLIFT_BENCH_EXE}};
        const Command bare_window{"bare Qt window", {TEMPOLIFT_BENCH_BARE_WINDOW}};
        compare_windows(window, bare_window, with_display, "Xvfb", maps, window_runs, 1.3, -1);
        // Most of that gap is the font database, which any window with text
        // loads before it is shown. Against that window, with the session bus
        // a desktop has and without one, where the accessibility bridge's
        // connection fails.
        const Command labelled_window{"bare Qt window with one label", {TEMPOLIFT_BENCH_BARE_WINDOW, "--with-label"}};
        compare_windows(window, labelled_window, with_display, "Xvfb, no session bus", maps, window_runs, 1.1, 1.1);
        const Server bus({"dbus-daemon", "--session", "--nofork", "--nopidfile", "--print-address={fd}"});
        compare_windows(window, labelled_window, environment_with(display, bus.address()), "Xvfb, session bus", maps,
                        window_runs, 1.1, 1.1);
    }

    // The Windows program under wine, on the same X server, against the bare
    // window with one label built with the same static Qt, in the same wine
    // prefix with its wineserver running: run_benchmarks.sh names them.
    const char* wine = std::getenv("TEMPOLIFT_BENCH_WINE");
    const char* windows_exe = std::getenv("TEMPOLIFT_BENCH_WINDOWS_EXE");
    const char* windows_bare = std::getenv("TEMPOLIFT_BENCH_WINDOWS_BARE_WINDOW");
    if (wine != nullptr && windows_exe != nullptr && windows_bare != nullptr && windows_runs > 0) {
        const Command wine_window{"tempolift.exe (window shown)", {wine, windows_exe}};
        const Command wine_labelled{"bare Qt window with one label, same Qt", {wine, windows_bare, "--with-label"}};
        compare_windows(wine_window, wine_labelled, with_display, "wine on Xvfb", maps, windows_runs, 1.2, -1);
    }

    if (window_runs > 0) {
        const Command painted_table{"window with the " + largest + " table, painted", {TEMPOLIFT_BENCH_TABLE_WINDOW}};
        const Command painted_bare{"bare Qt window, painted", {TEMPOLIFT_BENCH_BARE_WINDOW, "--until-painted"}};
        const std::size_t memory_runs = 5;
        print_comparison(compare_to_end(painted_table, painted_bare, with_display, "Xvfb", memory_runs, 0).memory);
    }
    if (largest_table) {
        print_comparison(largest_table->memory);
    }
    return 0;
}

}  // namespace tempolift::bench

int main(int argc, char** argv)
{
    try {
        return tempolift::bench::run(argc, argv);
    } catch (const std::exception& error) {
        std::fprintf(stderr, "process_bench: %s\n", error.what());
        return 1;
    }
}
