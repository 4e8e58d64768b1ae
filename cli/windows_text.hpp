#pragma once

#include <string>
#include <string_view>

namespace tempolift {

// Windows speaks UTF-16; the program's texts are UTF-8. Never through the
// ANSI code page, whose best-fit mapping turns characters it lacks into
// look-alike ASCII (a fullwidth "－－ｄｅｌｔａ" into "--delta").
std::string utf8_from_utf16(std::wstring_view text);
std::wstring utf16_from_utf8(std::string_view text);

// The system's own description of an error code, in UTF-8, without its
// closing full stop and line break, as strerror gives it elsewhere.
std::string system_error_text(unsigned long error);

}  // namespace tempolift
