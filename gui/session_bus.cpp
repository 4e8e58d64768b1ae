#include "session_bus.hpp"

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <poll.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>

#include "display_probe.hpp"

namespace tempolift {
namespace {

constexpr std::chrono::seconds bus_time_limit{1};
// libdbus and GLib refuse it at once, as an unknown transport.
constexpr const char* no_bus = "disabled:";

// The socket address of one entry of a D-Bus address ("unix:path=/run/...",
// "unix:abstract=/tmp/dbus-...,guid=..."); nothing for any other transport.
std::optional<sockaddr_un> unix_socket(std::string_view entry)
{
    if (!entry.starts_with("unix:")) {
        return std::nullopt;
    }
    entry.remove_prefix(5);
    for (std::string_view rest = entry; !rest.empty();) {
        const std::string_view pair = rest.substr(0, rest.find(','));
        rest.remove_prefix(std::min(rest.size(), pair.size() + 1));
        const bool abstract = pair.starts_with("abstract=");
        if (!abstract && !pair.starts_with("path=")) {
            continue;
        }
        const std::string_view name = pair.substr(pair.find('=') + 1);
        sockaddr_un address{};
        // Escaped values (%xx) are not taken apart: such a bus is left to libdbus.
        if (name.empty() || name.size() + 1 >= sizeof address.sun_path || name.find('%') != std::string_view::npos) {
            return std::nullopt;
        }
        address.sun_family = AF_UNIX;
        std::memcpy(address.sun_path + (abstract ? 1 : 0), name.data(), name.size());
        return address;
    }
    return std::nullopt;
}

enum class Bus { answers, silent, absent };

// Connects and begins the D-Bus authentication as a client does (a nul
// byte, then AUTH): a live bus answers at once, listing its mechanisms.
Bus ask(const sockaddr_un& address)
{
    const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (fd < 0) {
        return Bus::absent;
    }
    const socklen_t length = address.sun_path[0] == '\0'
                                 ? static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + 1 +
                                                          std::strlen(address.sun_path + 1))
                                 : static_cast<socklen_t>(sizeof address);
    Bus bus = Bus::absent;
    // A listener that takes no connection any more, its backlog full, is as
    // silent as one that takes it and never answers.
    if (connect(fd, reinterpret_cast<const sockaddr*>(&address), length) != 0) {
        bus = errno == EAGAIN ? Bus::silent : Bus::absent;
    } else {
        constexpr char hello[] = "\0AUTH\r\n";
        char reply[256];
        bus = send(fd, hello, sizeof hello - 1, MSG_NOSIGNAL) == static_cast<ssize_t>(sizeof hello - 1) &&
                      ready_within(fd, POLLIN, bus_time_limit) && recv(fd, reply, sizeof reply, 0) > 0
                  ? Bus::answers
                  : Bus::silent;
    }
    close(fd);
    return bus;
}

// The session bus libdbus would use: DBUS_SESSION_BUS_ADDRESS, else the
// socket "bus" in XDG_RUNTIME_DIR; nothing when there is neither.
std::optional<std::string> session_bus_address()
{
    if (const char* named = std::getenv("DBUS_SESSION_BUS_ADDRESS"); named != nullptr && *named != '\0') {
        return named;
    }
    if (const char* runtime = std::getenv("XDG_RUNTIME_DIR"); runtime != nullptr && *runtime != '\0') {
        const std::string path = std::string(runtime) + "/bus";
        struct stat status {};
        if (stat(path.c_str(), &status) == 0 && S_ISSOCK(status.st_mode)) {
            return "unix:path=" + path;
        }
    }
    return std::nullopt;
}

}  // namespace

void keep_to_an_answering_session_bus()
{
    const std::optional<std::string> address = session_bus_address();
    if (!address) {
        setenv("DBUS_SESSION_BUS_ADDRESS", no_bus, 1);
        return;
    }
    // Its entries are tried in order, as libdbus tries them: the first that
    // takes the connection decides.
    for (std::string_view rest = *address; !rest.empty();) {
        const std::string_view entry = rest.substr(0, rest.find(';'));
        rest.remove_prefix(std::min(rest.size(), entry.size() + 1));
        const std::optional<sockaddr_un> socket_address = unix_socket(entry);
        if (!socket_address) {
            return;
        }
        switch (ask(*socket_address)) {
        case Bus::answers:
            return;
        case Bus::silent:
            setenv("DBUS_SESSION_BUS_ADDRESS", no_bus, 1);
            return;
        case Bus::absent:
            break;
        }
    }
}

}  // namespace tempolift
