// The window runs in a process of its own, which this one watches: whatever
// befalls it there (Qt or the C library aborting when memory runs out, a
// module whose pages cannot be read, a crash) ends in a text report when it
// happens before a display was found usable, and in one French line and
// status 1 afterwards, never in a core nor a wait without end. What Qt and
// the libraries say on standard error or on standard output is held back,
// and shown under the French line only when the window fails: the report's
// output gets nothing from the window process. Every system call these
// promises rest on is checked, and its failure taken the safe way: a window
// process that cannot be bound to them is not shown (the text reports
// print), and a watch that cannot read a limit counts it as reached.
#include <fcntl.h>
#include <poll.h>
#include <pthread.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <optional>
#include <string>
#include <string_view>

#include "error_text.hpp"
#include "gui_module_loader.hpp"
#include "resource_path.hpp"
#include "standard_streams.hpp"
#include "window.hpp"

namespace tempolift {
namespace {

constexpr char usable_display = '1';
constexpr char open_window = 'g';
constexpr char window_up = 'u';
constexpr char window_closed = '\0';
// The most of the window process's standard error kept: its last lines,
// where the reason for a failure is.
constexpr std::size_t diagnostics_kept = 64 * 1024;
constexpr std::size_t thread_stack_size = 512 * 1024;

struct WindowProcess {
    pid_t pid = -1;
    int control = -1;      // both ways: the answer, then the go, then French lines
    int diagnostics = -1;  // the window process's standard error
    int ended = -1;        // readable once the process has ended (a pidfd)
    std::string french;    // what the window process said in French
    std::string held_back;
    std::optional<long long> memory_kills_before;  // out_of_memory_kills() as it started
};

WindowProcess window_process;

void close_fd(int& fd)
{
    if (fd >= 0) {
        close(fd);
    }
    fd = -1;
}

// Reads what one descriptor has into text, and closes it at its end.
void take(int& fd, std::string& text)
{
    char buffer[4096];
    const ssize_t got = read(fd, buffer, sizeof buffer);
    if (got > 0) {
        text.append(buffer, static_cast<std::size_t>(got));
    } else if (got == 0 || (errno != EINTR && errno != EAGAIN)) {
        close_fd(fd);
    }
}

// Reads all that is left in a descriptor, without waiting for more.
void drain(int& fd, std::string& text)
{
    if (fd < 0) {
        return;
    }
    fcntl(fd, F_SETFL, O_NONBLOCK);
    char buffer[4096];
    ssize_t got = 0;
    while ((got = read(fd, buffer, sizeof buffer)) > 0 || (got < 0 && errno == EINTR)) {
        text.append(buffer, static_cast<std::size_t>(std::max<ssize_t>(got, 0)));
    }
    close_fd(fd);
}

// The CPU time the window process has used so far, in clock ticks; -1 when
// it cannot be read.
long long cpu_ticks(pid_t pid)
{
    const std::string path = "/proc/" + std::to_string(pid) + "/stat";
    FILE* file = std::fopen(path.c_str(), "r");
    if (file == nullptr) {
        return -1;
    }
    char line[1024];
    const bool read = std::fgets(line, sizeof line, file) != nullptr;
    std::fclose(file);
    // After the name, which may hold anything up to its closing parenthesis:
    // state, then 10 fields, then the user and system times.
    const char* rest = read ? std::strrchr(line, ')') : nullptr;
    unsigned long long user = 0;
    unsigned long long system = 0;
    if (rest == nullptr ||
        std::sscanf(rest + 1, " %*c %*d %*d %*d %*d %*d %*u %*u %*u %*u %*u %llu %llu", &user, &system) != 2) {
        return -1;
    }
    return static_cast<long long>(user + system);
}

// How many processes of this one's memory cgroup the kernel has ended for
// want of memory so far: "oom_kill" in cgroup v2's memory.events or v1's
// memory.oom_control. Nothing where neither can be read.
std::optional<long long> out_of_memory_kills()
{
    std::ifstream groups("/proc/self/cgroup");
    for (std::string line; std::getline(groups, line);) {
        // "0::/path" for v2, "N:memory:/path" for v1's memory controller.
        const auto first = line.find(':');
        const auto second = line.find(':', first + 1);
        if (first == std::string::npos || second == std::string::npos) {
            continue;
        }
        const std::string controllers = line.substr(first + 1, second - first - 1);
        const std::string group = line.substr(second + 1);
        const std::string counts = controllers.empty()    ? "/sys/fs/cgroup" + group + "/memory.events"
                                   : controllers == "memory" ? "/sys/fs/cgroup/memory" + group + "/memory.oom_control"
                                                             : std::string();
        std::ifstream file(counts);
        for (std::string entry; !counts.empty() && std::getline(file, entry);) {
            long long kills = 0;
            if (std::sscanf(entry.c_str(), "oom_kill %lld", &kills) == 1) {
                return kills;
            }
        }
    }
    return std::nullopt;
}

// The window process's address-space limit, in bytes (RLIM_INFINITY for
// none): asked of the kernel, else read from /proc where prlimit is refused
// (a seccomp filter); nothing when neither can tell.
std::optional<unsigned long long> address_space_limit(pid_t pid)
{
    rlimit limit{};
    if (prlimit(pid, RLIMIT_AS, nullptr, &limit) == 0) {
        return limit.rlim_cur;
    }
    // "Max address space  unlimited  unlimited  bytes", or the soft limit's
    // number of bytes in the first column.
    std::ifstream limits("/proc/" + std::to_string(pid) + "/limits");
    constexpr std::string_view name = "Max address space";
    for (std::string line; std::getline(limits, line);) {
        if (!line.starts_with(name)) {
            continue;
        }
        unsigned long long bytes = 0;
        char word[16] = {};
        if (std::sscanf(line.c_str() + name.size(), " %llu", &bytes) == 1) {
            return bytes;
        }
        if (std::sscanf(line.c_str() + name.size(), " %15s", word) == 1 && std::string_view(word) == "unlimited") {
            return RLIM_INFINITY;
        }
        break;
    }
    return std::nullopt;
}

// Whether the window process has no room left to grow: its address space
// within a few MiB of its limit. A limit or a size that cannot be read
// counts as no room, so that a hang is never waited on for ever.
bool at_memory_limit(pid_t pid)
{
    constexpr unsigned long long room_needed = 4ULL << 20;
    const std::optional<unsigned long long> limit = address_space_limit(pid);
    if (limit == RLIM_INFINITY) {
        return false;
    }
    const std::string path = "/proc/" + std::to_string(pid) + "/statm";
    FILE* file = std::fopen(path.c_str(), "r");
    unsigned long long pages = 0;
    const bool read = file != nullptr && std::fscanf(file, "%llu", &pages) == 1;
    if (file != nullptr) {
        std::fclose(file);
    }
    const unsigned long long size = pages * static_cast<unsigned long long>(sysconf(_SC_PAGESIZE));
    return !limit || !read || size + room_needed > *limit;
}

// Tells a window process that hangs from one that is slow, while it starts
// or ends. With memory at its limit, Qt and the X library can wait for
// ever on an answer that an allocation which failed did not let come (a
// reply xcb never hands over, a thread never made); a process that has
// used no CPU for some seconds with no room left to grow is such a wait. A
// slow one uses CPU, and one that waits on a slow server has room left. An
// open window at rest is not watched.
class HangWatch {
public:
    explicit HangWatch(pid_t pid) : pid_(pid), ticks_(cpu_ticks(pid)) {}

