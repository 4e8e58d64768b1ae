/*
 * Asks the system for the running program's path and strips the file name; a failed lookup gives
 * an empty path.
 */
#include "executable_dir.hpp"

#include <system_error>

#ifdef _WIN32
#include <windows.h>
#endif

namespace tempolift {

std::filesystem::path executable_dir()
{
#ifdef _WIN32
    wchar_t buffer[32768];
    const DWORD length = GetModuleFileNameW(nullptr, buffer, static_cast<DWORD>(std::size(buffer)));
    // A length equal to the buffer size means the path was cut short, so it fails like 0.
    if (length == 0 || length == std::size(buffer)) {
        return {};
    }
    return std::filesystem::path(std::wstring(buffer, length)).parent_path();
#else
    std::error_code error;
    const auto exe = std::filesystem::read_symlink("/proc/self/exe", error);
    return error ? std::filesystem::path() : exe.parent_path();
#endif
}

}  // namespace tempolift
