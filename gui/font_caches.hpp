#pragma once

namespace tempolift {

// Makes fontconfig, for this process, read every font cache as usual and
// write none. Fontconfig stores the caches it rebuilds in the first cache
// folder it may write to: the machine's (/var/cache/fontconfig) for root,
// the user's otherwise, which every other program reads. Under a memory
// limit it can neither map the caches nor open the fonts, and stores caches
// that hold no font: every program on the machine would then lose its
// fonts. Its first cache folder here is /dev/null, which any process may
// write to and in which nothing can be made. False when this configuration
// cannot be made (memory again): fonts had better not be loaded at all.
bool read_font_caches_only();

}  // namespace tempolift