    // Called about once a second while the process starts or ends.
    bool hung()
    {
        const long long ticks = cpu_ticks(pid_);
        idle_seconds_ = ticks == ticks_ ? idle_seconds_ + 1 : 0;
        ticks_ = ticks;
        return idle_seconds_ >= idle_seconds_allowed && at_memory_limit(pid_);
    }

private:
    static constexpr int idle_seconds_allowed = 5;
    pid_t pid_;
    long long ticks_;
    int idle_seconds_ = 0;
};

// Reads what the window process says until stop() holds or it has ended
// (its descriptors closed, or its pidfd readable); then what is left. With
// a watch, gives up and ends the window process once the watch finds it
// hung, and returns false.
template <typename Stop>
bool listen(Stop stop, HangWatch* watch = nullptr)
{
    WindowProcess& p = window_process;
    while (!stop() && (p.control >= 0 || p.diagnostics >= 0)) {
        pollfd fds[3] = {{p.control, POLLIN, 0}, {p.diagnostics, POLLIN, 0}, {p.ended, POLLIN, 0}};
        const int ready = poll(fds, 3, watch != nullptr ? 1000 : -1);
        if (ready < 0) {
            if (errno == EINTR) {
                continue;
            }
            return true;
        }
        if (ready == 0) {
            if (watch->hung()) {
                kill(p.pid, SIGKILL);
                close_fd(p.ended);
                drain(p.control, p.french);
                drain(p.diagnostics, p.held_back);
                return false;
            }
            continue;
        }
        if (fds[0].revents != 0) {
            take(p.control, p.french);
        }
        if (fds[1].revents != 0) {
            take(p.diagnostics, p.held_back);
            if (p.held_back.size() > 2 * diagnostics_kept) {
                p.held_back.erase(0, p.held_back.size() - diagnostics_kept);
            }
        }
        if (fds[2].revents != 0) {
            // Ended: what it wrote is all in the pipes, read it to their end
            // without waiting for anyone who inherited them.
            close_fd(p.ended);
            drain(p.control, p.french);
            drain(p.diagnostics, p.held_back);
        }
    }
    return true;
}

// In the window process: loads the module, finds out whether the window can
// be shown, says so, and shows it once told to.
[[noreturn]] void serve_window(int control)
{
    // Qt's threads (X events, D-Bus) and the display probe's need little
    // stack; the 8 MiB each would take by default make a window that fails
    // to start under an address-space limit several times as often, and Qt
    // waits forever for a D-Bus thread that could not be made.
    pthread_attr_t small_stacks;
    if (pthread_attr_init(&small_stacks) == 0) {
        pthread_attr_setstacksize(&small_stacks, thread_stack_size);
        pthread_setattr_default_np(&small_stacks);
        pthread_attr_destroy(&small_stacks);
    }
    int status = 0;
    const auto module = load_gui_module();
    const bool usable =
        module && module->display_reachable() != 0 && module->open_display(control) != 0;
    const char answer = usable ? usable_display : '0';
    char order = 0;
    if (send(control, &answer, 1, MSG_NOSIGNAL) == 1 && usable && read(control, &order, 1) == 1 &&
        order == open_window) {
        status = module->run(resource_path("tempolift.png").c_str(), control);
    }
    std::exit(status);
}

// In the window process, first: what it writes goes to the diagnostics
// pipe, standard output included, which is the report's; it goes when this
// process goes; it leaves no core (where setrlimit is refused, a process
// that may not be dumped leaves none either). False when any of that
// cannot be had.
bool settle_window_process(int diagnostics, pid_t parent)
{
    if (dup2(diagnostics, STDERR_FILENO) < 0 || dup2(diagnostics, STDOUT_FILENO) < 0) {
        return false;
    }
    if (prctl(PR_SET_PDEATHSIG, SIGKILL) != 0 || getppid() != parent) {
        return false;
    }
    const rlimit no_core{0, 0};
    return setrlimit(RLIMIT_CORE, &no_core) == 0 || prctl(PR_SET_DUMPABLE, 0) == 0;
}

bool start_window_process()
{
    int control[2];
    int diagnostics[2];
    if (socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, control) != 0) {
        return false;
    }
    if (pipe2(diagnostics, O_CLOEXEC) != 0) {
        close(control[0]);
        close(control[1]);
        return false;
    }
    // A parent may have left SIGCHLD ignored, and the window process's end
    // would then not be waited for: its status would be lost.
    struct sigaction waited_for {};
    waited_for.sa_handler = SIG_DFL;
    sigemptyset(&waited_for.sa_mask);
    const pid_t parent = getpid();
    const pid_t pid = sigaction(SIGCHLD, &waited_for, nullptr) == 0 ? fork() : -1;
    if (pid == 0) {
        close(control[0]);
        close(diagnostics[0]);
        if (!settle_window_process(diagnostics[1], parent)) {
            _exit(1);
        }
        close(diagnostics[1]);
        serve_window(control[1]);
    }
    close(control[1]);
    close(diagnostics[1]);
    if (pid < 0) {
        close(control[0]);
        close(diagnostics[0]);
        return false;
    }
    WindowProcess& p = window_process;
    p.pid = pid;
    p.memory_kills_before = out_of_memory_kills();
    p.control = control[0];
    p.diagnostics = diagnostics[0];
    // Without pidfds (before Linux 5.3), the pipes' ends tell instead.
    p.ended = static_cast<int>(syscall(SYS_pidfd_open, pid, 0));
    HangWatch watch(pid);
    // A window process that hangs before it answers has found no usable
    // display either.
    const bool answered = listen([&] { return !p.french.empty(); }, &watch);
    // Before its answer, the window process says nothing else; whatever it
    // held back was about a display it could not use.
    const bool usable = answered && p.french.size() == 1 && p.french[0] == usable_display;
    p.french.clear();
    p.held_back.clear();
    return usable;
}

// Why the window process ended, for the line that says it stopped: the
// signal that killed it, memory named when the kernel took it for want of
// memory, or its exit status.
std::string end_text(int status)
{
    if (!WIFSIGNALED(status)) {
        return "état de sortie " + std::to_string(WEXITSTATUS(status));
    }
    switch (WTERMSIG(status)) {
    case SIGSEGV:
        return "erreur de segmentation";
    case SIGBUS:
        return "erreur de bus";
    case SIGABRT:
        return "abandon";
    case SIGKILL: {
        const std::optional<long long> kills = out_of_memory_kills();
        const auto& before = window_process.memory_kills_before;
        return kills && before && *kills > *before ? "processus tué faute de mémoire" : "processus tué";
    }
    case SIGTERM:
        return "processus terminé";
    case SIGHUP:
        return "terminal déconnecté";
    case SIGINT:
        return "interruption";
    case SIGQUIT:
        return "sortie demandée";
    case SIGTRAP:
        return "point d’arrêt de débogage";
    case SIGPIPE:
        return "tube rompu";
    default:
        return "signal " + std::to_string(WTERMSIG(status));
    }
}

}  // namespace

