// A weston module for the tests: on SIGUSR1 it asks every window to close,
// as a close button would (xdg_toplevel.close), and logs the title of each.
// A headless weston has no input, and no client may close another's window.
//
//   weston --backend=headless-backend.so --modules=/path/to/weston_close_windows.so
#include <csignal>

extern "C" {
#include <libweston-desktop/libweston-desktop.h>
#include <libweston/libweston.h>
#include <libweston/weston-log.h>
#include <wayland-server-core.h>
}

namespace {

int close_windows(int, void* data)
{
    auto* compositor = static_cast<weston_compositor*>(data);
    weston_view* view = nullptr;
    wl_list_for_each(view, &compositor->view_list, link)
    {
        if (weston_surface_is_desktop_surface(view->surface)) {
            weston_desktop_surface* window = weston_surface_get_desktop_surface(view->surface);
            const char* title = weston_desktop_surface_get_title(window);
            weston_log("closing the window \"%s\"\n", title != nullptr ? title : "");
            weston_desktop_surface_close(window);
        }
    }
    return 0;
}

}  // namespace

extern "C" __attribute__((visibility("default"))) int wet_module_init(weston_compositor* compositor, int*, char**)
{
    wl_event_loop* loop = wl_display_get_event_loop(compositor->wl_display);
    return wl_event_loop_add_signal(loop, SIGUSR1, close_windows, compositor) != nullptr ? 0 : -1;
}
