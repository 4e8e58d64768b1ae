// The window module's C entry points, loaded at run time by the executable.
#include <QString>

#include "display_probe.hpp"
#include "interface/gui_module.h"
#include "run_gui.hpp"

extern "C" {

Q_DECL_EXPORT extern const int tempolift_gui_abi_version = TEMPOLIFT_GUI_ABI_VERSION;

Q_DECL_EXPORT int tempolift_gui_display_reachable()
{
    return tempolift::display_reachable() ? 1 : 0;
}

Q_DECL_EXPORT int tempolift_gui_run(const char* image_path)
{
    return tempolift::run_gui(QString::fromUtf8(image_path));
}
}
