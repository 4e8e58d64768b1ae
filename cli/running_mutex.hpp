#pragma once

namespace tempolift {

// Windows only. Holds, until the process ends, the named mutex by which the
// installer and the uninstaller know that a tempolift is running: they would
// otherwise fail to replace or delete the open executable and its window
// module, and leave a broken install behind.
void hold_running_mutex();

}  // namespace tempolift
