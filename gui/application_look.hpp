#pragma once

namespace tempolift {

// What every window of the application shares, set once the application
// object exists: the style, the program's icon, and Qt's own French for the
// texts Qt writes itself (context menus, the message boxes' buttons).
void dress_application();

}  // namespace tempolift
