#include "display_probe.hpp"

#include <algorithm>
#include <cstdlib>
#include <optional>
#include <utility>

#if defined(__unix__) && !defined(__APPLE__)
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>
#include <xcb/xcb.h>

#include <condition_variable>
#include <cstdint>
#include <cstring>
#include <memory>
#include <mutex>
#include <thread>
#define TEMPOLIFT_PROBE_DISPLAYS 1
#endif

namespace tempolift {
namespace {

using Clock = std::chrono::steady_clock;

const char* variable(const char* name)
{
    const char* value = std::getenv(name);
    return value != nullptr && *value != '\0' ? value : nullptr;
}

#ifdef TEMPOLIFT_PROBE_DISPLAYS
// The time a probe waits, counted toward its limit in short slices, each at
// most its own length: a process stopped meanwhile (SIGSTOP, a debugger)
// wakes up in a slice as long as the stop, during which it could hear
// nothing, and that does not count. A slice that only ran late on a busy
// machine counts short too, which errs toward waiting.
class WaitBudget {
public:
    explicit WaitBudget(Clock::duration limit) : left_(limit) {}

    // Calls wait(slice), which waits at most slice for what the probe waits
    // for and says whether it came; false once the limit is spent.
    template <typename Wait>
    bool wait(Wait wait_slice)
    {
        while (left_ > Clock::duration::zero()) {
            const Clock::duration slice = std::min<Clock::duration>(left_, slice_length);
            const Clock::time_point start = Clock::now();
            if (wait_slice(slice)) {
                return true;
            }
            left_ -= std::min<Clock::duration>(Clock::now() - start, slice);
        }
        return false;
    }

private:
    static constexpr std::chrono::milliseconds slice_length{10};
    Clock::duration left_;
};

// Connects to the compositor and asks it for one round trip (wl_display.sync):
// a compositor that is stopped, or a socket nobody serves, accepts the
// connection but never answers.
bool wayland_reachable(Clock::duration time_limit)
{
    // The socket's path as libwayland makes it: WAYLAND_DISPLAY even when
    // empty, else wayland-0; in XDG_RUNTIME_DIR, which must be absolute,
    // unless the name is a path itself.
    const char* display = std::getenv("WAYLAND_DISPLAY");
    std::string path = display != nullptr ? display : "wayland-0";
    if (!path.starts_with('/')) {
        const char* runtime_dir = std::getenv("XDG_RUNTIME_DIR");
        if (runtime_dir == nullptr || runtime_dir[0] != '/') {
            return false;
        }
        path = std::string(runtime_dir) + "/" + path;
    }
    sockaddr_un address{};
    if (path.size() >= sizeof address.sun_path) {
        return false;
    }
    address.sun_family = AF_UNIX;
    std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
    const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (fd < 0) {
        return false;
    }
    // Object 1 (wl_display), request 0 (sync), 12 bytes, new callback object 2.
    const std::uint32_t sync[3] = {1, 12u << 16, 2};
    char reply[64];
    const bool answered = connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0 &&
                          send(fd, sync, sizeof sync, MSG_NOSIGNAL) == static_cast<ssize_t>(sizeof sync) &&
                          ready_within(fd, POLLIN, time_limit) && recv(fd, reply, sizeof reply, 0) > 0;
    close(fd);
    return answered;
}

// xcb_connect waits without limit for the server's first reply, so it runs
// on a thread of its own, left behind if the server never answers: the
// program then goes on to its text reports and exits. The time allowed
// starts once that thread runs, so that a thread slow to start on a busy
// machine does not make a live server count as absent.
bool x11_reachable(Clock::duration time_limit)
{
    struct Attempt {
        std::mutex mutex;
        std::condition_variable changed;
        bool started = false;
        bool finished = false;
        xcb_connection_t* connection = nullptr;
    };
    const auto attempt = std::make_shared<Attempt>();
    std::thread([attempt] {
        {
            const std::lock_guard lock(attempt->mutex);
            attempt->started = true;
            attempt->changed.notify_one();
        }
        xcb_connection_t* connection = xcb_connect(nullptr, nullptr);
        const std::lock_guard lock(attempt->mutex);
        attempt->connection = connection;
        attempt->finished = true;
        attempt->changed.notify_one();
    }).detach();

    std::unique_lock lock(attempt->mutex);
    attempt->changed.wait(lock, [&] { return attempt->started; });
    const bool answered = WaitBudget(time_limit).wait([&](Clock::duration slice) {
        return attempt->changed.wait_for(lock, slice, [&] { return attempt->finished; });
    });
    if (!answered) {
        return false;
    }
    if (xcb_connection_has_error(attempt->connection) != 0) {
        xcb_disconnect(attempt->connection);
        return false;
    }
    // Kept open until the process ends: an X server whose last client leaves
    // resets, and refuses whoever connects meanwhile, which would be Qt a
    // moment later on a server with no other client (a bare Xvfb).
    static xcb_connection_t* const kept_open = attempt->connection;
    return kept_open != nullptr;
}
#endif

// What Qt does to each entry of QT_QPA_PLATFORM: the name is what comes
// before the options ("linuxfb:fb=/dev/fb1"), empty parts skipped (so
// ":offscreen" names offscreen), in lower case.
std::string plugin_name(std::string_view entry)
{
    while (entry.starts_with(':')) {
        entry.remove_prefix(1);
    }
    std::string name(entry.substr(0, entry.find(':')));
    std::transform(name.begin(), name.end(), name.begin(),
                   [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; });
    return name;
}

// Whether the display server of a platform answers within the time
// allowed, counted from the moment it is asked; nothing for a platform that
// is no display server, of which only Qt can tell.
std::optional<bool> display_server_answers([[maybe_unused]] std::string_view name)
{
#ifdef TEMPOLIFT_PROBE_DISPLAYS
    if (name == "xcb") {
        return x11_reachable(probe_time_limit);
    }
    if (name.starts_with("wayland")) {
        return wayland_reachable(probe_time_limit);
    }
#endif
    return std::nullopt;
}

// Platforms that show a widget window to nobody: offscreen and minimal draw
// into memory; vkkhrdisplay shows Vulkan surfaces only, never widgets.
bool shows_no_widgets(std::string_view name)
{
    return name == "offscreen" || name == "minimal" || name == "vkkhrdisplay";
}

}  // namespace

std::vector<std::string> platform_candidates()
{
    std::vector<std::string> candidates;
    if (const char* named = variable("QT_QPA_PLATFORM")) {
        std::string_view rest = named;
        while (!rest.empty()) {
            const auto end = rest.find(';');
            if (std::string name = plugin_name(rest.substr(0, end)); !name.empty()) {
                candidates.push_back(std::move(name));
            }
            rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
        }
        return candidates;
    }
#ifdef TEMPOLIFT_PROBE_DISPLAYS
    // Set counts, even empty, as for Qt.
    const char* session = std::getenv("XDG_SESSION_TYPE");
    if (std::getenv("WAYLAND_DISPLAY") != nullptr || (session != nullptr && std::string_view(session) == "wayland")) {
        candidates.emplace_back("wayland");
    }
    candidates.emplace_back("xcb");
#else
    candidates.emplace_back("windows");  // the one other system built for
#endif
    return candidates;
}

#ifdef TEMPOLIFT_PROBE_DISPLAYS
bool ready_within(int fd, short events, std::chrono::steady_clock::duration time_limit)
{
    return WaitBudget(time_limit).wait([&](Clock::duration slice) {
        pollfd ready{fd, events, 0};
        const auto milliseconds = std::chrono::ceil<std::chrono::milliseconds>(slice).count();
        return poll(&ready, 1, static_cast<int>(milliseconds)) == 1 && (ready.revents & events) != 0;
    });
}
#endif

bool display_reachable(const PluginCheck& plugin_installed)
{
    for (const std::string& name : platform_candidates()) {
        if (shows_no_widgets(name)) {
            if (plugin_installed(name)) {
                return false;
            }
            continue;
        }
        // Qt goes on to the next candidate when a plugin is missing or its
        // display server does not answer.
        if (plugin_installed(name) && display_server_answers(name).value_or(true)) {
            return true;
        }
    }
    return false;
}

}  // namespace tempolift
