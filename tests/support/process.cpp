#include "process.hpp"

#include <fcntl.h>
#include <poll.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <string_view>
#include <csignal>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace tempolift::testing {
namespace {

// Reads both outputs to their end; kills the program once the deadline has
// passed.
void drain(int out_fd, int err_fd, pid_t pid, std::chrono::steady_clock::time_point deadline, ProcessResult& result)
{
    pollfd fds[2] = {{out_fd, POLLIN, 0}, {err_fd, POLLIN, 0}};
    std::string* sinks[2] = {&result.out, &result.err};
    int open_count = (out_fd >= 0) + (err_fd >= 0);
    char buf[65536];
    bool killed = false;
    while (open_count > 0) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        const int ready = poll(fds, 2, killed ? -1 : static_cast<int>(std::max<std::int64_t>(left.count(), 0)));
        if (ready < 0 && errno == EINTR) {
            continue;  // a signal of the test's own
        }
        if (ready < 0) {
            throw std::runtime_error("poll failed");
        }
        if (ready == 0) {
            kill(pid, SIGKILL);
            killed = true;
            continue;
        }
        for (int i = 0; i < 2; ++i) {
            if (fds[i].fd < 0 || fds[i].revents == 0) {
                continue;
            }
            const ssize_t n = read(fds[i].fd, buf, sizeof buf);
            if (n > 0) {
                sinks[i]->append(buf, static_cast<std::size_t>(n));
            } else {
                close(fds[i].fd);
                fds[i].fd = -1;
                --open_count;
            }
        }
    }
}

// The program's environment: this process's, less the names to unset, plus
// the pairs to set.
std::vector<std::string> child_environment(const ProcessOptions& options)
{
    // Compares the whole name before '=', so unsetting DISPLAY leaves DISPLAY_X=1 alone. Names to
    // be set are dropped too, or the child would have two entries for one name.
    const auto is_replaced = [&](std::string_view entry) {
        const std::string_view name = entry.substr(0, entry.find('='));
        return std::ranges::find(options.unset_env, name) != options.unset_env.end() ||
               std::ranges::any_of(options.set_env, [&](const auto& pair) { return pair.first == name; });
    };
    std::vector<std::string> environment;
    for (char** entry = environ; *entry != nullptr; ++entry) {
        if (!is_replaced(*entry)) {
            environment.emplace_back(*entry);
        }
    }
    for (const auto& [name, value] : options.set_env) {
        environment.push_back(name + "=" + value);
    }
    return environment;
}

// The pointers refer into words, which must outlive the result and stay unchanged until execve.
// execve finds the end of the list by the final null.
std::vector<char*> null_terminated(const std::vector<std::string>& words)
{
    std::vector<char*> pointers;
    for (const auto& word : words) {
        pointers.push_back(const_cast<char*>(word.c_str()));
    }
    pointers.push_back(nullptr);
    return pointers;
}

}  // namespace

ProcessResult run_process(const std::string& path, const std::vector<std::string>& args,
                          const ProcessOptions& options)
{
    // Everything the child needs is made here: a test may have other threads
    // running, and one of them may hold the allocator's lock at the fork, so
    // the child must not allocate before exec.
    std::vector<std::string> words{path};
    words.insert(words.end(), args.begin(), args.end());
    const std::vector<char*> argv = null_terminated(words);
    const std::vector<std::string> environment = child_environment(options);
    const std::vector<char*> envp = null_terminated(environment);
    // Close-on-exec, so that a program another thread starts meanwhile does
    // not inherit them.
    int out_pipe[2] = {-1, -1};
    int err_pipe[2];
    if (pipe2(err_pipe, O_CLOEXEC) != 0 || pipe2(out_pipe, O_CLOEXEC) != 0) {
        throw std::runtime_error("pipe failed");
    }
    if (options.stdout_to == StdoutTo::closed_pipe) {
        // Gone before the program starts: closed after the fork instead, a
        // program quick to write would find its reader still there.
        close(out_pipe[0]);
        out_pipe[0] = -1;
    }
    const pid_t pid = fork();
    if (pid < 0) {
        throw std::runtime_error("fork failed");
    }
    if (pid == 0) {
        std::signal(SIGPIPE, options.ignore_sigpipe ? SIG_IGN : SIG_DFL);
        if (options.address_space_limit) {
            const rlimit limit{*options.address_space_limit, *options.address_space_limit};
            setrlimit(RLIMIT_AS, &limit);
        }
        dup2(open("/dev/null", O_RDONLY | O_CLOEXEC), STDIN_FILENO);
        switch (options.stdout_to) {
        case StdoutTo::pipe:
        case StdoutTo::closed_pipe:
            dup2(out_pipe[1], STDOUT_FILENO);
            break;
        case StdoutTo::nonblocking_pipe:
            dup2(out_pipe[1], STDOUT_FILENO);
            fcntl(STDOUT_FILENO, F_SETFL, fcntl(STDOUT_FILENO, F_GETFL) | O_NONBLOCK);
            break;
        case StdoutTo::dev_full:
            dup2(open("/dev/full", O_WRONLY | O_CLOEXEC), STDOUT_FILENO);
            break;
        }
        dup2(err_pipe[1], STDERR_FILENO);
        // Nothing but its three standard streams: no descriptor of the
        // test's, whoever opened it.
        close_range(3, ~0U, 0);
        execve(path.c_str(), argv.data(), envp.data());
        _exit(127);
    }
    close(out_pipe[1]);
    close(err_pipe[1]);
    if (options.stdout_to == StdoutTo::nonblocking_pipe) {
        // A slow reader: the pipe fills up long before anybody reads it.
        usleep(200'000);
    }
    ProcessResult result;
    drain(out_pipe[0], err_pipe[0], pid, std::chrono::steady_clock::now() + options.hang_limit, result);
    int status = 0;
    while (waitpid(pid, &status, 0) < 0) {
        if (errno != EINTR) {
            throw std::runtime_error("waitpid failed");
        }
    }
    if (WIFEXITED(status)) {
        result.exit_code = WEXITSTATUS(status);
    } else if (WIFSIGNALED(status)) {
        result.signal = WTERMSIG(status);
    }
    return result;
}

std::vector<std::string> display_variables()
{
    // Bare names, in the form ProcessOptions::unset_env takes.
    return {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM", "XDG_SESSION_TYPE"};
}

std::string read_file(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        throw std::runtime_error("cannot read " + path);
    }
    std::ostringstream content;
    // For an empty file this sets the stream's failbit, but str() still returns an empty string.
    content << in.rdbuf();
    return content.str();
}

}  // namespace tempolift::testing
