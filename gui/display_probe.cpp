#include "display_probe.hpp"

#include <cstdlib>
#include <string>

#if defined(__linux__) || defined(__unix__)
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>
#include <xcb/xcb.h>

#include <cstring>
#define TEMPOLIFT_PROBE_DISPLAYS 1
#endif

namespace tempolift {
namespace {

bool variable_set(const char* name)
{
    const char* value = std::getenv(name);
    return value != nullptr && *value != '\0';
}

#ifdef TEMPOLIFT_PROBE_DISPLAYS
bool wayland_reachable()
{
    const char* display = std::getenv("WAYLAND_DISPLAY");
    if (display == nullptr || *display == '\0') {
        return false;
    }
    std::string path = display;
    if (path.front() != '/') {
        const char* runtime_dir = std::getenv("XDG_RUNTIME_DIR");
        if (runtime_dir == nullptr) {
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
    const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) {
        return false;
    }
    const bool connected = connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
    close(fd);
    return connected;
}

bool x11_reachable()
{
    if (!variable_set("DISPLAY")) {
        return false;
    }
    xcb_connection_t* connection = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(connection) != 0) {
        xcb_disconnect(connection);
        return false;
    }
    // Kept open until the process ends: an X server whose last client leaves
    // resets, and refuses whoever connects meanwhile, which would be Qt a
    // moment later on a server with no other client (a bare Xvfb).
    static xcb_connection_t* const kept_open = connection;
    return kept_open != nullptr;
}
#endif

}  // namespace

bool display_reachable()
{
    if (variable_set("QT_QPA_PLATFORM")) {
        return true;
    }
#ifdef TEMPOLIFT_PROBE_DISPLAYS
    return wayland_reachable() || x11_reachable();
#else
    return true;  // Windows and macOS always have their desktop
#endif
}

}  // namespace tempolift
