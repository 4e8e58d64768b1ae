#include "gui_module_loader.hpp"

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#ifdef _WIN32
#include <windows.h>
#else
#include <dlfcn.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

#include "binary_extent.hpp"
#include "executable_dir.hpp"

namespace tempolift {
namespace {

// The window lives in a module loaded on demand, so that the executable never
// links Qt: every text path works, and starts at once, where no GUI library is
// installed.

void* symbol(void* handle, const char* name)
{
#ifdef _WIN32
    return reinterpret_cast<void*>(GetProcAddress(static_cast<HMODULE>(handle), name));
#else
    return dlsym(handle, name);
#endif
}

// A module is loaded only from a regular file that holds what its loader
// maps: the loader would wait on a FIFO for a writer, and map a file cut
// short all the same. On Windows the window runs in this very process, so a
// DLL that lacks any part of what its headers declare counts as no module.
// On Linux it loads in the window's own process, which dies of SIGBUS on a
// page the file lacks; only a cut inside a segment's last page would go
// unseen there, read as zeros.
#ifdef _WIN32
void* open_library(const std::filesystem::path& path)
{
    const HANDLE file = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                                    FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        return nullptr;
    }
    const auto read_at = [file](std::uint64_t offset, std::span<std::byte> out) {
        OVERLAPPED at{};
        at.Offset = static_cast<DWORD>(offset);
        at.OffsetHigh = static_cast<DWORD>(offset >> 32);
        DWORD got = 0;
        return ReadFile(file, out.data(), static_cast<DWORD>(out.size()), &got, &at) && got == out.size();
    };
    LARGE_INTEGER size{};
    const bool complete = GetFileType(file) == FILE_TYPE_DISK && GetFileSizeEx(file, &size) &&
                          headers_fit(static_cast<std::uint64_t>(size.QuadPart), read_at);
    CloseHandle(file);
    if (!complete) {
        return nullptr;
    }
    // The module's own dependencies from its folder and the system's only,
    // never from the current folder or PATH.
    return LoadLibraryExW(path.c_str(), nullptr, LOAD_LIBRARY_SEARCH_DLL_LOAD_DIR | LOAD_LIBRARY_SEARCH_SYSTEM32);
}
#else
// The very file that was checked is the one loaded, through its descriptor:
// a file renamed onto the path meanwhile (a FIFO, a device) is never seen.
// The module is linked to bind all its own symbols as it loads, so a Qt
// that lacks one still fails here; the libraries it brings in bind as their
// own flags say, as they would in a program linked with Qt.
void* open_library(const std::filesystem::path& path)
{
    // Without waiting for a writer, should it be a FIFO.
    const int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        return nullptr;
    }
    const auto read_at = [fd](std::uint64_t offset, std::span<std::byte> out) {
        return pread(fd, out.data(), out.size(), static_cast<off_t>(offset)) == static_cast<ssize_t>(out.size());
    };
    struct stat status {};
    void* handle = nullptr;
    if (fstat(fd, &status) == 0 && S_ISREG(status.st_mode) &&
        loaded_segments_fit(static_cast<std::uint64_t>(status.st_size), read_at)) {
        handle = dlopen(("/proc/self/fd/" + std::to_string(fd)).c_str(), RTLD_LAZY | RTLD_LOCAL);
    }
    close(fd);
    return handle;
}
#endif

void close_library(void* handle)
{
#ifdef _WIN32
    FreeLibrary(static_cast<HMODULE>(handle));
#else
    dlclose(handle);
#endif
}

// The entry points of a module of this very interface; nothing from a module
// of another build or another program.
std::optional<GuiModule> entry_points(void* handle)
{
    const auto* version = static_cast<const int*>(symbol(handle, TEMPOLIFT_GUI_ABI_VERSION_SYMBOL));
    if (version == nullptr || *version != TEMPOLIFT_GUI_ABI_VERSION) {
        return std::nullopt;
    }
    const auto display_reachable = reinterpret_cast<tempolift_gui_display_reachable_fn>(
        symbol(handle, TEMPOLIFT_GUI_DISPLAY_REACHABLE_SYMBOL));
    const auto open_display =
        reinterpret_cast<tempolift_gui_open_display_fn>(symbol(handle, TEMPOLIFT_GUI_OPEN_DISPLAY_SYMBOL));
    const auto run = reinterpret_cast<tempolift_gui_run_fn>(symbol(handle, TEMPOLIFT_GUI_RUN_SYMBOL));
    if (display_reachable == nullptr || open_display == nullptr || run == nullptr) {
        return std::nullopt;
    }
    return GuiModule{display_reachable, open_display, run};
}

}  // namespace

std::optional<GuiModule> load_gui_module()
{
    const auto exe_dir = executable_dir();
    if (exe_dir.empty()) {
        return std::nullopt;
    }
    // Beside the executable in the build tree; in lib/.../tempolift once installed.
    for (const auto& dir : {exe_dir, exe_dir / TEMPOLIFT_MODULE_RELDIR}) {
        void* handle = open_library(dir / TEMPOLIFT_MODULE_FILE);
        if (handle == nullptr) {
            continue;
        }
        if (auto module = entry_points(handle)) {
            return module;
        }
        close_library(handle);
    }
    return std::nullopt;
}

#ifndef _WIN32
bool display_named()
{
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"}) {
        const char* value = std::getenv(name);
        if (value != nullptr && *value != '\0') {
            return true;
        }
    }
    // Qt connects to the compositor's default socket in a Wayland session.
    const char* session = std::getenv("XDG_SESSION_TYPE");
    return session != nullptr && std::string_view(session) == "wayland";
}
#endif

}  // namespace tempolift
