// The window module's C entry points, loaded at run time by the executable.
// No exception may leave them: the executable carries its own copy of the
// C++ runtime, which cannot unwind the module's frames, so an exception that
// crossed would abort the program without a word.
#include <QString>
#include <exception>
#include <new>

#include "display_probe.hpp"
#include "interface/gui_module.h"
#include "platform_plugins.hpp"
#include "run_gui.hpp"

#ifndef _WIN32
#include "session_bus.hpp"
#endif

extern "C" {

Q_DECL_EXPORT extern const int tempolift_gui_abi_version = TEMPOLIFT_GUI_ABI_VERSION;

Q_DECL_EXPORT int tempolift_gui_display_reachable() noexcept
{
    // A probe that cannot run (no thread, no memory left) has found no
    // display: the text reports print.
    try {
        return tempolift::display_reachable(tempolift::platform_plugin_installed) ? 1 : 0;
    } catch (...) {
        return 0;
    }
}

Q_DECL_EXPORT int tempolift_gui_open_display(int report_fd) noexcept
{
    // An application that cannot be made is no display: the text reports
    // print.
    try {
#ifndef _WIN32
        tempolift::keep_to_an_answering_session_bus();
#endif
        return tempolift::open_display(report_fd) ? 1 : 0;
    } catch (...) {
        return 0;
    }
}

Q_DECL_EXPORT int tempolift_gui_run(const char* image_path, int watch_fd) noexcept
{
    try {
        return tempolift::run_gui(QString::fromUtf8(image_path), watch_fd);
    } catch (const std::bad_alloc&) {
        tempolift::report_window_failure("mémoire insuffisante");
    } catch (const std::exception& error) {
        tempolift::report_window_failure(error.what());
    } catch (...) {
        tempolift::report_window_failure("erreur inconnue");
    }
    return 1;
}
}
