#include "font_caches.hpp"

#include <fontconfig/fontconfig.h>

namespace tempolift {

bool read_font_caches_only()
{
    FcConfig* config = FcConfigCreate();
    if (config == nullptr) {
        return false;
    }
    // Then the configuration fontconfig would load (FONTCONFIG_FILE or the
    // machine's), with its own cache folders after the first.
    const auto* no_writes = reinterpret_cast<const FcChar8*>("<fontconfig><cachedir>/dev/null</cachedir></fontconfig>");
    const bool made = FcConfigParseAndLoadFromMemory(config, no_writes, FcTrue) != FcFalse &&
                      FcConfigParseAndLoad(config, nullptr, FcTrue) != FcFalse &&
                      FcConfigSetCurrent(config) != FcFalse;
    // The current configuration holds a reference of its own.
    FcConfigDestroy(config);
    return made;
}

}  // namespace tempolift
