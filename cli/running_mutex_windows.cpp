#include "running_mutex.hpp"

#include <windows.h>

namespace tempolift {

void hold_running_mutex()
{
    // Never owned, only kept open: the system closes the handle however the
    // process ends, and the name exists while any tempolift runs. The Global
    // namespace reaches an installer started in another session.
    CreateMutexW(nullptr, FALSE, L"Global\\" TEMPOLIFT_RUNNING_MUTEX);
}

}  // namespace tempolift
