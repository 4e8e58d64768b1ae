// The window runs in a process of its own, which this one watches: whatever
// befalls it there (Qt or the C library aborting when memory runs out, a
// module whose pages cannot be read, a crash) ends in a text report when it
// happens before a display was found usable, and in one French line and
// status 1 afterwards, never in a core. What Qt and the libraries say on
// standard error is held back, and shown under the French line only when
// the window fails.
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
#include <cstdlib>
#include <string>
#include <string_view>

#include "gui_module.hpp"
#include "gui_module_loader.hpp"
#include "resource_path.hpp"
#include "standard_streams.hpp"

namespace tempolift {
namespace {

constexpr char usable_display = '1';
constexpr char open_window = 'g';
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

// Reads what the window process says until stop() holds or it has ended
// (its descriptors closed, or its pidfd readable); then what is left.
template <typename Stop>
void listen(Stop stop)
{
    WindowProcess& p = window_process;
    while (!stop() && (p.control >= 0 || p.diagnostics >= 0)) {
        pollfd fds[3] = {{p.control, POLLIN, 0}, {p.diagnostics, POLLIN, 0}, {p.ended, POLLIN, 0}};
        if (poll(fds, 3, -1) < 0) {
            if (errno == EINTR) {
                continue;
            }
            return;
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
        status = module->run(resource_path("tempolift.png").c_str());
    }
    std::exit(status);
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
    const pid_t parent = getpid();
    const pid_t pid = fork();
    if (pid == 0) {
        close(control[0]);
        close(diagnostics[0]);
        dup2(diagnostics[1], STDERR_FILENO);
        close(diagnostics[1]);
        // It goes when this process goes, and leaves no core behind.
        prctl(PR_SET_PDEATHSIG, SIGKILL);
        if (getppid() != parent) {
            _exit(0);
        }
        const rlimit no_core{0, 0};
        setrlimit(RLIMIT_CORE, &no_core);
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
    p.control = control[0];
    p.diagnostics = diagnostics[0];
    // Without pidfds (before Linux 5.3), the pipes' ends tell instead.
    p.ended = static_cast<int>(syscall(SYS_pidfd_open, pid, 0));
    listen([&] { return !p.french.empty(); });
    // Before its answer, the window process says nothing else; whatever it
    // held back was about a display it could not use.
    const bool usable = p.french.size() == 1 && p.french[0] == usable_display;
    p.french.clear();
    p.held_back.clear();
    return usable;
}

// A signal's name for the line that says the window process died of it.
std::string signal_text(int signal)
{
    switch (signal) {
    case SIGSEGV:
        return "erreur de segmentation";
    case SIGBUS:
        return "erreur de bus";
    case SIGABRT:
        return "abandon";
    case SIGKILL:
        return "processus tué";
    case SIGTERM:
        return "processus terminé";
    default:
        return "signal " + std::to_string(signal);
    }
}

}  // namespace

bool toolkit_available()
{
    static const bool available = display_named() && start_window_process();
    return available;
}

int run_gui()
{
    if (!toolkit_available()) {
        return 1;
    }
    WindowProcess& p = window_process;
    send(p.control, &open_window, 1, MSG_NOSIGNAL);
    listen([] { return false; });
    int status = 0;
    while (waitpid(p.pid, &status, 0) < 0 && errno == EINTR) {
    }
    if (WIFEXITED(status) && WEXITSTATUS(status) == 0) {
        return 0;
    }
    if (p.french.empty()) {
        p.french = "tempolift : la fenêtre s’est arrêtée brutalement\n";
        p.french += WIFSIGNALED(status) ? signal_text(WTERMSIG(status))
                                        : "état de sortie " + std::to_string(WEXITSTATUS(status));
        p.french += "\n";
    }
    write_standard_error(p.french);
    write_standard_error(p.held_back);
    return 1;
}

}  // namespace tempolift
