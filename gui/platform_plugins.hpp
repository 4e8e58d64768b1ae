#pragma once

#include <string_view>

namespace tempolift {

// Whether Qt has a platform plugin offering this name that loads, looked for
// where Qt's plugin loader looks: the platforms folder of each library path
// (QT_PLUGIN_PATH, then Qt's own), QT_QPA_PLATFORM_PLUGIN_PATH, and the
// plugins linked in. A plugin found here stays loaded for Qt to use.
bool platform_plugin_loads(std::string_view name);

}  // namespace tempolift
