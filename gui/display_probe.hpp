#pragma once

namespace tempolift {

// Whether a display can be reached, found out before any application object
// exists: a platform chosen explicitly (QT_QPA_PLATFORM) counts; a Wayland or
// X11 display counts only when a connection to it opens.
bool display_reachable();

}  // namespace tempolift
