#pragma once

#include <chrono>
#include <string>
#include <vector>

namespace tempolift {

// The platforms Qt will try, in its order: those named in QT_QPA_PLATFORM,
// or else Wayland when a Wayland session is named and xcb when DISPLAY is.
std::vector<std::string> platform_candidates();

// Whether the window can be shown where Qt will put it, found out before any
// application object exists and within a short, fixed time. Each candidate
// platform is tried in Qt's order: xcb counts when the X server answers,
// Wayland when the compositor answers; offscreen and minimal show nothing to
// anybody, so they count as no display; any other platform is left to Qt.
bool display_reachable();

// The longest a probe waits for a display that accepts connections but
// does not answer (a stopped server).
inline constexpr std::chrono::milliseconds probe_time_limit{400};

}  // namespace tempolift
