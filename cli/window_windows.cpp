// On Windows the window runs in this very process: the module loads, finds
// its display and shows the window here, and its French lines go to
// standard error.
#include <optional>

#include "gui_module_loader.hpp"
#include "resource_path.hpp"
#include "window.hpp"

namespace tempolift {
namespace {

const std::optional<GuiModule>& gui_module()
{
    static const std::optional<GuiModule> module = load_gui_module();
    return module;
}

}  // namespace

bool toolkit_available()
{
    static const bool available = gui_module() && gui_module()->display_reachable() != 0 &&
                                  gui_module()->open_display(2) != 0;
    return available;
}

int run_window()
{
    if (!toolkit_available()) {
        return 1;
    }
    return gui_module()->run(resource_path("tempolift.png").c_str(), -1);
}

}  // namespace tempolift