bool toolkit_available()
{
    static const bool available = display_named() && start_window_process();
    return available;
}

int run_window()
{
    if (!toolkit_available()) {
        return 1;
    }
    WindowProcess& p = window_process;
    send(p.control, &open_window, 1, MSG_NOSIGNAL);
    // Until the window is up, it is watched; its French lines come after the
    // byte that says it is up, or instead of it. Once closed, the window
    // process is watched again while it ends: one that hangs then has done
    // all it was for.
    HangWatch starting(p.pid);
    const bool started = listen([&] { return !p.french.empty(); }, &starting);
    bool hung_once_closed = false;
    if (started && p.french.starts_with(window_up)) {
        p.french.erase(0, 1);
        listen([&] { return p.french.find(window_closed) != std::string::npos; });
        if (const auto closed = p.french.find(window_closed); closed != std::string::npos) {
            p.french.erase(closed, 1);
            HangWatch ending(p.pid);
            hung_once_closed = !listen([] { return false; }, &ending);
        }
    } else if (started) {
        listen([] { return false; });
    }
    int status = 0;
    pid_t waited = -1;
    while ((waited = waitpid(p.pid, &status, 0)) < 0 && errno == EINTR) {
    }
    // An end that cannot be known is no success.
    const bool known = waited == p.pid;
    if (!started) {
        p.french = std::string(message_prefix) + "impossible d’ouvrir la fenêtre\nmémoire insuffisante\n";
    } else if ((known && WIFEXITED(status) && WEXITSTATUS(status) == 0) || (hung_once_closed && p.french.empty())) {
        return 0;
    }
    if (p.french.empty()) {
        p.french = std::string(message_prefix) + "la fenêtre s’est arrêtée brutalement\n" +
                   (known ? end_text(status) : "état de sortie inconnu") + "\n";
    }
    write_standard_error(p.french);
    write_standard_error(p.held_back);
    return 1;
}

}  // namespace tempolift
