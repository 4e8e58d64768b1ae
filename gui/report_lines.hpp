#pragma once

namespace tempolift {

// How every French line the window process reports begins (the executable
// shows them on standard error): the program's name, and the colon with a
// space before it, as French has it.
inline constexpr char report_prefix[] = "tempolift : ";

}  // namespace tempolift
