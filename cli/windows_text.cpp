/*
 * Converts between UTF-8 and UTF-16 by calling the system twice, once to measure and once to fill,
 * and builds on that to word the system's error codes.
 */
#include "windows_text.hpp"

#include <windows.h>

namespace tempolift {

std::string utf8_from_utf16(std::wstring_view text)
{
    // An empty text has length 0, for which both calls give 0, so the result is empty too.
    const int length = static_cast<int>(text.size());
    const int size = WideCharToMultiByte(CP_UTF8, 0, text.data(), length, nullptr, 0, nullptr, nullptr);
    std::string converted(static_cast<std::size_t>(size), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text.data(), length, converted.data(), size, nullptr, nullptr);
    return converted;
}

std::wstring utf16_from_utf8(std::string_view text)
{
    const int length = static_cast<int>(text.size());
    const int size = MultiByteToWideChar(CP_UTF8, 0, text.data(), length, nullptr, 0);
    std::wstring converted(static_cast<std::size_t>(size), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, text.data(), length, converted.data(), size);
    return converted;
}

std::string system_error_text(unsigned long error)
{
    // The system allocates the message; when it has none, length stays 0 and the text becomes, for
    // code 12345, "error 12345".
    wchar_t* buffer = nullptr;
    const DWORD length = FormatMessageW(
        FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr, error,
        0, reinterpret_cast<wchar_t*>(&buffer), 0, nullptr);
    std::wstring_view message(buffer, length);
    while (!message.empty() && std::wstring_view(L"\r\n .").find(message.back()) != std::wstring_view::npos) {
        message.remove_suffix(1);
    }
    std::string text = message.empty() ? "error " + std::to_string(error) : utf8_from_utf16(message);
    // Freed only now, because message is a view into this buffer.
    LocalFree(buffer);
    return text;
}

}  // namespace tempolift
