#pragma once

#include <chrono>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace tempolift {

// The platform plugins Qt 6.4 will try, in its order, named as Qt looks them
// up: the entries of QT_QPA_PLATFORM, split at ';' and without their options
// (after ':'), empty ones skipped, in lower case; without that variable,
// Wayland when WAYLAND_DISPLAY is set or the session is a Wayland one, then
// xcb.
std::vector<std::string> platform_candidates();

// Whether Qt has a platform plugin of this (lower-case) name.
using PluginCheck = std::function<bool(std::string_view name)>;

// Whether the window can be shown where Qt will put it, found out before any
// application object exists and within a short, fixed time. The candidates
// are tried in Qt's order, and one whose plugin is missing is passed over,
// as Qt passes over it: xcb counts when the X server answers, Wayland when
// the compositor answers; offscreen and minimal show nothing to anybody, and
// vkkhrdisplay shows no widgets, so they end the probe with no display; any
// other platform is left to Qt, which tells when it makes the application.
// With no candidate left, there is no display.
bool display_reachable(const PluginCheck& plugin_installed);

// The longest a probe waits for a display that accepts connections but
// does not answer (a stopped server), from the moment it asks: finding the
// plugins beforehand, however slow, is not counted, nor the time the
// process itself was stopped meanwhile.
inline constexpr std::chrono::milliseconds probe_time_limit{400};

// Whether the descriptor fd becomes ready for the poll(2) events within
// time_limit, the time the process was stopped meanwhile not counted.
bool ready_within(int fd, short events, std::chrono::steady_clock::duration time_limit);

}  // namespace tempolift
