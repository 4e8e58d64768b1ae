#include "standard_streams.hpp"

#include <windows.h>

#include "windows_text.hpp"

namespace tempolift {
namespace {

// A console shows UTF-16 whatever its code page; files and pipes get the
// UTF-8 bytes, as on every other system.
std::optional<WriteFailure> write_handle(HANDLE handle, std::string_view text)
{
    if (handle == nullptr || handle == INVALID_HANDLE_VALUE) {
        return WriteFailure{false, system_error_text(ERROR_INVALID_HANDLE)};
    }
    DWORD mode = 0;
    if (GetConsoleMode(handle, &mode)) {
        // Reports are written whole or in pieces that end with a line, so no
        // piece ends inside a character.
        const std::wstring wide = utf16_from_utf8(text);
        std::wstring_view rest = wide;
        while (!rest.empty()) {
            DWORD written = 0;
            if (!WriteConsoleW(handle, rest.data(), static_cast<DWORD>(rest.size()), &written, nullptr)) {
                return WriteFailure{false, system_error_text(GetLastError())};
            }
            rest.remove_prefix(written);
        }
        return std::nullopt;
    }
    while (!text.empty()) {
        DWORD written = 0;
        if (!WriteFile(handle, text.data(), static_cast<DWORD>(text.size()), &written, nullptr)) {
            const DWORD error = GetLastError();
            // Whichever of these the pipe's other end left behind.
            const bool reader_left =
                error == ERROR_NO_DATA || error == ERROR_BROKEN_PIPE || error == ERROR_PIPE_NOT_CONNECTED;
            return WriteFailure{reader_left, system_error_text(error)};
        }
        text.remove_prefix(written);
    }
    return std::nullopt;
}

}  // namespace

// Descriptors cannot stand in for one another here: handles are not reused
// by number.
void prepare_standard_streams() {}

std::optional<WriteFailure> write_standard_output(std::string_view text)
{
    return write_handle(GetStdHandle(STD_OUTPUT_HANDLE), text);
}

void write_standard_error(std::string_view text)
{
    write_handle(GetStdHandle(STD_ERROR_HANDLE), text);
}

void release_own_console()
{
    // The console's process list holds this program alone when the system
    // made the console for it; a shell's console lists the shell too.
    DWORD processes[2];
    if (GetConsoleProcessList(processes, 2) == 1) {
        FreeConsole();
    }
}

}  // namespace tempolift
