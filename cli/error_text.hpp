#pragma once

#include <string>
#include <string_view>

namespace tempolift {

// How every line the program writes on standard error begins: its name, and
// the colon with a space before it, as French has it.
inline constexpr std::string_view message_prefix = "tempolift : ";

// Why a system call failed, for the end of a French line: in French for the
// errors a user meets when writing (a full disk, a closed descriptor, a
// failing device, a reader gone, a refused permission...), the system's own
// text for the rest.
std::string error_text(int error);

}  // namespace tempolift
