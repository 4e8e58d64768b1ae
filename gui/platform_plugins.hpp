#pragma once

#include <string_view>

namespace tempolift {

// Whether Qt has a platform plugin offering this name, looked for where Qt's
// plugin loader looks: the platforms folder of each library path
// (QT_PLUGIN_PATH, then Qt's own), QT_QPA_PLATFORM_PLUGIN_PATH, and the
// plugins linked in. Only the plugins' metadata is read: loading one (xcb's
// and its libraries) would cost a text report a good part of its run time.
bool platform_plugin_installed(std::string_view name);

}  // namespace tempolift
